// Small helpers shared by the windows: text conversion and the number
// entry boxes.
#pragma once

#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QString>
#include <cmath>
#include <string>

#include "core/model/app_settings.h"
#include "core/model/project.h"
#include "core/formats/stratum_names.h"  // CollectStratumNames, AutoNameStrata for the windows
#include "core/base/cp932.h"

namespace nchi {

// Texts are shown as the user reads them: a character read from the second
// CP932 code of a character is shown as that character.
inline QString qs(const std::string& s) { return QString::fromStdString(standardText(s)); }
inline QString qs(const char* s) { return QString::fromUtf8(s); }
inline std::string ss(const QString& s) { return s.toStdString(); }

// The value of a number box: the decimal number at the start of its text,
// 0 when there is none.
double BoxValue(const QString& text);
// The text a number box shows after losing the focus: a number rewritten
// with the pattern; any other text unchanged.
QString Reformat(const QString& text, const char* pattern);
// A number as a box shows it.
QString Shown(float value, const char* pattern);

// The windows are laid out in twips as designed: 15 twips to the screen's
// pixel (96 pixels to the inch).
inline constexpr double kTwipsPerPixel = 15;
inline int px(double twips) { return static_cast<int>(std::lround(twips / kTwipsPerPixel)); }

// A focus change between a window's own controls: not the window losing or
// regaining the activation, nor a drop-down list opening or closing.
inline bool controlFocusChange(QEvent* e) {
    const auto r = static_cast<QFocusEvent*>(e)->reason();
    return r != Qt::ActiveWindowFocusReason && r != Qt::PopupFocusReason;
}

// Sets the text of an editable combo box so that its list position matches
// the text (none when the text is not in the list): plain Up and Down then
// step on from the item shown.
inline void setComboText(QComboBox* box, const QString& text) {
    box->setCurrentIndex(box->findText(text));
    box->setEditText(text);
}

// Runs an event handler or the command of a button; nothing it throws
// leaves the event loop's hands, and the window stays as it was.
template <class F>
void Guarded(F&& handler) noexcept {
    try {
        handler();
    } catch (...) {
    }
}

// Puts a free pitch list at the head of the presets, most recently used
// first. Returns false when nothing changes (empty text, or already first).
bool PromotePreset(PitchPresets& presets, const std::string& text);

}  // namespace nchi

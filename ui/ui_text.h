// Small helpers shared by the windows: text conversion and the number
// entry boxes.
#pragma once

#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <cmath>
#include <exception>
#include <string>

#include "core/model/app_settings.h"
#include "core/model/project.h"
#include "core/formats/stratum_names.h"  // CollectStratumNames, AutoNameStrata for the windows
#include "core/base/cp932.h"
#include "core/base/failure.h"  // ExceptionReason for the windows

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

// Fills the list of an editable combo box, keeping the text it shows (a
// list filled into an empty box would show its first entry instead).
inline void setComboItems(QComboBox* box, const QStringList& items) {
    const QString text = box->currentText();
    box->clear();
    box->addItems(items);
    setComboText(box, text);
}

// The name of a command as a message names it: its caption without the
// access key and the dots of a dialog ("保存(&S)..." -> "保存").
QString CommandName(const QString& caption);

// "「COMMAND」を実行できませんでした。" with the reason on the line below.
QString FailureText(const QString& command, const QString& reason);

// Tells the user in a message box over `window` (the window's title) that
// `command` was not done and why. Never throws: when not even the box can be
// shown, the message goes to standard error.
void ReportFailure(QWidget* window, const QString& command, const std::exception_ptr& failure) noexcept;

// Runs an event handler or the command of a button so that nothing it
// throws leaves the event loop's hands: a failure is reported over
// `window`, naming `command`, and the window stays usable. True when the
// handler ran to its end.
template <class F>
bool Guarded(QWidget* window, const QString& command, F&& handler) noexcept {
    // the handler may close and delete the window
    const QPointer<QWidget> over(window);
    try {
        handler();
        return true;
    } catch (...) {
        ReportFailure(over.data(), command, std::current_exception());
        return false;
    }
}

// Puts a free pitch list at the head of the presets, most recently used
// first. Returns false when nothing changes (empty text, or already first).
bool PromotePreset(PitchPresets& presets, const std::string& text);

}  // namespace nchi

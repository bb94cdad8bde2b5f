/*
 * Converts between the text of entry boxes and numbers, words failure messages and keeps a preset
 * list in most-recently-used order. An exception caught by Guarded goes to ReportFailure, which
 * extracts its reason, wraps it with FailureText and shows it in a modal box. Apart from the
 * pattern compiled once in CommandName, nothing is kept between calls.
 */
#include "ui/ui_text.h"

#include <QApplication>
#include <QMessageBox>
#include <QRegularExpression>
#include <cstdio>

#include "core/base/number_format.h"

namespace nchi {

double BoxValue(const QString& text) { return leadingNumber(ss(text)); }

QString Reformat(const QString& text, const char* pattern) {
    if (text.trimmed().isEmpty()) return text;
    const auto v = parseNumber(ss(text));
    if (!v) return text;
    return qs(formatNumber(*v, pattern));
}

QString Shown(float value, const char* pattern) { return qs(formatNumber(value, pattern)); }

QString CommandName(const QString& caption) {
    // The bracketed key has to go before the bare ampersand: the other way round, "保存(&S)" would
    // keep "(S)".
    static const QRegularExpression accessKey(QStringLiteral("\\(&.\\)"));
    QString name = caption;
    name.remove(accessKey);
    name.remove(QLatin1Char('&'));
    while (name.endsWith(QLatin1Char('.')) || name.endsWith(QChar(0x2026))) name.chop(1);
    return name.trimmed();
}

QString FailureText(const QString& command, const QString& reason) {
    return QStringLiteral("「%1」を実行できませんでした。\n%2").arg(command, reason);
}

void ReportFailure(QWidget* window, const QString& command, const std::exception_ptr& failure) noexcept {
    try {
        QWidget* top = window ? window->window() : nullptr;
        const QString title =
            top && !top->windowTitle().isEmpty() ? top->windowTitle() : QApplication::applicationDisplayName();
        const QString text = FailureText(command, qs(ExceptionReason(failure)));
        QMessageBox box(QMessageBox::Warning, title, text, QMessageBox::Ok, top);
        box.setObjectName(QStringLiteral("failureMessage"));
        box.exec();
    } catch (...) {
        // not even the message box: at least the terminal hears of it
        std::fputs("nchi: 操作を実行できませんでした（メモリが足りないか、原因の分からないエラーです）。\n", stderr);
    }
}

bool PromotePreset(PitchPresets& presets, const std::string& text) {
    if (text.empty() || text == presets[0]) return false;
    int last = 9;  // entries 1..last move down one place
    // Entry 9 is not searched: whether the text is there or nowhere, last stays 9 and the old
    // entry 9 is overwritten. With the text at entry 3, entries 0 to 2 move to 1 to 3 and the rest
    // stay.
    for (int j = 1; j <= 8; ++j) {
        if (presets[static_cast<size_t>(j)] == text) {
            last = j;
            break;
        }
    }
    for (int i = last; i >= 1; --i) presets[static_cast<size_t>(i)] = presets[static_cast<size_t>(i - 1)];
    presets[0] = text;
    return true;
}

}  // namespace nchi

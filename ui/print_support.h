// What the print buttons of the windows share.
#pragma once

#include "render/printing.h"

class QWidget;

namespace nchi {

class Chooser;

inline constexpr const char* kNoPrinterTitle = "印刷";
inline constexpr const char* kNoPrinterText =
    "印刷できるプリンタがありません。\nプリンタをシステムに追加してから印刷してください。";

// Tells the user when a print job could not be sent because no printer is
// installed; other failures of a print job stop it without a message.
void ReportPrintOutcome(Chooser& chooser, QWidget* parent, PrintOutcome outcome);

}  // namespace nchi

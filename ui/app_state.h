// Everything the program keeps for the whole run: the project document
// (the project, the preferences of NCHISET.INI and the free pitch presets
// of PICHITEM.TXT) and the system's printers. Owned by main and handed to
// the windows and commands by reference.
#pragma once

#include "core/document/project_document.h"

namespace nchi {

class Autosave;
class PrinterService;

struct AppState {
    ProjectDocument doc;
    // The system's printers and the current printer (not owned; main and
    // the tests set it before start-up). Null: no printer service at all.
    PrinterService* printers = nullptr;
    // The recovery copies of unsaved work (not owned); null: none are written.
    Autosave* autosave = nullptr;

    const NchiProject& project() const { return doc.project(); }
    const AppSettings& settings() const { return doc.settings(); }
};

}  // namespace nchi

// Everything the program keeps for the whole run: the project, the
// preferences of NCHISET.INI and the free pitch presets of PICHITEM.TXT.
// Owned by main and handed to the windows and commands by reference.
#pragma once

#include "core/app_settings.h"
#include "core/project.h"

namespace nchi {

class PrinterService;

struct AppState {
    NchiProject project;
    AppSettings settings;
    PitchPresets presets;
    // The system's printers and the current printer (not owned; main and
    // the tests set it before start-up). Null: no printer service at all.
    PrinterService* printers = nullptr;
};

}  // namespace nchi

// The project commands New, Open, Save and Save As of the main window, and
// the start-up and shut-down of the program.
#pragma once

#include <string>

#include "app/app_state.h"

namespace nchi {

class Chooser;
class FrmNmain;

inline constexpr const char* kOpenFilter = "ルフェナ設定ファイル (*.TV*)|*.TV*|すべてのファイル (*.*)|*.*|";
inline constexpr const char* kSaveAsFilter = "ルフェナ設定ファイル (*.TVG)|*.TVG|";
inline constexpr const char* kShutDownSaveFilter =
    "ルフェナ設定ファイル (*.TVG)|*.TVG|すべてのファイル (*.*)|*.*|";

void NewProject(AppState& st, FrmNmain& w, Chooser& ch);
void OpenProject(AppState& st, FrmNmain& w, Chooser& ch);
void SaveProject(AppState& st, FrmNmain& w, Chooser& ch);
void SaveProjectAs(AppState& st, FrmNmain& w, Chooser& ch);

// The name Save As suggests for the current project path.
std::string SuggestedSaveName(const std::string& projectPath);

// The program's folder: the executable's folder when it can be written,
// else ~/.config/nchi (created when missing). Ends with '/'.
std::string FindProgramDir(const std::string& executableDir);

// Start-up: preferences and presets from the program's folder, project
// defaults, the window filled; ends with an unchanged project.
void StartUp(AppState& st, FrmNmain& w, const std::string& programDir);

// Shut-down: offers to save a changed project, then writes NCHISET.INI and
// PICHITEM.TXT. Returns false when the window is to stay open.
bool ShutDown(AppState& st, FrmNmain& w, Chooser& ch);

// Connects the window's commands and close handler to the functions above.
void ConnectProjectCommands(AppState& st, FrmNmain& w, Chooser& ch);

}  // namespace nchi

// The project commands New, Open, Save and Save As of the main window, and
// the start-up and shut-down of the program.
#pragma once

#include <QString>
#include <string>
#include <vector>

#include "ui/app_state.h"
#include "core/model/moved_files.h"

namespace nchi {

class Chooser;
class MainWindow;

inline constexpr const char* kOpenFilter = "Ｎ値統計プロジェクト (*.TV*)|*.TV*|すべてのファイル (*.*)|*.*|";
inline constexpr const char* kSaveAsFilter = "Ｎ値統計プロジェクト (*.TVG)|*.TVG|";
// Saving before the project is given up (closing, New, Open).
inline constexpr const char* kShutDownSaveFilter =
    "Ｎ値統計プロジェクト (*.TVG)|*.TVG|すべてのファイル (*.*)|*.*|";

void NewProject(AppState& st, MainWindow& w, Chooser& ch);
void OpenProject(AppState& st, MainWindow& w, Chooser& ch);
// Open with the file already chosen (no change prompt): reads it, replaces
// boring file names that name no file by files of the same name found
// beside it (listed in one message) and refills the window.
void OpenProjectFile(AppState& st, MainWindow& w, Chooser& ch, const std::string& path);
// The example project installed with the program, opened as a new project
// (Save asks for a name: the installed folder is not the user's) with the
// files beside it, without the message about them.
void OpenExampleProject(AppState& st, MainWindow& w, Chooser& ch, const std::string& path);
// The text of that message.
QString MovedFilesText(const std::vector<MovedFile>& moved);
// A file named on the command line: a settings file is opened as above, an
// N-value data or stratum classification file in its editor.
void OpenFromCommandLine(AppState& st, MainWindow& w, Chooser& ch, const std::string& path);
// Open the N-value data / stratum classification editor with a file.
void OpenNValueEditorWith(MainWindow& w, const std::string& path);
void OpenStratumEditorWith(MainWindow& w, const std::string& path);
void SaveProject(AppState& st, MainWindow& w, Chooser& ch);
void SaveProjectAs(AppState& st, MainWindow& w, Chooser& ch);

// The name Save As suggests for the current project path.
std::string SuggestedSaveName(const std::string& projectPath);

// Start-up: preferences and presets from `programDir` (the settings folder,
// see SettingsFolder), project
// defaults, the window filled; ends with an unchanged project.
void StartUp(AppState& st, MainWindow& w, const std::string& programDir);

// Before a changed project is given up (closing, New, Open, a recent or
// dropped project): asks 保存 / 破棄 / キャンセル. True to go on: unchanged,
// Discard, or Save and the project was written.
bool MayGiveUpProject(AppState& st, MainWindow& w, Chooser& ch);

// Shut-down: offers to save a changed project, then writes NCHISET.INI and
// PICHITEM.TXT. Returns false when the window is to stay open.
bool ShutDown(AppState& st, MainWindow& w, Chooser& ch);

// Connects the window's commands and close handler to the functions above.
void ConnectProjectCommands(AppState& st, MainWindow& w, Chooser& ch);

}  // namespace nchi

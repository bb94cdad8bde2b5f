// What ties both programs to the Linux desktop: the folder of the
// preferences, the folders of the files installed with the program and Qt's
// own Japanese texts.
#pragma once

#include <QString>
#include <QStringList>
#include <string>

class QCoreApplication;

namespace nchi {

// The user's configuration folder of the program: ~/.config/nchi (the XDG
// configuration home followed by "nchi"), the same for both programs.
QString UserConfigFolder();

// The folder of NCHISET.INI, PICHITEM.TXT and the item lists for a program
// in `programFolder` (ends with '/'): see ChooseSettingsFolder. With `create`
// the user's folder is made when it is chosen and missing.
std::string SettingsFolder(const QString& programFolder, bool create);
// The same for the running program.
std::string SettingsFolder(bool create);

// The folders where files shipped with the program are looked for, in this
// order: beside the program, the data folder of its installation
// (<prefix>/share/nchi beside <prefix>/bin), then nchi/ in the XDG data
// folders (~/.local/share, /usr/local/share, /usr/share).
QStringList DataFolders();
// The first existing file of that name in those folders; empty when none.
QString FindDataFile(const QString& name);

// Loads Qt's own Japanese texts (the standard dialogs, the buttons of the
// message boxes) into the application, whatever the locale. False when the
// translation is not installed.
bool LoadQtJapanese(QCoreApplication& app);

}  // namespace nchi

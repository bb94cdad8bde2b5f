/*
 * Works out paths on demand and keeps no state between calls. The settings path is picked from the
 * program's folder and the user's configuration folder, while data files come from an ordered
 * folder list rebuilt at each lookup.
 */
#include "desktop/desktop.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QStandardPaths>
#include <QTranslator>
#include <memory>

#include "core/model/settings_folder.h"

namespace nchi {

QString UserConfigFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/nchi");
}

std::string SettingsFolder(const QString& programFolder, bool create) {
    const std::string chosen =
        FindSettingsFolder(QDir::fromNativeSeparators(programFolder).toStdString(), UserConfigFolder().toStdString());
    // mkpath also makes missing parent folders and leaves an existing folder alone.
    if (create) QDir().mkpath(QString::fromStdString(chosen));
    return chosen;
}

std::string SettingsFolder(bool create) { return SettingsFolder(QCoreApplication::applicationDirPath(), create); }

QStringList DataFolders() {
    QStringList out;
    const QString bin = QCoreApplication::applicationDirPath();
    // With an empty path the second entry would start at the file system root.
    if (!bin.isEmpty()) {
        out << bin;
        // For a program in /usr/bin this gives /usr/share/nchi.
        out << QDir::cleanPath(bin + QStringLiteral("/../share/nchi"));
    }
    for (const QString& d : QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation)) {
        const QString folder = QDir::cleanPath(d + QStringLiteral("/nchi"));
        // The installation's folder may also be an XDG one; its earlier place in the order is
        // kept.
        if (!out.contains(folder)) out << folder;
    }
    return out;
}

QString FindDataFile(const QString& name) {
    for (const QString& folder : DataFolders()) {
        const QFileInfo f(folder + QLatin1Char('/') + name);
        if (f.isFile()) return f.filePath();
    }
    return {};
}

bool LoadQtJapanese(QCoreApplication& app) {
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(QStringLiteral("qtbase_ja"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return false;
    translator->setParent(&app);  // lives as long as the application
    // The application owns the translator by now, so release keeps it from being deleted here; a
    // failed load above frees it.
    QCoreApplication::installTranslator(translator.release());
    return true;
}

}  // namespace nchi

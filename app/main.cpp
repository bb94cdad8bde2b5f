#include <QApplication>
#include <QIcon>
#include <QTimer>
#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "ui/app_state.h"
#include "app/command_line.h"
#include "app/project_commands.h"
#include "app/recovery_prompt.h"
#include "desktop/desktop.h"
#include "render/fonts.h"
#include "core/document/recovery.h"
#include "render/printer_service.h"
#include "ui/autosave.h"
#include "ui/chooser.h"
#include "ui/main_window.h"
#include "ui/ui_text.h"

int main(int argc, char** argv) {
    // The command line is read before Qt sees it, so that --version, --help
    // and a wrong option need no display. Qt gets the program name and the
    // platform named by -platform.
    std::vector<std::string> args(argv + 1, argv + argc);
    const nchi::CommandLine cl = nchi::ParseCommandLine(args);
    switch (cl.action) {
    case nchi::CommandLine::Action::Version:
        std::cout << nchi::VersionText();
        return 0;
    case nchi::CommandLine::Action::Help:
        std::cout << nchi::HelpText();
        return 0;
    case nchi::CommandLine::Action::Usage:
        std::cerr << "nchi: " << cl.problem << "\n" << nchi::UsageLine() << "\n";
        return 2;
    case nchi::CommandLine::Action::Run:
        break;
    }

    std::string platformOption = "-platform";
    std::string platform = cl.platform;
    std::vector<char*> qtArgv{argv[0]};
    if (!platform.empty()) qtArgv.insert(qtArgv.end(), {platformOption.data(), platform.data()});
    int qtArgc = static_cast<int>(qtArgv.size());
    qtArgv.push_back(nullptr);
    QApplication app(qtArgc, qtArgv.data());
    QCoreApplication::setApplicationName(QStringLiteral("nchi"));
    QGuiApplication::setDesktopFileName(QStringLiteral("nchi"));
    QGuiApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("nchi"), QIcon(QStringLiteral(":/nchi.svg"))));
    nchi::LoadQtJapanese(app);
    nchi::InstallFontSubstitutions();
    nchi::SystemPrinterService printers;
    nchi::AppState state;
    state.printers = &printers;
    nchi::DialogChooser chooser;
    nchi::MainWindow window(state, chooser);
    nchi::StartUp(state, window, nchi::SettingsFolder(true));
    nchi::ConnectProjectCommands(state, window, chooser);
    nchi::Autosave autosave(state, window, nchi::RecoveryFolder());
    window.show();
    // once the window is up, so that its messages stand over it: the file
    // named, then the work a crash left unsaved
    QTimer::singleShot(0, &window, [&] {
        if (!cl.file.empty())
            nchi::Guarded(&window, QStringLiteral("%1 を開く").arg(QString::fromStdString(cl.file)),
                          [&] { nchi::OpenFromCommandLine(state, window, chooser, cl.file); });
        nchi::Guarded(&window, QStringLiteral("作業内容の復元"),
                      [&] { nchi::OfferRecovery(state, window, chooser, cl.file); });
    });
    return QApplication::exec();
}

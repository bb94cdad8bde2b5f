#include <QApplication>

#include "app/app_state.h"
#include "app/project_commands.h"
#include "render/fonts.h"
#include "render/printer_service.h"
#include "ui/chooser.h"
#include "ui/frm_nmain.h"
#include "ui/ui_text.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    nchi::InstallFontSubstitutions();
    nchi::SystemPrinterService printers;
    nchi::AppState state;
    state.printers = &printers;
    nchi::DialogChooser chooser;
    nchi::FrmNmain window(state, chooser);
    nchi::StartUp(state, window, nchi::FindProgramDir(nchi::ss(QCoreApplication::applicationDirPath())));
    nchi::ConnectProjectCommands(state, window, chooser);
    window.show();
    return QApplication::exec();
}

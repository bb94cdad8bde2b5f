// nchi-batch: the outputs of a histogram settings file from the command line.
#include <QGuiApplication>
#include <iostream>
#include <string>
#include <vector>

#include "batch/batch.h"

namespace {

// Only the program's own messages go to standard error: Qt's notes about
// its environment are left out, its critical messages kept.
void qtMessages(QtMsgType type, const QMessageLogContext&, const QString& text) {
    if (type == QtCriticalMsg || type == QtFatalMsg) std::cerr << text.toStdString() << "\n";
}

}  // namespace

int main(int argc, char** argv) {
    qInstallMessageHandler(qtMessages);
    // fonts and PDF files need a GUI application, which needs no display
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
        qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The options are taken before Qt sees them: Qt keeps some for itself
    // (--title and --geometry under X11, --style, --platform, ...) and would
    // silently drop them and their values. Qt gets the program name alone.
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
    int qtArgc = 1;
    QGuiApplication app(qtArgc, argv);
    return nchi::runBatch(args, std::cout, std::cerr);
}

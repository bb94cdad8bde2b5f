// Shared by the window tests: a chooser the tests answer, and a started
// main window in a temporary program folder.
#pragma once

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <deque>
#include <memory>
#include <optional>
#include <vector>

#include "tests/core/large_project.h"
#include "ui/app_state.h"
#include "app/project_commands.h"
#include "ui/chooser.h"
#include "render/figure_output.h"
#include "ui/borings_tab.h"
#include "ui/header_footer_tab.h"
#include "ui/main_window.h"
#include "ui/output_actions.h"
#include "ui/page_preview_window.h"
#include "ui/strata_tab.h"
#include "ui/fake_printers.h"

namespace nchi::test {

class FakeChooser : public Chooser {
public:
    struct Call {
        QString kind;  // "open", "save", "color", "message", "folder", "choose"
        QString filter, suggested;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        QString title, text;
        QMessageBox::StandardButtons buttons;
        QStringList choices;  // the buttons of "choose"
    };
    std::deque<std::optional<QString>> files;            // answers of open, save and folder
    std::deque<std::optional<QColor>> colors;
    std::deque<QMessageBox::StandardButton> answers;     // answers of messages (else OK)
    std::deque<int> choices;                             // answers of choose (else -1, closed)
    std::vector<Call> calls;

    std::optional<QString> openFile(QWidget*, const QString& filter) override {
        calls.push_back({QStringLiteral("open"), filter, {}, {}, {}, {}, {}, {}});
        return next(files);
    }
    std::optional<QString> saveFile(QWidget*, const QString& filter, const QString& suggested) override {
        calls.push_back({QStringLiteral("save"), filter, suggested, {}, {}, {}, {}, {}});
        return next(files);
    }
    std::optional<QColor> color(QWidget*) override {
        calls.push_back({QStringLiteral("color"), {}, {}, {}, {}, {}, {}, {}});
        return next(colors);
    }
    QMessageBox::StandardButton message(QWidget*, QMessageBox::Icon icon, const QString& title,
                                        const QString& text, QMessageBox::StandardButtons buttons) override {
        calls.push_back({QStringLiteral("message"), {}, {}, icon, title, text, buttons, {}});
        if (answers.empty()) return QMessageBox::Ok;
        auto a = answers.front();
        answers.pop_front();
        return a;
    }
    std::optional<QString> folder(QWidget*, const QString& title) override {
        calls.push_back({QStringLiteral("folder"), {}, {}, {}, title, {}, {}, {}});
        return next(files);
    }
    int choose(QWidget*, QMessageBox::Icon icon, const QString& title, const QString& text,
               const QStringList& buttons) override {
        calls.push_back({QStringLiteral("choose"), {}, {}, icon, title, text, {}, buttons});
        if (choices.empty()) return -1;
        const int c = choices.front();
        choices.pop_front();
        return c;
    }
    int count(const QString& kind) const {
        return static_cast<int>(std::count_if(calls.begin(), calls.end(),
                                              [&](const Call& c) { return c.kind == kind; }));
    }
    const Call* last(const QString& kind) const {
        for (auto it = calls.rbegin(); it != calls.rend(); ++it)
            if (it->kind == kind) return &*it;
        return nullptr;
    }

private:
    template <class T>
    static std::optional<T> next(std::deque<std::optional<T>>& q) {
        if (q.empty() || !q.front()) {
            if (!q.empty()) q.pop_front();
            return std::nullopt;
        }
        T v = std::move(*q.front());
        q.pop_front();
        return v;
    }
};

// The main window's controls: its own and those of each tab.
struct MainControls : MainWindow::Controls {
    const BoringsTab::Controls& borings;
    const StrataTab::Controls& strata;
    const HeaderFooterTab::Controls& header;
};

// A started main window with its project commands, in a fresh program folder.
struct Session {
    QTemporaryDir dir;
    AppState state;
    FakeChooser chooser;
    std::unique_ptr<FakePrinterService> printers = FakePrinterService::withOnePrinter();
    std::unique_ptr<MainWindow> window;

    Session() {
        state.printers = printers.get();
        window = std::make_unique<MainWindow>(state, chooser);
        StartUp(state, *window, programDir());
        ConnectProjectCommands(state, *window, chooser);
        window->show();
        window->activateWindow();
        QApplication::setActiveWindow(window.get());
        (void)QTest::qWaitForWindowActive(window.get());
    }
    ~Session() {
        window->closeHandler = nullptr;
        window->close();
    }
    std::string programDir() const { return dir.path().toStdString() + "/"; }
    QString path(const QString& name) const { return dir.filePath(name); }
    const NchiProject& p() const { return state.project(); }
    ProjectDocument& doc() { return state.doc; }
    // Changes project and settings as a file read would: every window shows
    // the result.
    template <class F>
    void edit(F&& fn) {
        state.doc.edit(kAspectAll, std::forward<F>(fn));
    }
    void markSaved() { state.doc.markSaved(); }
    // Takes the borings and strata of a fixture project.
    void useBoringsAndStrata(const NchiProject& f) {
        edit([&](NchiProject& p, AppSettings&) {
            p.Borings = f.Borings;
            p.Strata = f.Strata;
        });
    }
    MainControls c() const {
        return {{window->controls()}, window->boringsTab().controls(), window->strataTab().controls(),
                window->headerFooterTab().controls()};
    }
};

// 20 borings of 15 tests in 20 strata: 360 rows, three A4 portrait pages of
// the list table with its summary.
inline void useThreePageProject(Session& s) {
    const QString folder = s.path(QStringLiteral("big"));
    QDir().mkpath(folder);
    s.useBoringsAndStrata(writeLargeProject(folder.toStdString(), 15));
}

// Print jobs go to a fresh folder, counted from 1.
inline QString catchJobs(Session& s) {
    const QString dir = s.path(QStringLiteral("jobs"));
    QDir(dir).removeRecursively();
    QDir().mkpath(dir);
    s.printers->jobDir = dir;
    s.printers->jobs = 0;
    return dir;
}

// The open preview of an output (null when it is not open).
inline PagePreviewWindow* previewOf(Session& s, const OutputKind& kind) {
    return s.window->outputWindows().window(kind.Id);
}
inline PagePreviewWindow* figurePreview(Session& s) { return previewOf(s, FigureOutputKind()); }
inline PagePreviewWindow* sheetPreview(Session& s) { return previewOf(s, SheetOutputKind()); }

// The frame of the histogram figure a preview shows.
inline const FigureFrame& frameOf(const PagePreviewWindow* w) {
    return dynamic_cast<const FigureOutput&>(*w->output()).view();
}

inline void focus(QWidget* w) {
    w->setFocus(Qt::OtherFocusReason);
    QApplication::processEvents();
}

}  // namespace nchi::test

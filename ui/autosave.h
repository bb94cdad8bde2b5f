// Autosave: while the project (or the data of an open editor) has unsaved
// changes, a recovery copy of it goes into the recovery folder every
// [AutoSave] IntervalSeconds (0: never). A copy goes as soon as its work is
// saved or given up, and every copy of this run when the program ends
// normally; the copies found at start-up that the user took or declined go
// with the next save of the project.
#pragma once

#include <QObject>
#include <string>
#include <vector>

class QTimer;

namespace nchi {

struct AppState;
class MainWindow;

class Autosave : public QObject {
public:
    Autosave(AppState& state, MainWindow& window, std::string folder);
    ~Autosave() override;

    const std::string& folder() const { return folder_; }
    // Writes the copies of the work changed now (what the timer does).
    void writeNow();
    // Removes the copies of work no longer changed (saved, given up, an
    // editor closed).
    void tidy();
    // The program ends normally: every copy this run wrote goes.
    void removeAll();
    // A copy of an earlier run, taken or declined: removed with the next
    // save of the project.
    void removeAtNextSave(const std::string& file);
    // The project was saved: its copy goes (also one an earlier run left of
    // that file), and those of earlier runs taken or declined.
    void projectSaved();
    // The interval the timer runs at, in seconds (0: off).
    int interval() const;

private:
    void report(const std::string& path, const std::string& reason);
    void write(int kind, const std::string& path, const std::string& text, std::string& written);

    AppState& st_;
    MainWindow& w_;
    std::string folder_;
    QTimer* timer_ = nullptr;
    QTimer* tidyTimer_ = nullptr;
    // the copies written by this run
    std::string project_, ndata_, strata_;
    std::vector<std::string> atNextSave_;
    bool reported_ = false;  // a failed write is told once, until one succeeds
};

}  // namespace nchi

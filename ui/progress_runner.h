// Long work started from a window: the window goes on drawing and answers
// the window manager while it runs; after half a second a progress dialog
// shows the step and the count done, with "キャンセル". Input to the other
// windows waits until the work has ended (the dialog is modal once shown).
#pragma once

#include <QElapsedTimer>
#include <QPointer>
#include <QProgressDialog>
#include <QString>
#include <atomic>
#include <cstdint>
#include <exception>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>

#include "core/base/progress.h"

class QWidget;

namespace nchi {

class ProgressRunner final : public Progress {
public:
    static constexpr int kShowAfterMs = 500;

    ProgressRunner(QWidget* parent, QString title);
    ~ProgressRunner() override;
    ProgressRunner(const ProgressRunner&) = delete;
    ProgressRunner& operator=(const ProgressRunner&) = delete;

    // From the window's own thread (work done in pieces: pages, files) the
    // report updates the dialog and lets the waiting events through; from a
    // worker thread it is only recorded. False once "キャンセル" was pressed.
    bool report(std::string_view step, std::int64_t done, std::int64_t total) override;

    // Runs `work(progress)` on a worker thread and returns its result when
    // it has ended; the window's events are processed meanwhile. The work
    // must not touch widgets or the document: give it copies or data that
    // nothing changes while it runs. What it throws is thrown here.
    template <class Work>
    auto inWorker(Work&& work) -> std::invoke_result_t<Work&, Progress&> {
        using Result = std::invoke_result_t<Work&, Progress&>;
        if constexpr (std::is_void_v<Result>) {
            runWorker([&] { work(static_cast<Progress&>(*this)); });
        } else {
            std::optional<Result> result;
            runWorker([&] { result.emplace(work(static_cast<Progress&>(*this))); });
            return std::move(*result);
        }
    }

private:
    void runWorker(const std::function<void()>& body);
    // The window's thread: shows the dialog when it is time and puts the
    // last report on it.
    void update();

    // Keeps every window open while the work runs: a window closed under
    // the work would take away what it works on.
    class CloseGuard : public QObject {
    public:
        bool eventFilter(QObject* watched, QEvent* event) override;
    };

    QPointer<QWidget> parent_;
    QString title_;
    CloseGuard closeGuard_;
    QElapsedTimer clock_;
    qint64 lastEvents_ = -1;
    QPointer<QProgressDialog> dialog_;
    std::atomic<bool> cancelled_{false};
    std::mutex mutex_;
    std::string step_;
    std::int64_t done_ = 0;
    std::int64_t total_ = 0;
};

class ProjectDocument;
struct StatisticsResult;

// The document's statistics: the cached run, or a run on a worker thread
// (from a copy of the project) behind a progress dialog titled `title`.
// Null when the user cancelled it.
const StatisticsResult* StatisticsWithProgress(QWidget* parent, ProjectDocument& doc, const QString& title);

}  // namespace nchi

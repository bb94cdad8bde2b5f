/*
 * Keeps the window alive during long work and shows a progress dialog once the work has lasted
 * long enough. The work calls report(), which stores its state under a mutex; update(), in the
 * window's thread, copies that state into the dialog. Work in the window's own thread lets events
 * through from report(), while runWorker() does so from a waiting loop beside a second thread.
 * Cancelling only sets a flag, which report() returns to the work.
 */
#include "ui/progress_runner.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QLocale>
#include <QProgressDialog>
#include <QThread>
#include <chrono>
#include <thread>

#include "core/document/project_document.h"
#include "core/analysis/statistics.h"

namespace nchi {

namespace {

// How often the window's events are let through while work runs in the
// window's own thread.
constexpr qint64 kEventsEveryMs = 40;

// Groups the digits: 1234567 becomes "1,234,567".
QString countText(std::int64_t n) { return QLocale(QLocale::Japanese).toString(static_cast<qlonglong>(n)); }

}  // namespace

bool ProgressRunner::CloseGuard::eventFilter(QObject* watched, QEvent* event) {
    // Installed on the application, so it sees the events of all windows. Swallowing Close keeps a
    // window from going away under work that still uses it while events are let through; the
    // progress dialog itself may close.
    if (event->type() == QEvent::Close && watched->isWidgetType() &&
        !qobject_cast<QProgressDialog*>(watched)) {
        event->ignore();
        return true;
    }
    return false;
}

ProgressRunner::ProgressRunner(QWidget* parent, QString title) : parent_(parent), title_(std::move(title)) {
    clock_.start();
    QApplication::setOverrideCursor(Qt::BusyCursor);
    qApp->installEventFilter(&closeGuard_);
}

ProgressRunner::~ProgressRunner() {
    qApp->removeEventFilter(&closeGuard_);
    QApplication::restoreOverrideCursor();
    if (dialog_) {
        dialog_->hide();
        dialog_->deleteLater();
    }
}

// May be called from either thread, but touches widgets only in the window's own. False means the
// user cancelled, and the work has to stop by itself.
bool ProgressRunner::report(std::string_view step, std::int64_t done, std::int64_t total) {
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        step_.assign(step);
        done_ = done;
        total_ = total;
    }
    if (QThread::currentThread() == qApp->thread() && clock_.elapsed() - lastEvents_ >= kEventsEveryMs) {
        lastEvents_ = clock_.elapsed();
        update();
        // before the dialog shows, typing and clicks wait for the work's end
        QCoreApplication::processEvents(dialog_ ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents);
    }
    return !cancelled_.load();
}

void ProgressRunner::update() {
    if (!dialog_ && clock_.elapsed() >= kShowAfterMs) {
        // owned by the window it belongs to; the runner deletes it when done
        dialog_ = new QProgressDialog(parent_);
        dialog_->setObjectName(QStringLiteral("progressDialog"));
        dialog_->setWindowTitle(title_);
        dialog_->setCancelButtonText(QStringLiteral("キャンセル"));
        dialog_->setWindowModality(Qt::ApplicationModal);
        // Otherwise reaching the maximum would reset and hide the dialog while the work goes on.
        // The minimum duration is 0 because the delay has already passed on clock_.
        dialog_->setAutoClose(false);
        dialog_->setAutoReset(false);
        dialog_->setMinimumDuration(0);
        dialog_->setMinimumWidth(360);
        QObject::connect(dialog_, &QProgressDialog::canceled, dialog_, [this] { cancelled_ = true; });
        dialog_->show();
    }
    if (!dialog_) return;
    std::string step;
    std::int64_t done = 0, total = 0;
    {
        // Copied out so the lock is not held during the widget calls; setValue() on a modal dialog
        // processes events itself.
        const std::lock_guard<std::mutex> lock(mutex_);
        step = step_;
        done = done_;
        total = total_;
    }
    QString label = QString::fromStdString(step);
    // the step, and below it how much of the whole is done
    if (total > 0) label += QStringLiteral("\n%1 / %2 済み").arg(countText(done), countText(total));
    if (cancelled_) label = QStringLiteral("キャンセルしています…");
    dialog_->setLabelText(label);
    // a step that cannot be counted shows the busy bar; counts above int are scaled
    const double scale = total > 1'000'000'000 ? static_cast<double>(total) / 1'000'000'000 : 1.0;
    dialog_->setRange(0, static_cast<int>(static_cast<double>(total) / scale));
    if (total > 0) dialog_->setValue(static_cast<int>(static_cast<double>(std::min(done, total)) / scale));
}

void ProgressRunner::runWorker(const std::function<void()>& body) {
    std::atomic<bool> finished{false};
    std::exception_ptr thrown;
    std::thread worker([&] {
        try {
            body();
        } catch (...) {
            // An exception leaving a thread ends the program, so it is carried over and thrown
            // again in the caller's thread after the join.
            thrown = std::current_exception();
        }
        finished = true;
    });
    while (!finished.load()) {
        update();
        QCoreApplication::processEvents(dialog_ ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents);
        // A short pause, so that waiting does not keep a processor busy.
        if (!finished.load()) std::this_thread::sleep_for(std::chrono::milliseconds(15));
    }
    worker.join();
    if (thrown) std::rethrow_exception(thrown);
}

const StatisticsResult* StatisticsWithProgress(QWidget* parent, ProjectDocument& doc, const QString& title) {
    if (doc.hasStatistics()) return &doc.statistics();
    // The worker reads copies, since events handled meanwhile may change the document. The
    // revision is taken with them and tells adoptStatistics() which state the result belongs to.
    const NchiProject project = doc.project();
    const int maxData = doc.settings().MaxData;
    const std::uint64_t revision = doc.statisticsRevision();
    std::optional<StatisticsResult> run;
    {
        ProgressRunner runner(parent, title);
        run = runner.inWorker([&](Progress& progress) { return RunStatistics(project, maxData, progress); });
    }
    // Without a result the document is left as it was and the caller gets null.
    if (!run) return nullptr;
    doc.adoptStatistics(std::move(*run), revision);
    return &doc.statistics();
}

}  // namespace nchi

// What one run of nchi-batch works with, shared by the project run, its
// paper outputs and its exports. Not part of the command's interface.
#pragma once

#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>

#include "batch/batch.h"
#include "core/model/app_settings.h"
#include "core/base/failure.h"
#include "core/base/fileio.h"
#include "core/base/progress.h"
#include "core/model/project.h"
#include "core/analysis/statistics.h"

namespace nchi {

// The page every output is laid out on: the paper, its orientation and the
// margins (mm) around its printable area.
struct PageSetup {
    QPageSize size;
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    QMarginsF margins;  // mm
    int paperCode = 9;

    QPageLayout layout() const { return QPageLayout(size, orientation, margins, QPageLayout::Millimeter); }
};

// "読み込めません: PATH（WHY）" and "書き込めません: PATH（WHY）".
void ReportRead(std::ostream& err, const FileError& e);
void ReportWrite(std::ostream& err, const std::string& path, const std::string& why);

// Writes one file by `write` (true when written). What it throws is
// reported as the file not written, with the reason, and the others are
// still written. False when the file was not written.
template <class F>
bool WriteGuarded(std::ostream& err, const std::string& path, F&& write) {
    try {
        return write();
    } catch (...) {
        ReportWrite(err, path, ExceptionReason(std::current_exception()));
        return false;
    }
}

// Prints a step of long work once, when it starts: "nchi-batch: 一覧.xlsx: データ".
class StepLines final : public Progress {
public:
    explicit StepLines(std::ostream& err) : err_(err) {}
    // What the steps belong to (the file being written); empty: nothing.
    void setTask(std::string task) { task_ = std::move(task); }
    bool report(std::string_view step, std::int64_t, std::int64_t total) override;

private:
    std::ostream& err_;
    std::string task_;
    std::string last_;
};

// Everything one run works with.
struct BatchJob {
    const BatchRequest& request;
    std::ostream& err;
    AppSettings settings;
    NchiProject project;
    StatisticsResult stats;
    PageSetup page;
    bool failed = false;
    // --progress: a line for each step on `err`; null without it
    StepLines* progress = nullptr;

    void fail() { failed = true; }
};

// Names the task of the steps that follow when --progress is given.
inline void SetTask(BatchJob& job, const std::string& what) {
    if (job.progress) job.progress->setTask(what);
}

}  // namespace nchi

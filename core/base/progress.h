// Long work (reading a large project, writing a workbook, putting many
// pages on paper) tells how far it has got through a Progress and learns
// there whether to go on. The windows show it in a progress dialog with a
// cancel button, nchi-batch as lines on standard error; without one the
// work runs to its end silently.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace nchi {

class Progress {
public:
    virtual ~Progress() = default;
    // `done` of `total` units of the step named `step` ("読み込み B-1", "一覧",
    // "3ページ"); total 0 when the step cannot be counted. False when the
    // work is to stop: it then stops at the next point where it can leave
    // nothing half-done and reports itself cancelled.
    virtual bool report(std::string_view step, std::int64_t done, std::int64_t total) = 0;
};

// Reports to `progress` when there is one; true (go on) without one.
inline bool GoOn(Progress* progress, std::string_view step, std::int64_t done, std::int64_t total) {
    return progress == nullptr || progress->report(step, done, total);
}

// Reports a long loop every `every` units only, so the reporting costs
// nothing beside the work; remembers a stop.
class ProgressCounter {
public:
    ProgressCounter(Progress* progress, std::string step, std::int64_t total, std::int64_t every = 2048)
        : progress_(progress), step_(std::move(step)), total_(total), every_(every < 1 ? 1 : every) {
        stopped_ = !GoOn(progress_, step_, 0, total_);
    }
    // One unit more done; false once the work is to stop.
    bool next() {
        if (stopped_) return false;
        if (++done_ % every_ == 0) stopped_ = !GoOn(progress_, step_, done_, total_);
        return !stopped_;
    }
    bool stopped() const { return stopped_; }
    std::int64_t done() const { return done_; }

private:
    Progress* progress_;
    std::string step_;
    std::int64_t total_;
    std::int64_t every_;
    std::int64_t done_ = 0;
    bool stopped_ = false;
};

}  // namespace nchi

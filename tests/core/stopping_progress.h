// A Progress for tests: records every report and asks the work to stop at
// a given report (counted from 1; 0 never).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/base/progress.h"

namespace nchi::test {

class StoppingProgress final : public Progress {
public:
    struct Report {
        std::string step;
        std::int64_t done;
        std::int64_t total;
    };
    explicit StoppingProgress(size_t stopAt = 0) : stopAt_(stopAt) {}
    bool report(std::string_view step, std::int64_t done, std::int64_t total) override {
        reports.push_back({std::string(step), done, total});
        return stopAt_ == 0 || reports.size() < stopAt_;
    }
    std::vector<Report> reports;

private:
    size_t stopAt_;
};

}  // namespace nchi::test

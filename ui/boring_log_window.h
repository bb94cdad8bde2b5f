// One boring's log (柱状図) in a window of its own, opened from where an
// engineer looks at the boring's numbers: the previews of the depth figure
// and of the liquefaction check, and the grouping of layer names. It shows
// the log's pages of that boring at the scale remembered for the logs, from
// the page holding a given depth; the 柱状図 preview prints and saves them.
#pragma once

#include <QImage>
#include <QWidget>
#include <memory>

#include "render/boring_log_page.h"

class QLabel;
class QPushButton;
class QScrollArea;

namespace nchi {

class BoringLogWindow : public QWidget {
    Q_OBJECT
public:
    // The log of the project's boring slot, from the page where `depth`
    // (m) lies. The window reads the slot's files itself.
    BoringLogWindow(const NchiProject& project, const AppSettings& settings, const StatisticsResult& stats,
                    int slot, double depth, QWidget* parent = nullptr);
    ~BoringLogWindow() override;

    int currentPage() const { return page_; }
    int pageCount() const { return output_ ? output_->pageCount() : 0; }
    const QImage& picture() const { return picture_; }
    QPushButton* previousButton() const { return previous_; }
    QPushButton* nextButton() const { return next_; }

    void showPage(int page);

private:
    std::unique_ptr<NchiProject> project_;
    AppSettings settings_;
    std::unique_ptr<StatisticsResult> stats_;
    std::unique_ptr<BoringLogOutput> output_;
    QImage picture_;
    QScrollArea* scroll_ = nullptr;
    QLabel* view_ = nullptr;
    QLabel* pageLabel_ = nullptr;
    QPushButton* previous_ = nullptr;
    QPushButton* next_ = nullptr;
    int page_ = 0;
};

// Opens the log of a boring slot in a window of its own (it deletes itself
// when closed); tells the user in a message when the slot has no log.
void OpenBoringLog(QWidget* from, const NchiProject& project, const AppSettings& settings,
                   const StatisticsResult& stats, int slot, double depth = 0);

}  // namespace nchi

/*
 * Shows the log pages of a single boring as a picture in a scrollable window. OpenBoringLog checks
 * the slot and creates the window; the constructor copies its input, lays the pages out once and
 * picks the first page to show. From then on the buttons go through showPage, which redraws the
 * picture and sets the page number and button states together. Page numbers count from 1, while
 * the page list is indexed from 0.
 */
#include "ui/boring_log_window.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QPixmap>
#include <QPageSize>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "render/qt_surface.h"
#include "ui/ui_text.h"

namespace nchi {

namespace {

// The picture's resolution: a page of A4 about a screen high.
constexpr double kLogWindowDpi = 90;

}  // namespace

// Works on its own copies, so later edits to the caller's project do not reach an open window. The
// other slots are blanked before the output is built from the copy.
BoringLogWindow::BoringLogWindow(const NchiProject& project, const AppSettings& settings,
                                 const StatisticsResult& stats, int slot, double depth, QWidget* parent)
    : QWidget(parent, Qt::Window),
      project_(std::make_unique<NchiProject>(project)),
      settings_(settings),
      stats_(std::make_unique<StatisticsResult>(stats)) {
    setObjectName(QStringLiteral("BoringLogWindow"));
    // Closing deletes the object, so it must be created with new and pointers to it end with the
    // close.
    setAttribute(Qt::WA_DeleteOnClose);
    // only the boring asked for is read
    for (int f = 0; f < kSlotCount; ++f)
        if (f != slot) project_->Borings[static_cast<size_t>(f)] = BoringSlot{};
    const QPageLayout a4(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(10, 10, 10, 10),
                         QPageLayout::Millimeter);
    output_ = std::make_unique<BoringLogOutput>(*project_, settings_, *stats_, a4);

    auto* v = new QVBoxLayout(this);
    auto* bar = new QHBoxLayout;
    previous_ = new QPushButton(QStringLiteral("前ページ(&B)"));
    previous_->setObjectName(QStringLiteral("CmdPrevious"));
    next_ = new QPushButton(QStringLiteral("次ページ(&N)"));
    next_->setObjectName(QStringLiteral("CmdNext"));
    auto* close = new QPushButton(QStringLiteral("閉じる(&C)"));
    close->setObjectName(QStringLiteral("CmdClose"));
    pageLabel_ = new QLabel;
    bar->addWidget(close);
    bar->addWidget(previous_);
    bar->addWidget(next_);
    bar->addWidget(pageLabel_);
    bar->addStretch();
    v->addLayout(bar);
    scroll_ = new QScrollArea;
    view_ = new QLabel;
    view_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    scroll_->setWidget(view_);
    scroll_->setWidgetResizable(false);
    v->addWidget(scroll_, 1);
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    connect(previous_, &QPushButton::clicked, this, [this] { showPage(page_ - 1); });
    connect(next_, &QPushButton::clicked, this, [this] { showPage(page_ + 1); });

    const int first = output_->firstPageOf(slot);
    std::string name;
    if (first > 0) {
        const auto& b = output_->borings()[static_cast<size_t>(output_->pages()[static_cast<size_t>(first - 1)].boring)];
        name = b.Log.BoringName;
        // the sheet holding the depth, among this boring's pages
        const int sheet = std::isfinite(depth) ? output_->depthScale().sheetOf(depth) : 0;
        const int boring = output_->pages()[static_cast<size_t>(first - 1)].boring;
        // As an index, page names the entry after the current page, so the loop looks one ahead
        // and stops at the boring's last page at the latest. With first 1, sheets 0, 1, 2, 3 and
        // sheet 2 wanted, page goes 1, 2, 3 and the third page is shown.
        int page = first;
        while (page < output_->pageCount() && output_->pages()[static_cast<size_t>(page)].boring == boring &&
               output_->pages()[static_cast<size_t>(page)].sheet <= sheet)
            ++page;
        setWindowTitle(QStringLiteral("柱状図 (%1)").arg(qs(name)));
        showPage(page);
    } else {
        setWindowTitle(QStringLiteral("柱状図"));
        showPage(0);
    }
    // Needs showPage to have run; the picture is still null when there are no pages. A picture 744
    // by 1052 gives a window 784 by 1000, the height being capped.
    const QSize shown = picture_.isNull() ? QSize(600, 800) : picture_.size();
    resize(shown.width() + 40, std::min(shown.height() + 80, 1000));
}

// Members go in reverse order of declaration, so the output is destroyed before the data it was
// built from.
BoringLogWindow::~BoringLogWindow() = default;

void BoringLogWindow::showPage(int page) {
    const int count = output_->pageCount();
    if (count == 0) {
        page_ = 0;
        view_->setText(qs(output_->emptyText()));
        view_->adjustSize();
        previous_->setEnabled(false);
        next_->setEnabled(false);
        return;
    }
    // The buttons pass page_ plus or minus 1 unchecked; a number out of range ends up on the first
    // or last page.
    page_ = std::clamp(page, 1, count);
    const QSizeF mm = output_->pageLayout(page_).fullRect(QPageLayout::Millimeter).size();
    const QRectF printable = output_->pageLayout(page_).paintRect(QPageLayout::Millimeter);
    const double pxPerMm = kLogWindowDpi / 25.4;
    // At 90 dpi a millimetre is about 3.54 pixels, so an upright A4 sheet of 210 by 297 mm becomes
    // 744 by 1052.
    picture_ = QImage(static_cast<int>(std::lround(mm.width() * pxPerMm)),
                      static_cast<int>(std::lround(mm.height() * pxPerMm)), QImage::Format_RGB32);
    picture_.fill(Qt::white);
    {
        // the printable area of the sheet, drawn as on paper
        QImage area(static_cast<int>(std::lround(printable.width() * pxPerMm)),
                    static_cast<int>(std::lround(printable.height() * pxPerMm)), QImage::Format_RGB32);
        area.fill(Qt::white);
        // Gives the image the same resolution as its pixel size, so that sizes worked out from the
        // device's dpi match the millimetres.
        area.setDotsPerMeterX(static_cast<int>(std::lround(pxPerMm * 1000)));
        area.setDotsPerMeterY(static_cast<int>(std::lround(pxPerMm * 1000)));
        {
            // The inner block ends the surface before the area is copied into the sheet.
            QtPainterSurface surface(area);
            const PageContext context{.Project = *project_, .Settings = settings_, .Stats = *stats_,
                                      .Target = PageTarget::Screen};
            output_->drawPage(surface, page_, context);
        }
        QPainter p(&picture_);
        p.drawImage(QPointF(printable.left() * pxPerMm, printable.top() * pxPerMm), area);
    }
    view_->setPixmap(QPixmap::fromImage(picture_));
    // The scroll area does not resize its widget, so the label has to take the picture's size
    // itself.
    view_->adjustSize();
    pageLabel_->setText(QStringLiteral("%1 / %2").arg(page_).arg(count));
    previous_->setEnabled(page_ > 1);
    next_->setEnabled(page_ < count);
}

// The range is tested first because the slot is then used as an index. One of the two files is
// enough to open the log.
void OpenBoringLog(QWidget* from, const NchiProject& project, const AppSettings& settings,
                   const StatisticsResult& stats, int slot, double depth) {
    if (slot < 0 || slot >= kSlotCount ||
        (project.Borings[static_cast<size_t>(slot)].NFile.empty() && project.Borings[static_cast<size_t>(slot)].ClmFile.empty())) {
        QMessageBox::information(from, QStringLiteral("柱状図"), QStringLiteral("このボーリングにはファイルが指定されていません。"));
        return;
    }
    auto* w = new BoringLogWindow(project, settings, stats, slot, depth, from);
    w->show();
    w->raise();
    w->activateWindow();
}

}  // namespace nchi

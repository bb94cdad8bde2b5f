/*
 * Lets the user pick borings of a delivery in a table or on the plan beside it, and copies picked
 * borings into the project's boring table. The check boxes in the table's name column are the one
 * record of what is picked. A click on the plan emits toggled, which sets the check box; the
 * table's itemChanged signal then enforces the limit, passes the states back to the plan and
 * renews the status line. Dialog and plan hold the Delivery by reference, so it must outlive both,
 * and they refer to borings by index. TakeDeliveryBorings needs only such indices, and changes the
 * document in a single edit.
 */
#include "ui/delivery_dialog.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QSplitter>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "core/document/delivery_project.h"
#include "core/document/project_document.h"
#include "render/qt_surface.h"
#include "ui/chooser.h"
#include "ui/ui_text.h"

namespace nchi {

namespace {

const char* kTitle = "ボーリングの選択";
const char* kImportTitle = "ボーリング交換用データの取り込み";

QString optionalNumberText(const std::optional<double>& v) {
    return v ? QString::number(*v, 'f', 2) : QString();
}

// A readable file still shows as a duplicate when SameAs is set, so the list tells it apart from
// one that can be taken. The return after the switch serves only a value outside the enum.
QString stateText(const DeliveryBoring& b) {
    switch (b.state) {
    case DeliveryBoring::State::Readable: return b.SameAs ? QStringLiteral("重複") : QStringLiteral("読込可");
    case DeliveryBoring::State::Missing: return QStringLiteral("ファイルなし");
    case DeliveryBoring::State::Unreadable: return QStringLiteral("読めません");
    }
    return {};
}

// Why a boring that was not taken is left out, or nothing when the user
// simply left it unchecked.
std::optional<std::string> reasonLeftOut(const Delivery& d, size_t i, bool limitReached, size_t limit) {
    // The boring's own defect comes before the limit: a file that cannot be used is reported as
    // such even when the limit was reached as well.
    if (std::string why = UnusableReason(d, i); !why.empty()) return why;
    // With a limit of 20 the text reads "21本目以降", from the 21st on.
    if (limitReached) return std::to_string(limit + 1) + "本目以降";
    return std::nullopt;
}

// A boring as the list and the plan name it: its name, else its file's.
QString shownName(const DeliveryBoring& b) { return qs(b.Name.empty() ? b.FileName : b.Name); }

}  // namespace

QString DmsText(const DmsAngle& a) {
    // Minutes are padded to two digits and seconds to five characters with two decimals, so 36, 3
    // and 5.5 give 36°03'05.50". Degrees are not padded.
    return QStringLiteral("%1°%2'%3\"")
        .arg(a.Degrees)
        .arg(a.Minutes, 2, 10, QLatin1Char('0'))
        .arg(a.Seconds, 5, 'f', 2, QLatin1Char('0'));
}

// ---- plan ----

namespace {

// The plan is drawn at the screen's usual 96 dots to the inch.
constexpr int kPlanDotsPerMetre = 3780;
// 3.78 pixels to the millimetre. The layout is in millimetres and mouse positions are in pixels,
// so this factor must match the resolution planCanvas gives its images, or clicks would miss the
// points drawn.
constexpr double kPxPerMm = kPlanDotsPerMetre / 1000.0;

QImage planCanvas(QSize size, const QColor& background) {
    // A widget without width or height would give a null image, which cannot be painted on, so the
    // canvas is at least one pixel each way.
    QImage image(size.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    image.setDotsPerMeterX(kPlanDotsPerMetre);
    image.setDotsPerMeterY(kPlanDotsPerMetre);
    image.fill(background);
    return image;
}

Color colourOf(const QColor& c) { return rgb(c.red(), c.green(), c.blue()); }

}  // namespace

DeliveryPlan::DeliveryPlan(const Delivery& d, QWidget* parent)
    : QWidget(parent), d_(d), metres_(PlanPositions(d)), checked_(d.Borings.size(), false) {
    setObjectName(QStringLiteral("plan"));
    // One entry per boring, whatever number of positions came back, because marks() indexes
    // metres_ and d_.Borings with the same i. Entries added here hold no position.
    metres_.resize(d.Borings.size());
    setMouseTracking(false);
    setBackgroundRole(QPalette::Base);
    setAutoFillBackground(true);
    layoutPoints();
}

void DeliveryPlan::setChecked(const std::vector<bool>& checked) {
    checked_ = checked;
    // A list that is too short counts the remaining borings as unchecked. Only a repaint follows,
    // not a new layout: marks() reads checked_ at painting time, and the check state changes a
    // point's fill but not its place.
    checked_.resize(d_.Borings.size(), false);
    update();
}

std::optional<QPointF> DeliveryPlan::pointOf(size_t i) const {
    // Covers both an index past the end of the layout and a boring the layout does not show.
    if (i >= layout_.Shown.size() || !layout_.Shown[i]) return std::nullopt;
    // From millimetres to widget pixels: a point at x = 100 mm lies at 378 px.
    return QPointF(layout_.Shown[i]->x * kPxPerMm, layout_.Shown[i]->y * kPxPerMm);
}

std::optional<QRectF> DeliveryPlan::labelOf(size_t i) const {
    if (i >= layout_.LabelBoxes.size() || !layout_.LabelBoxes[i]) return std::nullopt;
    const PlanBox& b = *layout_.LabelBoxes[i];
    return QRectF(b.Left * kPxPerMm, b.Top * kPxPerMm, b.Width * kPxPerMm, b.Height * kPxPerMm);
}

void DeliveryPlan::resizeEvent(QResizeEvent*) { layoutPoints(); }

// Checked points filled, unchecked hollow, those that cannot be taken grey.
std::vector<PlanMark> DeliveryPlan::marks() const {
    const QColor ink = palette().color(QPalette::Text);
    const QColor grey(150, 150, 150);
    const QColor fill(30, 90, 190);
    std::vector<PlanMark> marks(d_.Borings.size());
    for (size_t i = 0; i < marks.size(); ++i) {
        const DeliveryBoring& b = d_.Borings[i];
        PlanMark& m = marks[i];
        m.At = metres_[i];
        m.Label = (b.Name.empty() ? b.FileName : b.Name);
        const bool usable = b.usable();
        m.Outline = colourOf(usable ? fill.darker(130) : grey);
        // Being unusable is tested first, so such a boring stays grey whatever checked_ says.
        m.Fill = colourOf(!usable ? QColor(215, 215, 215) : checked_[i] ? fill : palette().color(QPalette::Base));
        m.Text = colourOf(usable ? ink : grey);
    }
    return marks;
}

void DeliveryPlan::layoutPoints() {
    // The layout needs a surface to work with, but nothing drawn here is kept. One pixel is
    // enough, as the area to fill is passed separately and the resolution is that of the picture
    // painted later.
    QImage scratch = planCanvas(QSize(1, 1), Qt::white);
    QtPainterSurface surface(scratch);
    // The area is the widget's size in millimetres: a width of 420 px becomes about 111 mm. A
    // resize therefore needs a new layout, not just a repaint.
    layout_ = LayoutPlan(surface, marks(), PlanBox{0, 0, static_cast<float>(width() / kPxPerMm),
                                                   static_cast<float>(height() / kPxPerMm)},
                         true);
    update();
}

// Millimetres of paper per metre of ground, times pixels per millimetre: 0.5 gives 1.89 pixels to
// the metre.
double DeliveryPlan::pixelsPerMetre() const { return layout_.MmPerMetre * kPxPerMm; }

void DeliveryPlan::paintEvent(QPaintEvent*) {
    QImage picture = planCanvas(size(), palette().color(QPalette::Base));
    {
        // The inner block ends the surface's life before the picture is drawn onto the widget
        // below.
        QtPainterSurface surface(picture);
        DrawPlan(surface, marks(), layout_, colourOf(palette().color(QPalette::Text)));
    }
    QPainter p(this);
    p.drawImage(0, 0, picture);
    p.setPen(QPen(palette().color(QPalette::Mid), 1));
    // A one pixel outline extends one pixel beyond the rectangle's width and height, so without
    // the adjustment the right and bottom edges would fall outside the widget.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

void DeliveryPlan::mousePressEvent(QMouseEvent* e) {
    const QPointF at = e->position();
    std::optional<size_t> hit;
    // The reach of a point in pixels. The nearest point closer than this wins; a click on a label
    // counts only while nothing else has been hit.
    double best = 9;
    for (size_t i = 0; i < metres_.size(); ++i) {
        const auto point = pointOf(i);
        if (!point) continue;
        const double dist = QLineF(at, *point).length();
        const auto label = labelOf(i);
        if (dist < best || (!hit && label && label->contains(at))) {
            // A label hit must not widen the reach. If the click is on a label 30 px from its own
            // point, best stays 9, and a later boring whose point is 4 px away still takes the
            // click.
            best = std::min(best, dist);
            hit = i;
        }
    }
    if (hit) emit toggled(*hit);
}

// ---- dialog ----

DeliveryDialog::DeliveryDialog(const Delivery& d, QWidget* parent, size_t limit)
    : QDialog(parent), d_(d), limit_(limit) {
    setObjectName(QStringLiteral("DeliveryDialog"));
    setWindowTitle(qs(kTitle));

    auto* v = new QVBoxLayout(this);
    auto* where = new QLabel(this);
    QString whereText = QStringLiteral("フォルダ: ") + qs(d.BoringFolder);
    if (!d.IndexPath.empty())
        whereText += QStringLiteral("　（BORING.XML 版 %1、%2本）").arg(qs(d.IndexVersion)).arg(d.Borings.size());
    else
        whereText += QStringLiteral("　（DATA のファイル %1本）").arg(d.Borings.size());
    where->setText(whereText);
    where->setTextInteractionFlags(Qt::TextSelectableByMouse);
    v->addWidget(where);
    // the laboratory samples of the folder's TEST for the borings that can
    // be taken, with what could not be read
    int samples = 0, withLists = 0;
    // The comma joins both additions under the one condition, so samples and withLists count the
    // same borings.
    for (const DeliveryBoring& b : d.Borings)
        if (b.usable() && !b.LabPath.empty()) samples += b.LabSamples, ++withLists;
    QString labText;
    if (withLists > 0) labText = QStringLiteral("土質試験: %1本のボーリングに試料 %2 個").arg(withLists).arg(samples);
    if (!d.LabIndexProblem.empty())
        labText += (labText.isEmpty() ? QStringLiteral("土質試験: ") : QStringLiteral("　")) + qs(d.LabIndexProblem);
    auto* labLine = new QLabel(labText, this);
    labLine->setObjectName(QStringLiteral("labSummary"));
    labLine->setWordWrap(true);
    labLine->setVisible(!labText.isEmpty());
    v->addWidget(labLine);

    auto* split = new QSplitter(Qt::Horizontal, this);
    table_ = new QTableWidget(static_cast<int>(d.Borings.size()), ColCount, split);
    table_->setObjectName(QStringLiteral("borings"));
    // The heading of the length column depends on the version the index states, compared as exact
    // text; any other version, or none, gets the second heading.
    const bool total = d.IndexVersion == "2.00";
    table_->setHorizontalHeaderLabels({QStringLiteral("ボーリング名"), QStringLiteral("孔口標高 (m)"),
                                       total ? QStringLiteral("総削孔長 (m)") : QStringLiteral("掘進長 (m)"),
                                       QStringLiteral("緯度"), QStringLiteral("経度"), QStringLiteral("データ版"),
                                       QStringLiteral("土質試験"), QStringLiteral("状態")});
    table_->verticalHeader()->setDefaultSectionSize(table_->fontMetrics().height() + 6);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    for (size_t i = 0; i < d.Borings.size(); ++i) {
        const DeliveryBoring& b = d.Borings[i];
        const int r = static_cast<int>(i);
        // Fills one cell and returns its item, so the caller can add a tool tip or check box. A
        // row that cannot be taken stays selectable but not enabled, which greys it and keeps the
        // user from changing it. The table owns the item once it is set.
        auto cell = [&](int col, const QString& text, Qt::Alignment align) {
            auto* item = new QTableWidgetItem(text);
            item->setTextAlignment(align | Qt::AlignVCenter);
            Qt::ItemFlags flags = Qt::ItemIsSelectable;
            if (b.usable()) flags |= Qt::ItemIsEnabled;
            item->setFlags(flags);
            table_->setItem(r, col, item);
            return item;
        };
        QTableWidgetItem* name = cell(ColName, shownName(b), Qt::AlignLeft);
        if (b.usable()) name->setFlags(name->flags() | Qt::ItemIsUserCheckable);
        // Setting a state is what makes the check box appear, so unusable rows show one too,
        // though only usable rows let the user change it.
        name->setCheckState(Qt::Unchecked);
        if (!b.FileName.empty()) name->setToolTip(qs(b.Path.empty() ? b.FileName : b.Path));
        cell(ColHeight, optionalNumberText(b.GroundHeight), Qt::AlignRight);
        cell(ColLength, optionalNumberText(b.Length), Qt::AlignRight);
        const QString datum = b.Datum.empty() ? QString() : QStringLiteral("測地系 ") + qs(b.Datum);
        cell(ColLatitude, b.Latitude ? DmsText(*b.Latitude) : QString(), Qt::AlignRight)->setToolTip(datum);
        cell(ColLongitude, b.Longitude ? DmsText(*b.Longitude) : QString(), Qt::AlignRight)->setToolTip(datum);
        cell(ColVersion, qs(b.DataVersion), Qt::AlignCenter);
        // the laboratory samples found for the boring, and what was left out
        QString lab = b.LabPath.empty() ? QString() : QStringLiteral("%1 試料").arg(b.LabSamples);
        // Both parts are optional: three samples with two left out read "3 試料、除外 2", and without a
        // list only the second part stands.
        if (!b.LabLeftOut.empty())
            lab += (lab.isEmpty() ? QString() : QStringLiteral("、")) + QStringLiteral("除外 %1").arg(b.LabLeftOut.size());
        QStringList labTip;
        if (!b.LabPath.empty()) labTip << qs(b.LabPath) + (b.LabFolder.empty() ? QString() : "（" + qs(b.LabFolder) + "）");
        for (const std::string& why : b.LabLeftOut) labTip << qs(why);
        cell(ColLab, lab, Qt::AlignLeft)->setToolTip(labTip.join(QLatin1Char('\n')));
        QTableWidgetItem* state = cell(ColState, stateText(b), Qt::AlignLeft);
        if (b.state == DeliveryBoring::State::Unreadable) state->setToolTip(qs(b.Problem));
        if (b.state == DeliveryBoring::State::Missing) state->setToolTip(qs(b.FileName));
        // Comes last, so for a duplicate the reason replaces a tool tip set by the lines above.
        if (b.SameAs) state->setToolTip(qs(UnusableReason(d, i)));
    }
    table_->resizeColumnsToContents();
    // a little air between the columns: the contents' width alone lets
    // the headings touch
    for (int c = 0; c < ColCount; ++c) table_->setColumnWidth(c, table_->columnWidth(c) + 10);
    table_->horizontalHeader()->setStretchLastSection(true);

    auto* right = new QWidget(split);
    auto* rv = new QVBoxLayout(right);
    rv->setContentsMargins(0, 0, 0, 0);
    plan_ = new DeliveryPlan(d, right);
    rv->addWidget(plan_, 1);
    QStringList noPosition;
    // The same call the plan makes for its points, so the borings named under the plan are those
    // it has no position for.
    const auto positions = PlanPositions(d);
    for (size_t i = 0; i < d.Borings.size(); ++i)
        if (i >= positions.size() || !positions[i]) noPosition << shownName(d.Borings[i]);
    auto* without = new QLabel(right);
    without->setObjectName(QStringLiteral("noPosition"));
    without->setWordWrap(true);
    without->setText(QStringLiteral("位置なし: ") + noPosition.join(QStringLiteral("、")));
    without->setVisible(!noPosition.isEmpty());
    rv->addWidget(without);
    // the borings taken in, and then the window of the sections on their plan
    auto* toSection = new QPushButton(QStringLiteral("取り込んで断面図を作成(&S)..."), right);
    toSection->setObjectName(QStringLiteral("toSection"));
    toSection->setToolTip(QStringLiteral("チェックしたボーリングを取り込み、その平面図で断面のボーリングを選びます"));
    rv->addWidget(toSection);
    split->addWidget(table_);
    split->addWidget(right);
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 2);
    v->addWidget(split, 1);

    note_ = new QLabel(this);
    note_->setObjectName(QStringLiteral("note"));
    note_->setWordWrap(true);
    note_->setStyleSheet(QStringLiteral("color: #a02000;"));
    if (!d.IndexProblem.empty())
        note_->setText(QStringLiteral("BORING.XML を読めないため、DATA のファイルを一覧しています: ") +
                       qs(d.IndexProblem));
    note_->setVisible(!d.IndexProblem.empty());
    v->addWidget(note_);

    auto* bottom = new QHBoxLayout;
    status_ = new QLabel(this);
    status_->setObjectName(QStringLiteral("status"));
    bottom->addWidget(status_, 1);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("キャンセル"));
    bottom->addWidget(buttons);
    v->addLayout(bottom);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(toSection, &QPushButton::clicked, this, [this] {
        // With nothing checked the button does nothing and the dialog stays open. The wish is
        // recorded before accept(), so it is already set when the caller learns of the acceptance.
        if (chosen().empty()) return;
        wantsSection_ = true;
        accept();
    });

    // the first usable borings, up to the limit
    size_t taken = 0;
    updating_ = true;
    for (size_t i = 0; i < d.Borings.size() && taken < limit_; ++i)
        if (d.Borings[i].usable()) {
            table_->item(static_cast<int>(i), ColName)->setCheckState(Qt::Checked);
            ++taken;
        }
    updating_ = false;
    // Connected only after the first borings were checked, so those changes do not reach the
    // handler; the plan, the status line and the OK button are brought up to date by hand below.
    connect(table_, &QTableWidget::itemChanged, this, &DeliveryDialog::itemChanged);
    connect(plan_, &DeliveryPlan::toggled, this, [this](size_t i) {
        // A refused click leaves the row selection where it was, while the status line gives the
        // reason.
        if (!setChecked(i, !isChecked(i))) return;
        table_->selectRow(static_cast<int>(i));
    });
    syncPlan();
    showCount();
    buttons->button(QDialogButtonBox::Ok)->setEnabled(taken > 0);
    // Slots run in the order they were connected, so this one comes after itemChanged and counts
    // what is left once a check beyond the limit has been undone.
    connect(table_, &QTableWidget::itemChanged, this,
            [this, buttons] { buttons->button(QDialogButtonBox::Ok)->setEnabled(!chosen().empty()); });

    int tableWidth = table_->verticalHeader()->width() + 4;
    for (int c = 0; c < ColCount; ++c) tableWidth += table_->columnWidth(c);
    split->setSizes({tableWidth, 440});
    // The plan gets 440 px and margins 40, up to a total of 1360: a table of 900 px would need
    // 1380 and is cut to 1360.
    resize(std::min(tableWidth + 440 + 40, 1360), 620);
}

std::vector<size_t> DeliveryDialog::chosen() const {
    std::vector<size_t> out;
    for (size_t i = 0; i < d_.Borings.size(); ++i)
        if (isChecked(i)) out.push_back(i);
    return out;
}

bool DeliveryDialog::isChecked(size_t i) const {
    // A row outside the table has no item, and so counts as unchecked.
    const QTableWidgetItem* item = table_->item(static_cast<int>(i), ColName);
    return item && item->checkState() == Qt::Checked;
}

bool DeliveryDialog::setChecked(size_t i, bool on) {
    if (i >= d_.Borings.size()) return false;
    // Asking for the state a boring already has succeeds without a signal, even for an unusable
    // boring that is to be unchecked.
    if (isChecked(i) == on) return true;
    if (on && !d_.Borings[i].usable()) {
        QApplication::beep();
        const DeliveryBoring& b = d_.Borings[i];
        // Each alternative is a phrase that fits before "ため" in the sentence below; the reason for
        // a duplicate needs "の" added to do so.
        const QString why = b.SameAs ? qs(UnusableReason(d_, i)) + QStringLiteral("の")
                            : b.state == DeliveryBoring::State::Missing ? QStringLiteral("ファイルがない")
                                                                        : QStringLiteral("読めない");
        showCount(QStringLiteral("「%1」は%2ため選べません。").arg(shownName(b), why));
        return false;
    }
    table_->item(static_cast<int>(i), ColName)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
    // The signal is handled within setCheckState, so itemChanged may already have undone a check
    // beyond the limit. Reading the state back turns that into false.
    return isChecked(i) == on;
}

void DeliveryDialog::itemChanged(QTableWidgetItem* item) {
    if (updating_ || item->column() != ColName) return;
    // The box just checked is already among the chosen, hence the comparison with > : with a limit
    // of 20, the 20th passes and the 21st is refused.
    if (item->checkState() == Qt::Checked && chosen().size() > limit_) {
        {
            // Undoing the check changes the item again. Without the blocker the table would signal
            // that too and this method would be entered a second time from within itself.
            const QSignalBlocker block(table_);
            item->setCheckState(Qt::Unchecked);
        }
        QApplication::beep();
        showCount(QStringLiteral("選べるのは%1本までです。").arg(limit_));
        // Returns before the plain showCount() below, which would wipe out the refusal. The plan
        // needs no update, since it was never told of the check.
        return;
    }
    syncPlan();
    showCount();
}

// Goes one way only, from table to plan; the plan does not report back, so this cannot start a
// loop.
void DeliveryDialog::syncPlan() {
    std::vector<bool> on(d_.Borings.size());
    for (size_t i = 0; i < on.size(); ++i) on[i] = isChecked(i);
    plan_->setChecked(on);
}

// Rewrites the whole line, so a refusal stays visible only until the next count is shown.
void DeliveryDialog::showCount(const QString& refusal) {
    size_t usable = 0;
    for (const auto& b : d_.Borings) usable += b.usable() ? 1 : 0;
    QString text = QStringLiteral("選択 %1本（読込可 %2本、最大 %3本）").arg(chosen().size()).arg(usable).arg(limit_);
    if (!refusal.isEmpty()) text += QStringLiteral("　") + refusal;
    status_->setText(text);
}

// ---- into the boring table ----

bool TakeDeliveryBorings(ProjectDocument& doc, Chooser& chooser, QWidget* parent, const Delivery& d,
                         const std::vector<size_t>& chosen, size_t limit) {
    const auto& table = doc.project().Borings;
    // A row counts as taken when either file is named. The search for free rows below uses the
    // same test, so a row with only one of the two is not overwritten when adding.
    const bool holdsAny = std::any_of(table.begin(), table.end(), [](const BoringSlot& s) {
        return !s.NFile.empty() || !s.ClmFile.empty();
    });
    // Stays true when the table names no files: no question is asked then, and the rows are still
    // reset before filling.
    bool replace = true;
    if (holdsAny) {
        const int answer = chooser.choose(
            parent, QMessageBox::Question, qs(kImportTitle), QStringLiteral("現在のボーリングファイルを置き換えますか。"),
            {QStringLiteral("置き換える"), QStringLiteral("追加"), QStringLiteral("キャンセル")});
        // Cancel is index 2 and closing the box gives -1; both leave the document untouched.
        if (answer != 0 && answer != 1) return false;
        replace = answer == 0;
    }

    std::vector<std::pair<size_t, std::string>> leftOut;
    // Once the limit is filled, an unchosen boring that could have been taken is reported as
    // beyond it. Below the limit such a boring goes unmentioned, as the user chose to leave it
    // out.
    const bool limitReached = chosen.size() >= limit;
    for (size_t i = 0; i < d.Borings.size(); ++i) {
        if (std::find(chosen.begin(), chosen.end(), i) != chosen.end()) continue;
        if (auto why = reasonLeftOut(d, i, limitReached, limit)) leftOut.emplace_back(i, *why);
    }

    // Works on a copy, so the document sees only the finished table, in the one edit below.
    auto borings = doc.project().Borings;
    if (replace) borings.fill(BoringSlot{});
    bool wrote = false;
    size_t slot = 0;
    // The slot index only moves forward, and a row just filled counts as taken for the next
    // boring. When adding to a table with rows 0 and 2 in use, three borings go to rows 1, 3 and
    // 4.
    for (size_t i : chosen) {
        while (slot < borings.size() && (!borings[slot].NFile.empty() || !borings[slot].ClmFile.empty())) ++slot;
        if (slot >= borings.size()) {
            // No break here: the remaining chosen borings come through as well, so each is listed
            // with this reason.
            leftOut.emplace_back(i, "ボーリングファイルに空きがありません");
            continue;
        }
        borings[slot].NFile = d.Borings[i].Path;
        borings[slot].ClmFile = d.Borings[i].Path;
        borings[slot].WaterDepth = borings[slot].SurveyWaterDepth = d.Borings[i].WaterDepth;
        borings[slot].LabFile = d.Borings[i].LabPath;
        // The folder is kept only together with a laboratory file, so a row never names a folder
        // without its list.
        borings[slot].LabFolder = d.Borings[i].LabPath.empty() ? std::string() : d.Borings[i].LabFolder;
        wrote = true;
    }
    if (wrote || replace)
        doc.edit("ボーリングの取り込み", [&](NchiProject& p, AppSettings&) { p.Borings = borings; });

    // Borings without a free row were added after the unchosen ones; sorting by index puts the
    // message back in the order of the delivery.
    std::sort(leftOut.begin(), leftOut.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::string text = LeftOutText(d, leftOut);
    // what the laboratory lists of the borings taken left out
    if (const std::string lab = LabLeftOutText(d, chosen); !lab.empty()) text += (text.empty() ? "" : "\n\n") + lab;
    // Shown after the edit, and only when there is something to report. It informs and does not
    // ask, so its answer is ignored.
    if (!text.empty()) chooser.message(parent, QMessageBox::Information, qs(kImportTitle), qs(text), QMessageBox::Ok);
    return wrote;
}

}  // namespace nchi

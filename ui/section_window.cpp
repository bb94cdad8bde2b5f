/*
 * Turns clicks on a plan, a list and a few buttons into edits of the project's sections, and shows
 * the result as a plan, a list, a page and a status line. A handler changes the document, the
 * DocumentWatcher reports the aspects changed, and refresh() then reads the project again and
 * refills the widgets. sources_ is what the parts share: the index in a click on the plan, the
 * page shown and the DXF drawing rest on the list refresh() last read. A section is stored as a
 * vector of strings, its name at the front and its borings after it in drawing order; an empty
 * vector is a free slot.
 */
#include "ui/section_window.h"

#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QSplitter>
#include <QVBoxLayout>
#include <algorithm>

#include "core/base/number_format.h"
#include "core/formats/delivery.h"
#include "render/qt_surface.h"
#include "render/section_dxf.h"
#include "render/section_page.h"
#include "ui/app_state.h"
#include "ui/chooser.h"
#include "ui/document_watcher.h"
#include "ui/ui_text.h"

namespace nchi {

namespace {

// The plan at the screen's usual 96 dots to the inch.
constexpr int kSectionPlanDotsPerMetre = 3780;
// Comes to 3.78 pixels per millimetre, so a widget 378 pixels wide is a plan 100 mm wide. Layout
// is done in millimetres and the mouse works in pixels; this factor joins the two.
constexpr double kSectionPxPerMm = kSectionPlanDotsPerMetre / 1000.0;

// A side of zero is raised to one pixel, since a QImage without pixels is null and cannot be
// painted on. The resolution comes from the same constant as kSectionPxPerMm, so millimetres on
// the surface and pixels of the widget agree.
QImage sectionPlanCanvas(QSize size, const QColor& background) {
    QImage image(size.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    image.setDotsPerMeterX(kSectionPlanDotsPerMetre);
    image.setDotsPerMeterY(kSectionPlanDotsPerMetre);
    image.fill(background);
    return image;
}

// The alpha of the colour is dropped.
Color sectionColourOf(const QColor& c) { return rgb(c.red(), c.green(), c.blue()); }

// A change reported without one of these bits leaves the window as it is.
constexpr Aspects kSectionWindowAspects = kAspectSections | kAspectBorings | kAspectStrata | kAspectData;

// The first name "断面N" no section of the project has.
std::string freeSectionName(const NchiProject& p) {
    // The loop needs no upper bound: the project holds a finite number of names, so some number is
    // free. With 断面1 and 断面3 in use the result is 断面2, as gaps are filled first.
    for (int n = 1;; ++n) {
        const std::string name = "断面" + std::to_string(n);
        // A free slot has no name, and front() of an empty vector is undefined, so emptiness is
        // tested first.
        if (std::none_of(p.Sections.begin(), p.Sections.end(),
                         [&](const std::vector<std::string>& o) { return !o.empty() && o.front() == name; }))
            return name;
    }
}

}  // namespace

// ---- plan ----

SectionPlan::SectionPlan(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("sectionPlan"));
    setBackgroundRole(QPalette::Base);
    setAutoFillBackground(true);
}

// The layout has to follow at once, because layout_ and borings_ are read side by side by index.
void SectionPlan::setBorings(std::vector<Boring> borings) {
    borings_ = std::move(borings);
    layoutPoints();
}

// An index past the layout gives nothing, as does a boring the layout does not show. A point at 50
// mm comes out at 189 pixels. The result serves the hit test in mousePressEvent().
std::optional<QPointF> SectionPlan::pointOf(size_t i) const {
    if (i >= layout_.Shown.size() || !layout_.Shown[i]) return std::nullopt;
    return QPointF(layout_.Shown[i]->x * kSectionPxPerMm, layout_.Shown[i]->y * kSectionPxPerMm);
}

// The section's borings filled red with their place, the others hollow,
// those that cannot be in a section grey.
std::vector<PlanMark> SectionPlan::marks() const {
    // Built afresh for each layout and each paint, so colours follow the palette of the moment.
    // Mark i belongs to boring i; the layout is read by the same index, so no boring may be
    // skipped here.
    const QColor ink = palette().color(QPalette::Text);
    const QColor grey(150, 150, 150);
    const QColor chosen(200, 40, 40);
    std::vector<PlanMark> marks(borings_.size());
    for (size_t i = 0; i < marks.size(); ++i) {
        const Boring& b = borings_[i];
        PlanMark& m = marks[i];
        m.At = b.At;
        // The second boring of a section, named B-1, reads "2. B-1". The name is filled in last,
        // so a "%1" inside a name is not taken for a placeholder.
        m.Label = (b.Place > 0 ? QStringLiteral("%1. %2").arg(b.Place).arg(b.Name) : b.Name).toStdString();
        // Usable is tested before Place, here and for the fill and the text: a boring that became
        // unusable while in the section turns grey and not red.
        m.Outline = sectionColourOf(b.Usable ? (b.Place > 0 ? chosen.darker(130) : ink) : grey);
        m.Fill = sectionColourOf(!b.Usable ? QColor(215, 215, 215) : b.Place > 0 ? chosen : palette().color(QPalette::Base));
        m.Text = sectionColourOf(b.Usable ? (b.Place > 0 ? chosen.darker(130) : ink) : grey);
    }
    return marks;
}

// Depends on the borings and on the widget's size, and so runs after a change of either. The
// one-pixel scratch image just gives LayoutPlan a surface of the right resolution; the space to
// fill is passed separately as a box in millimetres.
void SectionPlan::layoutPoints() {
    QImage scratch = sectionPlanCanvas(QSize(1, 1), Qt::white);
    QtPainterSurface surface(scratch);
    layout_ = LayoutPlan(surface, marks(),
                         PlanBox{0, 0, static_cast<float>(width() / kSectionPxPerMm),
                                 static_cast<float>(height() / kSectionPxPerMm)},
                         true);
    update();
}

// The box of the layout is the widget's size, so without a new layout the marks and the hit test
// would keep the places of the old size.
void SectionPlan::resizeEvent(QResizeEvent*) { layoutPoints(); }

// Draws into an image of the plan's resolution first and then copies it pixel for pixel, so what
// is seen lies where pointOf() says.
void SectionPlan::paintEvent(QPaintEvent*) {
    QImage picture = sectionPlanCanvas(size(), palette().color(QPalette::Base));
    const std::vector<PlanMark> m = marks();
    {
        // The inner block ends the surface before the picture is drawn on the widget.
        QtPainterSurface surface(picture);
        // the line of the section through its borings in order
        std::vector<std::pair<int, size_t>> order;
        // A boring that has a place but no point is left out, and the line runs straight between
        // its neighbours: with places 1, 2 and 3 and no point for 2, it goes from 1 to 3.
        for (size_t i = 0; i < borings_.size(); ++i)
            if (borings_[i].Place > 0 && i < layout_.True.size() && layout_.True[i])
                order.emplace_back(borings_[i].Place, i);
        // Pairs compare by place first, which puts the borings in section order whatever their
        // order in the project.
        std::sort(order.begin(), order.end());
        surface.ForeColor = rgb(200, 40, 40);
        surface.DrawWidth = 2;
        // Written as k + 1 < size because size - 1 would wrap round for an empty list. One boring
        // alone gives no line.
        for (size_t k = 0; k + 1 < order.size(); ++k) {
            const SurfacePoint a = *layout_.True[order[k].second], b = *layout_.True[order[k + 1].second];
            surface.Line(a.x, a.y, b.x, b.y);
        }
        // The marks come after the line, so that they lie on top of it.
        DrawPlan(surface, m, layout_, sectionColourOf(palette().color(QPalette::Text)));
    }
    QPainter p(this);
    p.drawImage(0, 0, picture);
    p.setPen(QPen(palette().color(QPalette::Mid), 1));
    // A one-pixel outline reaches one pixel beyond the rectangle's width and height; without the
    // adjustment its right and bottom edges would fall outside the widget.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

// Picks the boring nearest to the pointer among those less than 9 pixels away; with points at 4
// and 6 pixels the first of these is hit. On equal distance the lower index wins, and a press on
// empty space emits nothing. The mouse button is not looked at.
void SectionPlan::mousePressEvent(QMouseEvent* e) {
    const QPointF at = e->position();
    std::optional<size_t> hit;
    double best = 9;
    for (size_t i = 0; i < borings_.size(); ++i) {
        const auto point = pointOf(i);
        if (!point) continue;
        const double dist = QLineF(at, *point).length();
        if (dist < best) {
            best = dist;
            hit = i;
        }
    }
    // Emitted after the loop, as the slot can lead to setBorings(), which replaces the list being
    // searched.
    if (hit) emit clicked(*hit);
}

// ---- preview ----

SectionPreview::SectionPreview(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("sectionPreview"));
    setBackgroundRole(QPalette::Dark);
    setAutoFillBackground(true);
    setMinimumSize(320, 220);
}

// Defined here because the header merely declares SectionOutput, and unique_ptr needs the complete
// type to delete it.
SectionPreview::~SectionPreview() = default;

// Project and settings are kept as pointers and read again at each paint, so both objects must
// stay in place as long as the widget can be painted. The output object is replaced as a whole.
void SectionPreview::setSection(const ProjectSection& section, const NchiProject& project,
                                const AppSettings& settings) {
    output_ = std::make_unique<SectionOutput>(section, settings);
    project_ = &project;
    settings_ = &settings;
    update();
}

void SectionPreview::paintEvent(QPaintEvent*) {
    QPainter p(this);
    if (!output_ || !project_) return;
    // Without a page there is nothing to scale, so the output's own explanation is written in the
    // middle of the widget.
    if (output_->pageCount() == 0) {
        p.setPen(palette().color(QPalette::BrightText));
        p.drawText(rect().adjusted(12, 12, -12, -12), Qt::AlignCenter | Qt::TextWordWrap, qs(output_->emptyText()));
        return;
    }
    // the printable area of the page fitted into the widget
    const QPageLayout page = output_->pageLayout(1);
    const double wMm = PrintableWidthMm(page), hMm = PrintableHeightMm(page);
    // Leaves 8 pixels free on each side and takes the tighter direction. A widget of 616 by 416
    // pixels and an area of 200 by 100 mm give min(3, 4) = 3, hence a picture of 600 by 300
    // pixels.
    const double scale = std::min((width() - 16) / wMm, (height() - 16) / hMm);  // pixels per millimetre
    // A widget narrower or lower than the margins gives zero or less. The negated test also stops
    // a scale that is not a number.
    if (!(scale > 0)) return;
    QImage picture(QSize(static_cast<int>(wMm * scale), static_cast<int>(hMm * scale)), QImage::Format_RGB32);
    picture.fill(Qt::white);
    // The resolution carries the scale to the surface: at 3 pixels per millimetre it is 3000 dots
    // per metre, so that the page in millimetres fills the picture.
    picture.setDotsPerMeterX(static_cast<int>(scale * 1000));
    picture.setDotsPerMeterY(static_cast<int>(scale * 1000));
    {
        // The context holds a StatisticsResult; an empty one is passed, so that painting the
        // preview does not start a statistics run.
        static const StatisticsResult none;
        QtPainterSurface surface(picture);
        const PageContext context{*project_, *settings_, none, PageTarget::Screen};
        // The preview shows the first page, however many the output has.
        output_->drawPage(surface, 1, context);
    }
    p.drawImage((width() - picture.width()) / 2, (height() - picture.height()) / 2, picture);
}

// ---- window ----

SectionWindow::SectionWindow(AppState& st, Chooser& chooser, QWidget* parent)
    : QWidget(parent, Qt::Window), st_(st), chooser_(chooser) {
    setObjectName(QStringLiteral("SectionWindow"));
    setWindowTitle(QStringLiteral("断面図の作成"));

    auto* left = new QWidget(this);
    auto* grid = new QGridLayout(left);
    grid->setContentsMargins(0, 0, 0, 0);
    sections_ = new QComboBox(left);
    sections_->setObjectName(QStringLiteral("sections"));
    auto* newButton = new QPushButton(QStringLiteral("新規(&N)"), left);
    newButton->setObjectName(QStringLiteral("newSection"));
    auto* deleteButton = new QPushButton(QStringLiteral("削除(&D)"), left);
    deleteButton->setObjectName(QStringLiteral("deleteSection"));
    name_ = new QLineEdit(left);
    name_->setObjectName(QStringLiteral("sectionName"));
    plan_ = new SectionPlan(left);
    list_ = new QListWidget(left);
    list_->setObjectName(QStringLiteral("sectionBorings"));
    auto* up = new QPushButton(QStringLiteral("上へ(&U)"), left);
    up->setObjectName(QStringLiteral("up"));
    auto* down = new QPushButton(QStringLiteral("下へ(&W)"), left);
    down->setObjectName(QStringLiteral("down"));
    auto* remove = new QPushButton(QStringLiteral("外す(&R)"), left);
    remove->setObjectName(QStringLiteral("remove"));
    auto* dxf = new QPushButton(QStringLiteral("DXF出力(&X)..."), left);
    dxf->setObjectName(QStringLiteral("dxf"));
    auto* close = new QPushButton(QStringLiteral("閉じる"), left);

    grid->addWidget(new QLabel(QStringLiteral("断面(&S):"), left), 0, 0);
    grid->addWidget(sections_, 0, 1, 1, 2);
    grid->addWidget(newButton, 0, 3);
    grid->addWidget(deleteButton, 0, 4);
    auto* nameLabel = new QLabel(QStringLiteral("断面名(&M):"), left);
    nameLabel->setBuddy(name_);
    grid->addWidget(nameLabel, 1, 0);
    grid->addWidget(name_, 1, 1, 1, 4);
    grid->addWidget(new QLabel(QStringLiteral("平面図（点をクリックで断面に追加・除外、順に結びます）"), left), 2, 0, 1, 5);
    grid->addWidget(plan_, 3, 0, 1, 5);
    grid->addWidget(new QLabel(QStringLiteral("断面のボーリング（順）"), left), 4, 0, 1, 5);
    // The list spans rows 5 to 8 beside the three buttons; row 8 has no button and takes the spare
    // height, which keeps the buttons together at the top.
    grid->addWidget(list_, 5, 0, 4, 4);
    grid->addWidget(up, 5, 4);
    grid->addWidget(down, 6, 4);
    grid->addWidget(remove, 7, 4);
    grid->setRowStretch(3, 3);
    grid->setRowStretch(8, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(dxf);
    buttons->addStretch();
    buttons->addWidget(close);
    grid->addLayout(buttons, 9, 0, 1, 5);

    preview_ = new SectionPreview(this);
    status_ = new QLabel(this);
    status_->setObjectName(QStringLiteral("status"));
    status_->setWordWrap(true);
    auto* right = new QWidget(this);
    auto* rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    rightLayout->addWidget(preview_, 1);
    rightLayout->addWidget(status_);

    auto* splitter = new QSplitter(this);
    splitter->addWidget(left);
    splitter->addWidget(right);
    splitter->setStretchFactor(1, 2);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(splitter);
    resize(1180, 720);

    // Wraps a handler without arguments for a button. The command's name is captured as a bare
    // pointer, so it must be a string literal, which outlives the connection.
    const auto guarded = [this](const char* command, auto fn) {
        return [this, command, fn] { Guarded(this, QString::fromUtf8(command), fn); };
    };
    // Not made with guarded(), because the signal carries an index that the handler needs.
    connect(plan_, &SectionPlan::clicked, this,
            [this](size_t i) { Guarded(this, QStringLiteral("断面のボーリング"), [&] { toggleBoring(i); }); });
    connect(up, &QPushButton::clicked, this, guarded("上へ", [this] { moveSelected(-1); }));
    connect(down, &QPushButton::clicked, this, guarded("下へ", [this] { moveSelected(1); }));
    connect(remove, &QPushButton::clicked, this, guarded("外す", [this] { removeSelected(); }));
    connect(newButton, &QPushButton::clicked, this, guarded("新規", [this] { newSection(); }));
    connect(deleteButton, &QPushButton::clicked, this, guarded("削除", [this] { deleteSection(); }));
    // editingFinished comes with Enter and when the field loses the focus, so a new name is taken
    // without a button of its own.
    connect(name_, &QLineEdit::editingFinished, this,
            guarded("断面名の変更", [this] { renameSection(name_->text()); }));
    // activated comes from the user's choice and not from setCurrentIndex(), so refilling the box
    // selects nothing. The item's data is the slot in Sections, which can differ from the row:
    // with slots 0 and 2 in use, row 1 stands for slot 2.
    connect(sections_, &QComboBox::activated, this, [this](int row) {
        Guarded(this, QStringLiteral("断面の選択"), [&] { chooseSection(sections_->itemData(row).toInt()); });
    });
    connect(dxf, &QPushButton::clicked, this, guarded("DXF出力", [this] {
        const std::optional<NamedSection> current = CurrentSectionOf(st_.project());
        const QString suggested = qs(current ? current->Name : std::string("断面")) + QStringLiteral(".dxf");
        // Nothing is written when the chooser returns no path.
        if (const auto path = chooser_.saveFile(this, QStringLiteral("DXFファイル (*.dxf)|*.dxf|"), suggested))
            writeDxf(*path);
    }));
    connect(close, &QPushButton::clicked, this, &QWidget::close);

    watcher_ = new DocumentWatcher(st_.doc, DocumentWatcher::Delivery::OncePerTurn, this);
    connect(watcher_, &DocumentWatcher::changed, this, [this](unsigned aspects) {
        if (aspects & kSectionWindowAspects) refresh(aspects);
    });
    // The first filling comes last, since refresh() uses the widgets made above; kAspectAll makes
    // it read sources_ too.
    refresh(kAspectAll);
}

SectionWindow::~SectionWindow() = default;

void SectionWindow::refresh(unsigned aspects) {
    const NchiProject& p = st_.project();
    // A change of the sections alone reuses the sources already read.
    if (aspects & (kAspectBorings | kAspectStrata | kAspectData)) sources_ = SectionSources(p);
    const std::optional<NamedSection> current = CurrentSectionOf(p);
    const std::vector<std::string> chosen = current ? current->Borings : std::vector<std::string>{};

    // the plan
    std::vector<std::optional<LatLon>> positions;
    // A source without a position still adds an entry, so that index i means the same boring in
    // sources_, in the plan and in clicked(i).
    for (const SectionSource& s : sources_) positions.push_back(s.Position);
    const std::vector<std::optional<PlanPoint>> at = PlanPositions(positions);
    std::vector<SectionPlan::Boring> borings;
    for (size_t i = 0; i < sources_.size(); ++i) {
        // Places count from 1, as 0 means not in the section. With the section B-2, B-1 the boring
        // B-1 is found at offset 1 and gets place 2.
        const auto place = std::find(chosen.begin(), chosen.end(), sources_[i].Name);
        borings.push_back(SectionPlan::Boring{at[i], qs(sources_[i].Name),
                                              place == chosen.end() ? 0 : static_cast<int>(place - chosen.begin()) + 1,
                                              sources_[i].Problem.empty()});
    }
    plan_->setBorings(std::move(borings));

    // the list
    updating_ = true;
    // clear() loses the selection, so the row number is kept and set again if the new list is long
    // enough. updating_ is set meanwhile and makes chooseSection() return without an edit.
    const int row = list_->currentRow();
    list_->clear();
    // The names come from the section and not from the sources, so one without a source is still
    // listed and can be taken out.
    for (const std::string& name : chosen) list_->addItem(qs(name));
    if (row >= 0 && row < list_->count()) list_->setCurrentRow(row);
    showSections();
    updating_ = false;

    // the page
    const ProjectSection section = MakeProjectSection(p, sources_);
    preview_->setSection(section, p, st_.settings());
    QString status;
    if (!section.Drawn) {
        status = qs(section.Problem);
    } else {
        // A second output object, made just to ask which scales were chosen for the status line.
        const SectionScales sc = SectionOutput(section, st_.settings()).scales();
        status = QStringLiteral("延長 %1 m、%2 本。縮尺 水平 1:%3、鉛直 1:%4。")
                     .arg(qs(formatNumber(section.Drawn->Length, "0.00")))
                     .arg(section.Drawn->Borings.size())
                     .arg(qs(formatNumber(sc.Horizontal, "0")))
                     .arg(qs(formatNumber(sc.Vertical, "0")));
    }
    // Covers the borings of the whole project, not just the section's, so the user sees why a grey
    // point cannot be picked.
    std::vector<QString> unusable;
    for (const SectionSource& s : sources_)
        if (!s.Problem.empty()) unusable.push_back(qs(s.Name) + QStringLiteral("（") + qs(s.Problem) + QStringLiteral("）"));
    if (!unusable.empty()) {
        QString list;
        for (const QString& u : unusable) list += (list.isEmpty() ? QString() : QStringLiteral("、")) + u;
        status += QStringLiteral("\n断面に使えないボーリング: ") + list;
    }
    status_->setText(status);
}

// Free slots get no row, which is why the slot number goes along as the item's data. shown stays
// -1 when the current slot is free, and the box then shows no choice.
void SectionWindow::showSections() {
    const NchiProject& p = st_.project();
    sections_->clear();
    int shown = -1;
    for (int i = 0; i < kSectionCount; ++i) {
        const std::vector<std::string>& s = p.Sections[static_cast<size_t>(i)];
        if (s.empty()) continue;
        sections_->addItem(qs(s.front()), i);
        if (i == p.CurrentSection) shown = sections_->count() - 1;
    }
    sections_->setCurrentIndex(shown);
    const std::optional<NamedSection> current = CurrentSectionOf(p);
    // While the field has the focus its text is left alone, so that a refresh does not wipe out a
    // name half typed.
    if (!name_->hasFocus()) name_->setText(current ? qs(current->Name) : QString());
    name_->setEnabled(current.has_value());
}

// fn sees the borings without the section's name and may change them freely: of {断面1, B-1, B-2} it
// gets {B-1, B-2}, and if it takes out B-1 the slot becomes {断面1, B-2}.
template <class F>
void SectionWindow::editBorings(const char* stepName, F&& fn) {
    st_.doc.edit(stepName, [&](NchiProject& p, AppSettings&) {
        if (!CurrentSectionOf(p)) {
            // the first boring picked makes a section
            std::vector<std::string> borings;
            fn(borings);
            // An empty result makes no section, so taking something out where there is none leaves
            // the project as it was.
            if (!borings.empty()) PutSection(p, borings, freeSectionName(p));
            return;
        }
        // The clamp keeps the index inside the slots. The lines below need the name at the front,
        // which rests on CurrentSectionOf() having found a section.
        std::vector<std::string>& s = p.Sections[static_cast<size_t>(std::clamp(p.CurrentSection, 0, kSectionCount - 1))];
        std::vector<std::string> borings(s.begin() + 1, s.end());
        fn(borings);
        s.resize(1);
        s.insert(s.end(), borings.begin(), borings.end());
    });
}

void SectionWindow::toggleBoring(size_t i) {
    if (i >= sources_.size()) return;
    const SectionSource& source = sources_[i];
    // Copied, because an edit can lead to a refresh that replaces sources_ and with it the string
    // referred to.
    const std::string name = source.Name;
    const std::optional<NamedSection> current = CurrentSectionOf(st_.project());
    const bool in = current && std::find(current->Borings.begin(), current->Borings.end(), name) != current->Borings.end();
    // Just adding is refused. A boring that became unusable while in the section can still be
    // taken out.
    if (!in && !source.Problem.empty()) {
        chooser_.message(this, QMessageBox::Information, windowTitle(),
                         qs(name) + QStringLiteral(" は断面に使えません: ") + qs(source.Problem), QMessageBox::Ok);
        return;
    }
    editBorings(in ? "断面からボーリングを外す" : "断面にボーリングを追加", [&](std::vector<std::string>& borings) {
        const auto at = std::find(borings.begin(), borings.end(), name);
        if (at != borings.end())
            borings.erase(at);
        else
            borings.push_back(name);
    });
}

// by is -1 for up and 1 for down. At either end of the list the method returns before the edit, so
// no empty step lands on the undo stack.
void SectionWindow::moveSelected(int by) {
    const int row = list_->currentRow();
    if (row < 0) return;
    const int to = row + by;
    if (to < 0 || to >= list_->count()) return;
    editBorings("断面のボーリングの順序", [&](std::vector<std::string>& borings) {
        // The rows come from the list widget, which may lag behind the project, so they are
        // checked against the stored borings once more.
        if (row < static_cast<int>(borings.size()) && to < static_cast<int>(borings.size()))
            std::swap(borings[static_cast<size_t>(row)], borings[static_cast<size_t>(to)]);
    });
    // The selection follows the boring moved, so pressing the button again moves the same one on.
    list_->setCurrentRow(to);
}

// refresh() later restores the row number, which then holds the boring that followed the one
// removed.
void SectionWindow::removeSelected() {
    const int row = list_->currentRow();
    if (row < 0) return;
    editBorings("断面からボーリングを外す", [&](std::vector<std::string>& borings) {
        if (row < static_cast<int>(borings.size())) borings.erase(borings.begin() + row);
    });
}

void SectionWindow::newSection() {
    st_.doc.edit("断面の新規作成", [&](NchiProject& p, AppSettings&) {
        for (int i = 0; i < kSectionCount; ++i) {
            std::vector<std::string>& s = p.Sections[static_cast<size_t>(i)];
            if (!s.empty()) continue;
            // A section may consist of its name alone; borings come later through editBorings().
            s = {freeSectionName(p)};
            p.CurrentSection = i;
            return;
        }
        // Reached when no slot is free; the function has changed nothing in the project by then.
        throw std::runtime_error("断面は " + std::to_string(kSectionCount) + " までです");
    });
}

void SectionWindow::renameSection(const QString& name) {
    const std::string text = ss(name.trimmed());
    // A blank name is not stored. showSections() puts the old one back, unless the field still has
    // the focus.
    if (text.empty() || !CurrentSectionOf(st_.project())) {
        showSections();
        return;
    }
    st_.doc.edit("断面名の変更", [&](NchiProject& p, AppSettings&) {
        p.Sections[static_cast<size_t>(std::clamp(p.CurrentSection, 0, kSectionCount - 1))].front() = text;
    });
}

void SectionWindow::deleteSection() {
    if (!CurrentSectionOf(st_.project())) return;
    st_.doc.edit("断面の削除", [&](NchiProject& p, AppSettings&) {
        const int i = std::clamp(p.CurrentSection, 0, kSectionCount - 1);
        p.Sections[static_cast<size_t>(i)].clear();
        // the next section kept becomes the current one (else the one before)
        for (int k = 0; k < kSectionCount; ++k) {
            // The search starts at the slot just emptied, passes it and wraps round past the last
            // one. With slots 0, 2 and 4 in use, deleting 2 makes 4 current, and deleting 4 makes
            // 0 current.
            const int j = (i + k) % kSectionCount;
            if (!p.Sections[static_cast<size_t>(j)].empty()) {
                p.CurrentSection = j;
                return;
            }
        }
        // No section is left; 0 keeps the index within the slots.
        p.CurrentSection = 0;
    });
}

// place is the slot in Sections, not the row of the combo box.
void SectionWindow::chooseSection(int place) {
    if (updating_ || place < 0 || place >= kSectionCount) return;
    st_.doc.set(FieldId::CurrentSection, 0, place);
}

// Works from the sources_ of the last refresh, as the preview does. Both ways to fail, no drawable
// section and an error on writing, show a message and return false.
bool SectionWindow::writeDxf(const QString& path) {
    const ProjectSection section = MakeProjectSection(st_.project(), sources_);
    if (!section.Drawn) {
        chooser_.message(this, QMessageBox::Warning, windowTitle(),
                         QStringLiteral("DXFファイルを書き出せません。\n") + qs(section.Problem), QMessageBox::Ok);
        return false;
    }
    const Status st = WriteSectionDxf(ss(path), *section.Drawn, st_.project(), section.Name);
    if (!st) {
        chooser_.message(this, QMessageBox::Warning, windowTitle(),
                         QStringLiteral("DXFファイルを書き出せません。\n") + path + QStringLiteral("\n") +
                             qs(st.error.description),
                         QMessageBox::Ok);
        return false;
    }
    return true;
}

}  // namespace nchi

// The window "断面図の作成": the plan of the project's borings, on which the
// engineer picks the borings of a geological section in order (a click on a
// point adds it at the end, a click on a chosen one takes it out), the
// list of the section's borings with 上へ/下へ/外す, the project's named
// sections (new, renamed, deleted, the one drawn chosen) and the section's
// page as it prints, drawn again with every change. Every edit of the
// sections is one step of the document's undo stack. The DXF drawing is
// written from here too.
#pragma once

#include <QPointer>
#include <QWidget>
#include <memory>
#include <optional>
#include <vector>

#include "core/analysis/section_input.h"
#include "render/boring_plan.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace nchi {

struct AppState;
class Chooser;
class DocumentWatcher;
class SectionOutput;

// The plan of the project's borings: each boring with a position a point
// with its name; the section's borings filled and numbered in their order.
class SectionPlan : public QWidget {
    Q_OBJECT
public:
    explicit SectionPlan(QWidget* parent = nullptr);

    struct Boring {
        std::optional<PlanPoint> At;
        QString Name;
        int Place = 0;        // its place in the section (1, 2, ...); 0: not in it
        bool Usable = true;   // has a position and a collar elevation
    };
    void setBorings(std::vector<Boring> borings);
    // Where boring i is drawn; nothing without a position.
    std::optional<QPointF> pointOf(size_t i) const;

    QSize sizeHint() const override { return {360, 320}; }
    QSize minimumSizeHint() const override { return {240, 200}; }

signals:
    void clicked(size_t i);

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;

private:
    std::vector<PlanMark> marks() const;
    void layoutPoints();

    std::vector<Boring> borings_;
    PlanLayout layout_;
};

// The section's page, scaled to the widget.
class SectionPreview : public QWidget {
    Q_OBJECT
public:
    explicit SectionPreview(QWidget* parent = nullptr);
    ~SectionPreview() override;
    void setSection(const ProjectSection& section, const NchiProject& project, const AppSettings& settings);
    QSize sizeHint() const override { return {620, 430}; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    std::unique_ptr<SectionOutput> output_;
    const NchiProject* project_ = nullptr;
    const AppSettings* settings_ = nullptr;
};

class SectionWindow : public QWidget {
    Q_OBJECT
public:
    SectionWindow(AppState& st, Chooser& chooser, QWidget* parent = nullptr);
    ~SectionWindow() override;

    // The steps of the controls (each one step of the undo stack):
    // boring i of sources() added at the end of the current section, or
    // taken out when it is in it (a click on the plan);
    void toggleBoring(size_t i);
    // the boring selected in the list one place up or down, or taken out;
    void moveSelected(int by);
    void removeSelected();
    // a new empty section made current, the current one renamed or deleted,
    // another one made current.
    void newSection();
    void renameSection(const QString& name);
    void deleteSection();
    void chooseSection(int place);
    // Writes the current section as DXF; false (told) when it cannot.
    bool writeDxf(const QString& path);

    const std::vector<SectionSource>& sources() const { return sources_; }
    QListWidget* boringList() const { return list_; }
    QComboBox* sectionBox() const { return sections_; }
    SectionPlan* plan() const { return plan_; }
    SectionPreview* preview() const { return preview_; }
    QLabel* statusLine() const { return status_; }

private:
    void refresh(unsigned aspects);
    void showSections();
    // The current section's borings changed by fn in one step of the undo stack.
    template <class F>
    void editBorings(const char* stepName, F&& fn);

    AppState& st_;
    Chooser& chooser_;
    DocumentWatcher* watcher_ = nullptr;
    std::vector<SectionSource> sources_;
    QComboBox* sections_ = nullptr;
    QLineEdit* name_ = nullptr;
    QListWidget* list_ = nullptr;
    SectionPlan* plan_ = nullptr;
    SectionPreview* preview_ = nullptr;
    QLabel* status_ = nullptr;
    bool updating_ = false;
};

}  // namespace nchi

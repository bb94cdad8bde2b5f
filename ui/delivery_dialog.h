// Taking in a delivered boring folder: the dialog "ボーリングの選択" with
// the list of the delivery's borings and a plan of where they are, and the
// step that writes the chosen borings into the boring table.
#pragma once

#include <QDialog>
#include <QRectF>
#include <QWidget>
#include <optional>
#include <vector>

#include "core/formats/delivery.h"
#include "core/document/delivery_project.h"
#include "render/boring_plan.h"

class QLabel;
class QTableWidget;
class QTableWidgetItem;

namespace nchi {

class Chooser;
class ProjectDocument;

// An angle as degrees, minutes and seconds: 36°03'12.34".
QString DmsText(const DmsAngle& a);

// The plan of the borings: each boring with a position a point labelled with
// its name, filled when checked, hollow when not, grey when it cannot be
// taken; a scale bar in metres and a north arrow. Points so close that their
// labels would overlap are drawn apart, with a line to their true place.
class DeliveryPlan : public QWidget {
    Q_OBJECT
public:
    DeliveryPlan(const Delivery& d, QWidget* parent = nullptr);

    void setChecked(const std::vector<bool>& checked);
    // Where boring i is drawn, and its label; nothing without a position.
    std::optional<QPointF> pointOf(size_t i) const;
    std::optional<QRectF> labelOf(size_t i) const;
    // The length of the scale bar in metres, and the scale of the plan.
    double scaleMetres() const { return layout_.ScaleMetres; }
    double pixelsPerMetre() const;

    QSize sizeHint() const override { return {420, 420}; }
    QSize minimumSizeHint() const override { return {280, 260}; }

signals:
    // The user clicked boring i.
    void toggled(size_t i);

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;

private:
    void layoutPoints();
    std::vector<PlanMark> marks() const;

    const Delivery& d_;
    std::vector<std::optional<PlanPoint>> metres_;
    std::vector<bool> checked_;
    PlanLayout layout_;  // in millimetres at the plan's 96 dots to the inch
};

class DeliveryDialog : public QDialog {
    Q_OBJECT
public:
    // At most `limit` borings can be checked; the first usable ones are
    // checked at opening.
    explicit DeliveryDialog(const Delivery& d, QWidget* parent = nullptr, size_t limit = kSlotCount);

    // The checked borings in list order (indices into the delivery's borings).
    std::vector<size_t> chosen() const;
    bool isChecked(size_t i) const;
    // Checks or unchecks boring i as a click does: refused (false) for a
    // boring that cannot be taken and beyond the limit.
    bool setChecked(size_t i, bool on);

    QTableWidget* table() const { return table_; }
    DeliveryPlan* plan() const { return plan_; }
    QLabel* statusLine() const { return status_; }
    QLabel* noteLine() const { return note_; }
    // Accepted with "取り込んで断面図を作成": the window of the sections is to
    // open after the borings are taken in.
    bool wantsSection() const { return wantsSection_; }

    enum Column { ColName, ColHeight, ColLength, ColLatitude, ColLongitude, ColVersion, ColLab, ColState, ColCount };

private:
    void itemChanged(QTableWidgetItem* item);
    void showCount(const QString& refusal = {});
    void syncPlan();

    const Delivery& d_;
    size_t limit_;
    QTableWidget* table_ = nullptr;
    DeliveryPlan* plan_ = nullptr;
    QLabel* note_ = nullptr;
    QLabel* status_ = nullptr;
    bool updating_ = false;
    bool wantsSection_ = false;
};

// Writes the chosen borings into the boring table, each exchange file as
// both N-value and stratum file. When the table already names files, asks
// first whether to replace them all or to fill the empty rows. Afterwards
// one message names every boring left out and why. False when cancelled or
// nothing was written.
bool TakeDeliveryBorings(ProjectDocument& doc, Chooser& chooser, QWidget* parent, const Delivery& d,
                         const std::vector<size_t>& chosen, size_t limit = kSlotCount);

}  // namespace nchi

// The window "地層名のまとめ": every layer name of the borings' stratum
// files on the left (borings, tests, the kind read from the name, the soil
// symbol, the stratum taking it), the twenty strata on the right. Names are
// given to a stratum by drag and drop or by the button, taken out again,
// or grouped by the proposal; strata are renamed and moved. The window
// works on a copy of the strata: every step can be undone (Ctrl+Z) until
// OK, which applies the copy to the project in one edit; キャンセル
// changes nothing.
#pragma once

#include <QDialog>
#include <QTableWidget>
#include <array>
#include <map>
#include <string>
#include <vector>

#include "core/analysis/grouping.h"
#include "core/model/project.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QUndoStack;

namespace nchi {

class Chooser;
class ProjectDocument;

// The layer names: selected rows are dragged as their names.
class LayerNameTable : public QTableWidget {
    Q_OBJECT
public:
    using QTableWidget::QTableWidget;
    static constexpr const char* kMime = "application/x-nchi-layer-names";

protected:
    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QList<QTableWidgetItem*>& items) const override;
    // Names are copied to a stratum: a drag never takes their rows away.
    Qt::DropActions supportedDropActions() const override { return Qt::CopyAction; }
};

// The strata: a drop of layer names on a row gives them to that stratum.
class StratumDropTable : public QTableWidget {
    Q_OBJECT
public:
    using QTableWidget::QTableWidget;

signals:
    void namesDropped(int stratum, const QStringList& names);

protected:
    QStringList mimeTypes() const override;
    Qt::DropActions supportedDropActions() const override;
    bool dropMimeData(int row, int column, const QMimeData* data, Qt::DropAction action) override;
};

class GroupingDialog : public QDialog {
    Q_OBJECT
public:
    // Reads the layer names of the document's project (with its statistics
    // for the test counts).
    GroupingDialog(ProjectDocument& doc, QWidget* parent = nullptr);
    ~GroupingDialog() override;

    enum NameColumn { NameCol, SymbolCol, KindCol, BoringsCol, TestsCol, StratumCol, NameColCount };
    enum StratumColumn { NoCol, StratumNameCol, MembersCol, StratumColCount };

    // The strata as the window has them now.
    const std::array<StratumSetting, kSlotCount>& strata() const { return work_.Strata; }
    const std::vector<LayerNameInfo>& names() const { return names_; }

    // The steps of the buttons: the names selected on the left to the
    // stratum selected on the right, out of their strata, the proposal,
    // a stratum one place up or down, a stratum renamed.
    void assignSelected();
    void takeOutSelected();
    void propose();
    void moveStratum(int stratum, int by);
    // The names sorted by a column (a click on its header; again: the
    // other way round); counts start with the largest.
    void sortBy(int column);
    void renameStratum(int stratum, const QString& name);
    // Opens the log of a boring with the first selected layer name, at
    // that layer; again for the same name, the next such boring.
    void openLogOfSelected();
    // Gives layer names to a stratum (as a drop does); an unnamed stratum
    // takes the first name as its own.
    void assign(int stratum, const QStringList& layerNames);

    LayerNameTable* nameTable() const { return names_table_; }
    StratumDropTable* strataTable() const { return strata_table_; }
    QLabel* unclassifiedLine() const { return unclassified_; }
    // Shows only the names no stratum takes.
    QCheckBox* onlyUnclassified() const { return only_unclassified_; }
    QLabel* noteLine() const { return note_; }
    QUndoStack* undoStack() const { return undo_; }

    // Applies the strata to the document (one edit) when they differ; true when applied.
    bool apply();

    void accept() override;

private:
    // One step: the strata before and after it.
    void step(const QString& what, const std::array<StratumSetting, kSlotCount>& after);
    void setStrata(const std::array<StratumSetting, kSlotCount>& strata);
    void showNames();
    void showStrata();
    // The names selected, as indices into names(), in list order.
    std::vector<int> selectedNames() const;
    void sortNames();
    int selectedStratum() const;

    ProjectDocument& doc_;
    NchiProject work_;
    std::vector<LayerNameInfo> names_;
    std::vector<size_t> order_;  // the rows: indices into names_
    int sortColumn_ = -1;        // -1: in order of appearance
    bool sortDescending_ = false;
    LayerNameTable* names_table_ = nullptr;
    StratumDropTable* strata_table_ = nullptr;
    QLabel* unclassified_ = nullptr;
    std::map<std::string, int> logTurn_;  // the boring whose log opened last for a name
    QCheckBox* only_unclassified_ = nullptr;
    QLabel* note_ = nullptr;
    QUndoStack* undo_ = nullptr;
    bool showing_ = false;
};

// After borings were taken in from a delivery: asks whether to group the
// layer names by the proposal. はい: the proposal is applied (one edit) and
// true is returned, the caller then opens the window to check it; いいえ:
// the strata stay as they are. Nothing is asked when the borings offer no
// layer name.
bool OfferGrouping(ProjectDocument& doc, Chooser& chooser, QWidget* parent);

}  // namespace nchi

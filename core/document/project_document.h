// The project document: the one owner of the project, the preferences it is
// used with (NCHISET.INI), the free pitch presets, its path and changed flag,
// the statistics computed from it and the undo stack of the user's edits.
// Every edit goes through it; observers are told which aspects of the
// project changed.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "core/model/app_settings.h"
#include "core/model/field_table.h"
#include "core/model/field_value.h"
#include "core/model/project.h"
#include "core/analysis/statistics.h"
#include "core/document/undo_stack.h"

namespace nchi {

class DocumentObserver {
public:
    virtual ~DocumentObserver() = default;
    // `aspects` changed. Called after the change, once for all the changes
    // of one edit.
    virtual void documentChanged(Aspects aspects) = 0;
};

class ProjectDocument {
public:
    ProjectDocument();
    ~ProjectDocument();
    ProjectDocument(const ProjectDocument&) = delete;
    ProjectDocument& operator=(const ProjectDocument&) = delete;

    const NchiProject& project() const { return project_; }
    const AppSettings& settings() const { return settings_; }
    const PitchPresets& presets() const { return presets_; }

    FieldValue value(FieldId id, int index = 0) const;
    int intValue(FieldId id, int index = 0) const;
    float floatValue(FieldId id, int index = 0) const;
    std::string textValue(FieldId id, int index = 0) const;

    // How a value is set: by the user (a step of the undo stack, named after
    // the field, when IsUndoable says so; marks the project changed when the
    // field says so), or taken back as a control shows it (no step, never
    // marks).
    enum class By { User, Display };
    // Sets a field; a value of another type is converted. Returns false when
    // the value is the same (nothing happens then). The user's settings of
    // one field and index one after another are one step.
    bool set(FieldId id, int index, const FieldValue& v, By by = By::User);

    // An edit of the program's (New, Open, start-up, remembered options):
    // `edit` changes project and settings, then observers are told
    // `aspects`; with `marksChanged` the project counts as changed. No step:
    // a step taken back later keeps it. A file read or written in `fn`
    // (ProjectDirty set to 0) makes the state now the saved one.
    template <class F>
    void edit(Aspects aspects, F&& fn, bool marksChanged = false) {
        Batch batch(*this);
        const int dirty = project_.ProjectDirty;
        try {
            fn(project_, settings_);
        } catch (...) {
            // whatever it changed before it failed is shown, not hidden
            touched(aspects);
            throw;
        }
        touched(aspects);
        if (project_.ProjectDirty != dirty) flagSetByProgram();
        if (marksChanged) markChanged();
    }
    // An edit of the user's larger than one field (the grouping window's OK):
    // one step of the undo stack named `stepName` ("地層名のまとめ"). Observers
    // are told the aspects of the fields it changed; it marks the project
    // changed when one of them does. False when it changed nothing. When
    // `fn` throws, the project and settings are put back as they were and
    // the exception goes on to the caller.
    template <class F>
    bool edit(const std::string& stepName, F&& fn) {
        const NchiProject p0 = project_;
        const AppSettings s0 = settings_;
        try {
            fn(project_, settings_);
        } catch (...) {
            // a step that fails half-way is not done at all
            project_ = p0;
            settings_ = s0;
            throw;
        }
        return record(stepName, p0, s0);
    }
    // The free pitch presets: a list the program keeps of the pitches used,
    // no step.
    template <class F>
    void editPresets(F&& fn) {
        Batch batch(*this);
        fn(presets_);
        touched(kAspectPresets);
    }

    bool isChanged() const { return project_.ProjectDirty != 0; }
    // The project differs from any saved state of the undo stack, or is as
    // saved (also after New and Open, with clearSteps).
    void markChanged();
    void markSaved();

    // The undo stack: undo and redo put back the fields of a step and tell
    // observers their aspects; the project is unchanged again when they
    // come back to the saved state. False when there was no step.
    bool undo();
    bool redo();
    bool canUndo() const { return undo_.canUndo(); }
    bool canRedo() const { return undo_.canRedo(); }
    // The names of the steps undo and redo would take ("地層名の変更");
    // empty when none.
    std::string undoName() const { return undo_.undoName(); }
    std::string redoName() const { return undo_.redoName(); }
    // Forgets every step (New, Open): the state now is the saved one when
    // the project is unchanged. Observers are told kAspectFile.
    void clearSteps();

    // The one writer of the preferences: NCHISET.INI in the program's folder
    // (ProgramDir) with the settings and the project fields kept there.
    Status writeSettings() const;

    // The statistics of the project as it is now: computed on first use and
    // kept until the borings or strata change or the data files are said to
    // have changed.
    const StatisticsResult& statistics();
    bool hasStatistics() const { return stats_ != nullptr; }
    // Counts the changes that make the statistics stale: a run made
    // elsewhere (on a worker thread, from a copy of the project) is taken
    // with adoptStatistics only when the count is still the one it started
    // at. False when it was not taken.
    std::uint64_t statisticsRevision() const { return statsRevision_; }
    bool adoptStatistics(StatisticsResult result, std::uint64_t revision);
    // The files named may have been written (an editor saved, the user asked
    // for a fresh picture): the next statistics are read afresh.
    void dataFilesChanged();

    // Expires when the document is destroyed (an observer that may outlive
    // it asks before leaving).
    std::weak_ptr<const int> lifetime() const { return lifetime_; }
    void addObserver(DocumentObserver* o);
    void removeObserver(DocumentObserver* o);

    // Groups edits: observers are told once, when the outermost batch ends.
    class Batch {
    public:
        explicit Batch(ProjectDocument& d) : d_(d) { ++d_.batchDepth_; }
        ~Batch() { d_.endBatch(); }
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

    private:
        ProjectDocument& d_;
    };

private:
    void touched(Aspects aspects);
    void endBatch();
    // the changed flag as the undo stack says, after a step
    void followStack();
    // an edit of the program's set the changed flag (a file was read or
    // written, or the flag was set)
    void flagSetByProgram();
    bool record(const std::string& stepName, const NchiProject& p0, const AppSettings& s0);
    void apply(const UndoStep& step, bool forward);

    NchiProject project_;
    AppSettings settings_;
    PitchPresets presets_;
    UndoStack undo_;
    std::unique_ptr<StatisticsResult> stats_;
    std::uint64_t statsRevision_ = 0;
    std::shared_ptr<const int> lifetime_ = std::make_shared<const int>(0);
    std::vector<DocumentObserver*> observers_;
    int batchDepth_ = 0;
    Aspects pending_ = 0;
    bool notifying_ = false;
};

}  // namespace nchi

// The project document: the one owner of the project, the preferences it is
// used with (NCHISET.INI), the free pitch presets, its path and changed flag,
// and the statistics computed from it. Every edit goes through it; observers
// are told which aspects of the project changed.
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

    // How a value is set: by the user (marks the project changed when the
    // field says so), or taken back as a control shows it (never marks).
    enum class By { User, Display };
    // Sets a field; a value of another type is converted. Returns false when
    // the value is the same (nothing happens then).
    bool set(FieldId id, int index, const FieldValue& v, By by = By::User);

    // Any other edit: `edit` changes project and settings, then observers
    // are told `aspects`; with `marksChanged` the project counts as changed.
    template <class F>
    void edit(Aspects aspects, F&& fn, bool marksChanged = false) {
        Batch batch(*this);
        fn(project_, settings_);
        touched(aspects);
        if (marksChanged) markChanged();
    }
    template <class F>
    void editPresets(F&& fn) {
        Batch batch(*this);
        fn(presets_);
        touched(kAspectPresets);
    }

    bool isChanged() const { return project_.ProjectDirty != 0; }
    void markChanged();
    void markSaved();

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

    NchiProject project_;
    AppSettings settings_;
    PitchPresets presets_;
    std::unique_ptr<StatisticsResult> stats_;
    std::uint64_t statsRevision_ = 0;
    std::shared_ptr<const int> lifetime_ = std::make_shared<const int>(0);
    std::vector<DocumentObserver*> observers_;
    int batchDepth_ = 0;
    Aspects pending_ = 0;
    bool notifying_ = false;
};

}  // namespace nchi

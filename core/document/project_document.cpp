#include "core/document/project_document.h"

#include <algorithm>

#include "core/analysis/grouping.h"

namespace nchi {

ProjectDocument::ProjectDocument() : presets_(DefaultPitchPresets()) {}
ProjectDocument::~ProjectDocument() = default;

FieldValue ProjectDocument::value(FieldId id, int index) const {
    const FieldInfo& info = FieldInfoOf(id);
    return ValueOf(info, project_, settings_, std::clamp(index, 0, IndexCount(info) - 1));
}

int ProjectDocument::intValue(FieldId id, int index) const { return IntOf(value(id, index)); }
float ProjectDocument::floatValue(FieldId id, int index) const { return SingleOf(value(id, index)); }
std::string ProjectDocument::textValue(FieldId id, int index) const { return TextOf(value(id, index)); }

bool ProjectDocument::set(FieldId id, int index, const FieldValue& v, By by) {
    const FieldInfo& info = FieldInfoOf(id);
    if (index < 0 || index >= IndexCount(info)) return false;
    const FieldRef ref = info.ref(project_, settings_, index);
    const FieldValue x = ConvertValue(v, info.type, info.limits);
    // a NaN read from a file equals nothing: the first number set replaces it
    if (ValueAt(ref) == x) return false;
    const bool namesAStratum = id == FieldId::StratumName && by == By::User && project_.Strata[index].Name.empty();
    Assign(ref, x);
    // a stratum the user names that still has the default grey takes a
    // palette colour no other named stratum has
    if (namesAStratum) GivePaletteColour(project_, static_cast<size_t>(index));
    Batch batch(*this);
    touched(info.aspect);
    if (by == By::User && info.marksChanged) markChanged();
    return true;
}

void ProjectDocument::markChanged() {
    if (project_.ProjectDirty == 1) return;
    project_.ProjectDirty = 1;
    touched(kAspectFile);
    if (batchDepth_ == 0) endBatch();
}

void ProjectDocument::markSaved() {
    if (project_.ProjectDirty == 0) return;
    project_.ProjectDirty = 0;
    touched(kAspectFile);
    if (batchDepth_ == 0) endBatch();
}

const StatisticsResult& ProjectDocument::statistics() {
    if (!stats_) stats_ = std::make_unique<StatisticsResult>(RunStatistics(project_, settings_.MaxData));
    return *stats_;
}

bool ProjectDocument::adoptStatistics(StatisticsResult result, std::uint64_t revision) {
    if (revision != statsRevision_) return false;
    // computed here meanwhile from the same project: those stay, as windows
    // may hold them
    if (!stats_) stats_ = std::make_unique<StatisticsResult>(std::move(result));
    return true;
}

Status ProjectDocument::writeSettings() const {
    return WriteAppSettings(project_.ProgramDir + kSettingsFileName, settings_, project_);
}

void ProjectDocument::dataFilesChanged() {
    Batch batch(*this);
    touched(kAspectData);
}

void ProjectDocument::addObserver(DocumentObserver* o) {
    if (std::find(observers_.begin(), observers_.end(), o) == observers_.end()) observers_.push_back(o);
}

void ProjectDocument::removeObserver(DocumentObserver* o) {
    observers_.erase(std::remove(observers_.begin(), observers_.end(), o), observers_.end());
}

void ProjectDocument::touched(Aspects aspects) {
    // a stratum's settings, the borings named or their files: the figures
    // are drawn from a new statistics run
    if (aspects & kStatisticsAspects) {
        stats_.reset();
        ++statsRevision_;
    }
    pending_ |= aspects;
}

void ProjectDocument::endBatch() {
    if (batchDepth_ > 0) --batchDepth_;
    if (batchDepth_ > 0 || notifying_) return;
    // observers may edit in turn; their changes are told in a further round
    notifying_ = true;
    for (int round = 0; pending_ != 0 && round < 8; ++round) {
        const Aspects now = pending_;
        pending_ = 0;
        const std::vector<DocumentObserver*> observers = observers_;
        for (DocumentObserver* o : observers)
            if (std::find(observers_.begin(), observers_.end(), o) != observers_.end()) o->documentChanged(now);
    }
    pending_ = 0;
    notifying_ = false;
}

}  // namespace nchi

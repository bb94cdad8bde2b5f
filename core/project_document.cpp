/*
 * Keeps a project and the program settings behind one table of fields, so that reading, editing
 * and change notices work the same way for each listed field. An edit finds its row, converts the
 * value to the field's type and, if that alters anything, collects the row's aspects in pending_.
 * Closing the outermost batch hands those aspects to the observers. Aspects that bear on the
 * statistics also drop the cached result and raise a revision number, by which a result computed
 * from older data is refused.
 */
#include "core/project_document.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "core/list_columns.h"
#include "core/text.h"

namespace nchi {

namespace {

constexpr Aspects kFig = kAspectFigure;
constexpr Aspects kHf = kAspectHeaderFooter;
constexpr Aspects kOut = kAspectOutput;

BoringSlot& slot(NchiProject& p, int i) { return p.Borings[static_cast<size_t>(i)]; }
StratumSetting& stratum(NchiProject& p, int i) { return p.Strata[static_cast<size_t>(i)]; }

// The clamp keeps the address inside the array whatever number is passed, so 9 gives the flag of
// column 5.
int* columnFlag(AppSettings& s, int i) {
    return &s.ListColumns[static_cast<size_t>(std::clamp(i, 0, static_cast<int>(s.ListColumns.size()) - 1))];
}

// One row a field: id, name, where it is kept, whether an edit marks the
// project changed, what it touches, how many of it there are, where it lives.
#define NCHI_P(member) [](NchiProject& p, AppSettings&, int) -> FieldRef { return &p.member; }
// The type of the member's address selects the FieldRef alternative (int, float or string
// pointer), and with it the branch that value and set take. The lambdas capture nothing and share
// one signature, so one column of the table can hold them all.
#define NCHI_S(member) [](NchiProject&, AppSettings& s, int) -> FieldRef { return &s.member; }
#define NCHI_B(member) [](NchiProject& p, AppSettings&, int i) -> FieldRef { return &slot(p, i).member; }
#define NCHI_T(member) [](NchiProject& p, AppSettings&, int i) -> FieldRef { return &stratum(p, i).member; }

// The store and the accessor of a row are independent: HeaderVtune is kept with the settings, yet
// its value lives in the project. A row whose fourth entry is false, such as BarColor, still
// notifies observers but leaves the project's changed mark alone. Rows are found by id, so their
// order does not matter to the lookup.
const std::vector<FieldInfo> kFields = {
    {FieldId::FigName, "FigName", Store::Project, true, kFig, Range::Single, NCHI_P(FigName)},
    {FieldId::FigNamePos, "FigNamePos", Store::Project, true, kFig, Range::Single, NCHI_P(FigNamePos)},
    {FieldId::DrawDir, "DrawDir", Store::Project, true, kFig, Range::Single, NCHI_P(DrawDir)},
    {FieldId::HistPitchV, "HistPitch(0)", Store::Project, true, kFig, Range::Single, NCHI_P(HistPitch[0])},
    {FieldId::HistPitchH, "HistPitch(1)", Store::Project, true, kFig, Range::Single, NCHI_P(HistPitch[1])},
    {FieldId::MarginLeft, "PageMargin(0)", Store::Project, true, kFig, Range::Single, NCHI_P(PageMargin[0])},
    {FieldId::MarginTop, "PageMargin(1)", Store::Project, true, kFig, Range::Single, NCHI_P(PageMargin[1])},
    {FieldId::ReduceMode, "ReduceMode", Store::Settings, false, kFig, Range::Single, NCHI_S(ReduceMode)},
    {FieldId::YAxisMode, "YAxisMode", Store::Project, false, kFig, Range::Single, NCHI_P(YAxisMode)},
    {FieldId::StDevMode, "StDevMode", Store::Both, false, kFig | kOut, Range::Single, NCHI_P(StDevMode)},
    {FieldId::TypicalN, "TypicalN", Store::Project, false, kFig | kOut, Range::Single, NCHI_P(TypicalN)},
    {FieldId::HeaderText, "HeaderText", Store::Project, true, kHf, Range::Single, NCHI_P(HeaderText)},
    {FieldId::FooterText, "FooterText", Store::Project, true, kHf, Range::Single, NCHI_P(FooterText)},
    {FieldId::HeaderPos, "HeaderPos", Store::Both, true, kHf, Range::Single, NCHI_P(HeaderPos)},
    {FieldId::FooterPos, "FooterPos", Store::Both, true, kHf, Range::Single, NCHI_P(FooterPos)},
    {FieldId::HeaderFont, "HeaderFont", Store::Both, true, kHf, Range::Single, NCHI_P(HeaderFont)},
    {FieldId::FooterFont, "FooterFont", Store::Both, true, kHf, Range::Single, NCHI_P(FooterFont)},
    {FieldId::HeaderSize, "HeaderSize", Store::Both, true, kHf, Range::Single, NCHI_P(HeaderSize)},
    {FieldId::FooterSize, "FooterSize", Store::Both, true, kHf, Range::Single, NCHI_P(FooterSize)},
    {FieldId::HeaderVtune, "HeaderVtune", Store::Settings, true, kHf, Range::Single, NCHI_P(HeaderVtune)},
    {FieldId::FooterVtune, "FooterVtune", Store::Settings, true, kHf, Range::Single, NCHI_P(FooterVtune)},
    {FieldId::FigDcml, "FigDcml", Store::Settings, false, kFig | kOut, Range::Single, NCHI_S(FigDcml)},
    {FieldId::TabDcml, "TabDcml", Store::Settings, false, kOut, Range::Single, NCHI_S(TabDcml)},
    {FieldId::ExpMaxMin, "ExpMaxMin", Store::Settings, false, kOut, Range::Single, NCHI_S(ExpMaxMin)},
    {FieldId::ExpVcoef, "ExpVcoef", Store::Settings, false, kOut, Range::Single, NCHI_S(ExpVcoef)},
    {FieldId::ExpSummary, "ExpSummary", Store::Settings, false, kOut, Range::Single, NCHI_S(ExpSummary)},
    {FieldId::ListTitle, "TxtFileHL", Store::Settings, false, kOut, Range::Single, NCHI_S(TxtFileHL)},
    {FieldId::ListSortType, "TFSortType", Store::Settings, false, kOut, Range::Single, NCHI_S(TFSortType)},
    {FieldId::ListStyle, "TFStyle", Store::Settings, false, kOut, Range::Single, NCHI_S(TFStyle)},
    {FieldId::ListNType, "TFNType", Store::Settings, false, kOut, Range::Single, NCHI_S(TFNType)},
    {FieldId::ListColumnOn, "ListColumns", Store::Settings, false, kOut, Range::PerColumn,
     [](NchiProject&, AppSettings& s, int i) -> FieldRef { return columnFlag(s, i); }},
    {FieldId::Printer, "ApliPrinter", Store::Settings, false, kAspectPrinter, Range::Single, NCHI_S(ApliPrinter)},
    {FieldId::PaperSize, "ApliPSize", Store::Settings, false, kAspectPrinter, Range::Single, NCHI_S(ApliPSize)},
    {FieldId::PaperBin, "ApliPBin", Store::Settings, false, kAspectPrinter, Range::Single, NCHI_S(ApliPBin)},
    {FieldId::Orientation, "ApliPOrient", Store::Settings, false, kAspectPrinter, Range::Single,
     NCHI_S(ApliPOrient)},
    {FieldId::Copies, "PrintCopies", Store::None, false, kAspectPrinter, Range::Single, NCHI_S(PrintCopies)},
    {FieldId::BoringPage, "BoringPage", Store::None, false, kAspectView, Range::Single, NCHI_P(BoringPage)},
    {FieldId::StratumPage, "StratumPage", Store::None, false, kAspectView, Range::Single, NCHI_P(StratumPage)},
    {FieldId::CurBoringRow, "CurBoringRow", Store::None, false, kAspectView, Range::Single, NCHI_P(CurBoringRow)},
    {FieldId::CurStratumRow, "CurStratumRow", Store::None, false, kAspectView, Range::Single,
     NCHI_P(CurStratumRow)},
    {FieldId::BoringNFile, "NFile", Store::Project, true, kAspectBorings, Range::PerBoring, NCHI_B(NFile)},
    {FieldId::BoringClmFile, "ClmFile", Store::Project, true, kAspectBorings, Range::PerBoring, NCHI_B(ClmFile)},
    {FieldId::StratumName, "Name", Store::Project, true, kAspectStrata, Range::PerStratum, NCHI_T(Name)},
    {FieldId::PitchMode, "PitchMode", Store::Project, true, kAspectStrata, Range::PerStratum, NCHI_T(PitchMode)},
    {FieldId::ClassWidth, "ClassWidth", Store::Project, true, kAspectStrata, Range::PerStratum,
     NCHI_T(ClassWidth)},
    {FieldId::ClassMax, "ClassMax", Store::Project, true, kAspectStrata, Range::PerStratum, NCHI_T(ClassMax)},
    {FieldId::BarWidthMode, "BarWidthMode", Store::Project, true, kAspectStrata, Range::PerStratum,
     NCHI_T(BarWidthMode)},
    {FieldId::FreePitch, "FreePitch", Store::Project, true, kAspectStrata, Range::PerStratum, NCHI_T(FreePitch)},
    {FieldId::NMaxConv, "NMaxConv", Store::Project, true, kAspectStrata, Range::PerStratum, NCHI_T(NMaxConv)},
    {FieldId::IgnoreZeroPen, "IgnoreZeroPen", Store::Project, true, kAspectStrata, Range::PerStratum,
     NCHI_T(IgnoreZeroPen)},
    {FieldId::BarColor, "BarColor", Store::Project, false, kAspectStrata, Range::PerStratum, NCHI_T(BarColor)},
    {FieldId::RelDensityScale, "RelDensityScale", Store::Project, false, kAspectStrata, Range::PerStratum,
     NCHI_T(RelDensityScale)},
    {FieldId::ConsistencyScale, "ConsistencyScale", Store::Project, false, kAspectStrata, Range::PerStratum,
     NCHI_T(ConsistencyScale)},
    {FieldId::DepthUnnamed, "Unnamed", Store::Settings, false, kFig, Range::Single,
     NCHI_S(DepthFigure.Unnamed)},
    {FieldId::DepthElevation, "Elevation", Store::Settings, false, kFig, Range::Single,
     NCHI_S(DepthFigure.Elevation)},
    {FieldId::DepthMean, "Mean", Store::Settings, false, kFig, Range::Single, NCHI_S(DepthFigure.Mean)},
    {FieldId::DepthHalf, "Half", Store::Settings, false, kFig, Range::Single, NCHI_S(DepthFigure.Half)},
    {FieldId::DepthFit, "Fit", Store::Settings, false, kFig, Range::Single, NCHI_S(DepthFigure.Fit)},
    {FieldId::DesignN, "DesignN", Store::Settings, false, kOut, Range::Single, NCHI_S(GroundConstants.DesignN)},
};

#undef NCHI_P
#undef NCHI_S
#undef NCHI_B
#undef NCHI_T

// Text is read by its leading number, then rounded like a float. The limits passed for rounding
// both fit a 32-bit int, so a result within them survives the cast.
int toInt(const FieldValue& v) {
    if (const int* i = std::get_if<int>(&v)) return *i;
    if (const float* f = std::get_if<float>(&v)) return static_cast<int>(roundToInt(*f, -2147483647L, 2147483647L));
    return static_cast<int>(roundToInt(leadingNumber(std::get<std::string>(v)), -2147483647L, 2147483647L));
}

// Text whose number toSingle cannot give as a float counts as 0. An int beyond 16777216 may lose
// its last digits, as a float holds 24 significant bits.
float toFloat(const FieldValue& v) {
    if (const float* f = std::get_if<float>(&v)) return *f;
    if (const int* i = std::get_if<int>(&v)) return static_cast<float>(*i);
    return toSingle(leadingNumber(std::get<std::string>(v))).value_or(0.0f);
}

std::string toText(const FieldValue& v) {
    if (const std::string* s = std::get_if<std::string>(&v)) return *s;
    if (const int* i = std::get_if<int>(&v)) return std::to_string(*i);
    return numberText(std::get<float>(v));
}

}  // namespace

const std::vector<FieldInfo>& FieldTable() { return kFields; }

const FieldInfo& FieldInfoOf(FieldId id) {
    for (const FieldInfo& f : kFields)
        if (f.id == id) return f;
    // Reached only when an id was added without its row, which is a programming error and cannot
    // come from a user's data.
    throw std::logic_error("field without a row in the field table");
}

// Gives the number of valid indexes, 0 up to the count less one: 20 for borings and strata, 6 for
// list columns. A Single field has index 0 alone.
int IndexCount(const FieldInfo& info) {
    switch (info.range) {
    case Range::Single: return 1;
    case Range::PerBoring:
    case Range::PerStratum: return kSlotCount;
    case Range::PerColumn: return kListColumnCount;
    }
    return 1;
}

ProjectDocument::ProjectDocument() : presets_(DefaultPitchPresets()) {}
ProjectDocument::~ProjectDocument() = default;

FieldValue ProjectDocument::value(FieldId id, int index) const {
    const FieldInfo& info = FieldInfoOf(id);
    // Reading is lenient where set is strict: index 25 of a boring field reads slot 19, but set
    // refuses it.
    index = std::clamp(index, 0, IndexCount(info) - 1);
    // the accessors take mutable references; reading changes nothing
    auto& self = const_cast<ProjectDocument&>(*this);
    const FieldRef ref = info.ref(self.project_, self.settings_, index);
    // get_if yields a pointer to the stored pointer, hence the double dereference to reach the
    // field.
    if (auto* const* i = std::get_if<int*>(&ref)) return **i;
    if (auto* const* f = std::get_if<float*>(&ref)) return **f;
    return **std::get_if<std::string*>(&ref);
}

int ProjectDocument::intValue(FieldId id, int index) const { return toInt(value(id, index)); }
float ProjectDocument::floatValue(FieldId id, int index) const { return toFloat(value(id, index)); }
std::string ProjectDocument::textValue(FieldId id, int index) const { return toText(value(id, index)); }

// Returns true only when the field took a different value. An index out of range and an equal
// value both give false, and neither notifies anyone. The comparison follows the conversion, so
// setting the text "5" on a ClassWidth of 5 changes nothing.
bool ProjectDocument::set(FieldId id, int index, const FieldValue& v, By by) {
    const FieldInfo& info = FieldInfoOf(id);
    if (index < 0 || index >= IndexCount(info)) return false;
    const FieldRef ref = info.ref(project_, settings_, index);
    bool changed = false;
    if (auto* const* i = std::get_if<int*>(&ref)) {
        const int n = toInt(v);
        changed = **i != n;
        **i = n;
    } else if (auto* const* f = std::get_if<float*>(&ref)) {
        const float x = toFloat(v);
        // a NaN read from a file is replaced by the first number set
        changed = !(**f == x);
        **f = x;
    } else {
        std::string s = toText(v);
        std::string& field = **std::get_if<std::string*>(&ref);
        changed = field != s;
        field = std::move(s);
    }
    if (!changed) return false;
    // The batch stays open until the return, so the field's aspect and the changed mark reach the
    // observers in one notice.
    Batch batch(*this);
    touched(info.aspect);
    // Only edits by the user mark the project changed; a value set by other code notifies
    // observers but leaves the mark as it was.
    if (by == By::User && info.marksChanged) markChanged();
    return true;
}

// Tells observers of kAspectFile only when the mark really flips, so a run of edits announces it
// once.
void ProjectDocument::markChanged() {
    if (project_.ProjectDirty == 1) return;
    project_.ProjectDirty = 1;
    touched(kAspectFile);
    // Outside a batch nobody else would deliver the notice, so it is sent here; inside one it
    // waits for the batch to close.
    if (batchDepth_ == 0) endBatch();
}

void ProjectDocument::markSaved() {
    if (project_.ProjectDirty == 0) return;
    project_.ProjectDirty = 0;
    touched(kAspectFile);
    if (batchDepth_ == 0) endBatch();
}

// Runs the statistics at the first request after a change and serves the kept result until then.
// The reference is valid only until the next edit that affects statistics or the next adopted
// result, so callers should not hold it across edits.
const StatisticsResult& ProjectDocument::statistics() {
    if (!stats_) stats_ = std::make_unique<StatisticsResult>(RunStatistics(project_, settings_.MaxData));
    return *stats_;
}

// Takes a result computed elsewhere if nothing relevant changed meanwhile. A run started at
// revision 7 is refused once an edit has made it 8, and the caller learns this from the false
// return. Observers are not notified.
bool ProjectDocument::adoptStatistics(StatisticsResult result, std::uint64_t revision) {
    if (revision != statsRevision_) return false;
    stats_ = std::make_unique<StatisticsResult>(std::move(result));
    return true;
}

// Announces new file contents without altering a field or the project's changed mark.
void ProjectDocument::dataFilesChanged() {
    Batch batch(*this);
    touched(kAspectData);
}

// Adding the same observer twice has no effect. The list holds bare pointers and owns none, so an
// observer must be removed before it is destroyed.
void ProjectDocument::addObserver(DocumentObserver* o) {
    if (std::find(observers_.begin(), observers_.end(), o) == observers_.end()) observers_.push_back(o);
}

void ProjectDocument::removeObserver(DocumentObserver* o) {
    observers_.erase(std::remove(observers_.begin(), observers_.end(), o), observers_.end());
}

// Only records the change. The caller must have a batch open or call endBatch afterwards, or the
// observers hear of it no sooner than the next notice.
void ProjectDocument::touched(Aspects aspects) {
    // a stratum's settings, the borings named or their files: the figures
    // are drawn from a new statistics run
    if (aspects & kStatisticsAspects) {
        stats_.reset();
        // Raised even when no result is cached, because a run may be under way elsewhere and must
        // not be adopted afterwards.
        ++statsRevision_;
    }
    pending_ |= aspects;
}

// Also called with no batch open, simply to deliver what is pending. Inner batches only count
// down. While a notice is going out, an observer's own edits return here early and leave their
// aspects in pending_ for the loop below.
void ProjectDocument::endBatch() {
    if (batchDepth_ > 0) --batchDepth_;
    if (batchDepth_ > 0 || notifying_) return;
    // observers may edit in turn; their changes are told in a further round
    notifying_ = true;
    // The limit of eight rounds ends the exchange between observers that keep answering each
    // other's edits.
    for (int round = 0; pending_ != 0 && round < 8; ++round) {
        const Aspects now = pending_;
        pending_ = 0;
        // Observers may add or remove others while being told, which would invalidate an iteration
        // over observers_ itself. The copy is walked instead, and the search skips those removed
        // meanwhile; one added during a round is first told in the next.
        const std::vector<DocumentObserver*> observers = observers_;
        for (DocumentObserver* o : observers)
            if (std::find(observers_.begin(), observers_.end(), o) != observers_.end()) o->documentChanged(now);
    }
    // Aspects left after the eighth round are dropped, so they do not show up in the notice of a
    // later, unrelated edit.
    pending_ = 0;
    notifying_ = false;
}

}  // namespace nchi

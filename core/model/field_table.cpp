/*
 * Holds one table that describes the fields of the project and the settings, and answers lookups,
 * reads, defaults, input checks and resets from it. Each row is put together by a chain of Row
 * calls; makeTable then works out from the row's places in the files where the field is stored.
 * The table is built on first use and not changed afterwards, so other code may keep pointers to
 * its rows. Values are reached through each row's accessor, which takes a project, a settings
 * object and an index and gives a reference to the member. Defaults are not in the rows: they are
 * read from freshly constructed objects.
 */
#include "core/model/field_table.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string_view>

#include "core/base/number_format.h"
#include "core/model/list_columns.h"

namespace nchi {

namespace {

// Aspects can be joined with |, as kFig | kOut on StDevMode, so that a field belongs to more than
// one.
constexpr Aspects kFig = kAspectFigure;
constexpr Aspects kHf = kAspectHeaderFooter;
constexpr Aspects kOut = kAspectOutput;
constexpr bool kMarks = true;   // an edit marks the project changed
constexpr bool kQuiet = false;  // it does not

// The type named in a row also gives the field its first limits, through StorageLimits, until the
// row narrows them. BarColor has to be kLong because its upper limit 0xFFFFFF, 16777215, does not
// fit in 16 bits.
constexpr ValueType kInt = ValueType::Int16;
constexpr ValueType kLong = ValueType::Int32;
constexpr ValueType kSingle = ValueType::Single;
constexpr ValueType kText = ValueType::Text;
constexpr ValueType kPath = ValueType::Path;
constexpr ValueType kList = ValueType::TextList;
constexpr ValueType kOptional = ValueType::OptionalNumber;

constexpr TvgPart kHead = TvgPart::Head;
constexpr TvgPart kBoring = TvgPart::Boring;
constexpr TvgPart kStratum = TvgPart::Stratum;
constexpr TvgPart kTail = TvgPart::Tail;

// The index of a boring or a stratum is used as it is, so it must lie in 0..kSlotCount - 1, the
// range IndexCount gives for these fields. The helpers for sections, columns and recent files
// clamp theirs instead.
BoringSlot& slot(NchiProject& p, int i) { return p.Borings[static_cast<size_t>(i)]; }
StratumSetting& stratum(NchiProject& p, int i) { return p.Strata[static_cast<size_t>(i)]; }
std::vector<std::string>& sectionOf(NchiProject& p, int i) {
    return p.Sections[static_cast<size_t>(std::clamp(i, 0, kSectionCount - 1))];
}

// An index outside the range lands on the nearest end: with six columns, -1 gives 0 and 9 gives 5.
size_t columnOf(int i) { return static_cast<size_t>(std::clamp(i, 0, kListColumnCount - 1)); }
size_t recentOf(int i) { return static_cast<size_t>(std::clamp(i, 0, static_cast<int>(kRecentFileCount) - 1)); }

std::string columnFlagKey(int i) { return kListColumns[columnOf(i)].flagKey; }
// The keys count from 1, so index 0 is File1.
std::string recentFileKey(int i) { return "File" + std::to_string(i + 1); }

// A row as written in the table: what every field has, then, where it has
// them, its limits, its places in the files and the resets that set it to
// its default.
class Row {
public:
    // The braces fill FieldInfo by position, so a member added or moved there has to be followed
    // here. A row starts as a single field with the limits of its type, no place in a file and no
    // reset; Store::None is a placeholder that makeTable replaces.
    Row(FieldId id, const char* name, ValueType type, bool marks, Aspects aspect,
        FieldRef (*ref)(NchiProject&, AppSettings&, int))
        : f_{id, name, type, marks, aspect, Range::Single, ref, StorageLimits(type), {}, {}, kResetNone, Store::None} {}

    // The comma makes each of these calls set its member first and then return the row, so that
    // calls can be chained. An indexed field needs this one: without it IndexCount gives 1, and
    // loops over the field see index 0 only.
    Row& per(Range r) { return f_.range = r, *this; }
    Row& limits(double lo, double hi) { return f_.limits = {lo, hi}, *this; }
    // values above lo (lo itself refused) up to hi
    Row& above(double lo, double hi) { return f_.limits = {lo, hi, true}, *this; }
    Row& symbol(const char* text) { return f_.symbol = text, *this; }
    // Both ends count: choice(5) allows the six values 0 to 5.
    Row& choice(int last) { return limits(0, last); }  // 0..last: radio buttons, a check box
    // NCHISET.INI: among the keys at the head, at `order`; in a section
    Row& head(int order, IniForm form = IniForm::Plain) {
        // The empty string is a value of its own here: it puts the field among the head keys,
        // whereas a null section keeps it out of NCHISET.INI. head and section write the same
        // member, so a row uses one of them; a later call would replace the earlier.
        f_.ini.section = "";
        f_.ini.order = order;
        f_.ini.form = form;
        return *this;
    }
    // These keys are written only while PrinterSetupEnabled is 1; reading them does not depend on
    // it.
    Row& printerKey(int order) { return head(order), f_.ini.printer = true, *this; }
    Row& section(const char* name) { return f_.ini.section = name, *this; }
    // A field with several indexes needs this in NCHISET.INI. Otherwise all its indexes would be
    // written under the one field name, and the reader's map, which keeps the first entry of a
    // name, would fill index 0 only.
    Row& keys(std::string (*keyOf)(int)) { return f_.ini.keyOf = keyOf, *this; }
    // the .TVG: a field of TVG004 (and since which version), or a record of
    // the extension
    Row& tvg(TvgPart part, int line, int field, int since = 1) { return f_.tvg = {part, line, field, since}, *this; }
    // Sets the part alone, as a record of the extension has no line and field number. It replaces
    // a part set by tvg, so a row uses one or the other.
    Row& extension() { return f_.tvg.part = TvgPart::Extension, *this; }
    // The mask is replaced, not added to, so several resets are joined in one call, as
    // kResetFigure | kResetDefaults for TypicalN.
    Row& resets(unsigned which) { return f_.resets = which, *this; }
    Row& label(const char* text) { return f_.label = text, *this; }

    // Lets the initializer list in makeTable take the rows as FieldInfo; each is copied out before
    // its temporary Row is gone.
    operator FieldInfo() const { return f_; }

private:
    FieldInfo f_;
};

// The accessors of the rows. The lambdas capture nothing, so each converts to the plain function
// pointer a row stores. The argument is pasted in as text, which is why nested members and
// elements such as DepthFigure.Mean or HistPitch[0] work. P and S reach a member of the project or
// the settings and ignore the index; B and T pass it on to a boring slot or a stratum. Members
// reached through a clamping helper have their lambdas written out in the row.
#define NCHI_P(member) [](NchiProject& p, AppSettings&, int) -> FieldRef { return &p.member; }
#define NCHI_S(member) [](NchiProject&, AppSettings& s, int) -> FieldRef { return &s.member; }
#define NCHI_B(member) [](NchiProject& p, AppSettings&, int i) -> FieldRef { return &slot(p, i).member; }
#define NCHI_T(member) [](NchiProject& p, AppSettings&, int i) -> FieldRef { return &stratum(p, i).member; }

// The order of the rows matters for the sections of NCHISET.INI: a section is written where its
// first row stands, with its keys in row order. The head keys go by the number given to head
// instead. A new field needs its own FieldId and one row; its default is the initializer of the
// member itself. Rows without resets, such as OwnerCaption, Printer and Copies, keep their values
// through ResetFields.
std::vector<FieldInfo> makeTable() {
    std::vector<FieldInfo> t = {
        // the figure
        Row(FieldId::FigName, "FigName", kText, kMarks, kFig, NCHI_P(FigName)).tvg(kHead, 1, 1).resets(kResetFigure)
            .label("図名"),
        Row(FieldId::FigNamePos, "FigNamePos", kInt, kMarks, kFig, NCHI_P(FigNamePos))
            .choice(5).tvg(kHead, 2, 1).resets(kResetFigure).label("図名の位置"),
        Row(FieldId::DrawDir, "DrawDir", kInt, kMarks, kFig, NCHI_P(DrawDir)).choice(1).tvg(kHead, 2, 2).resets(kResetFigure)
            .label("作図方向"),
        Row(FieldId::HistPitchV, "HistPitch(0)", kSingle, kMarks, kFig, NCHI_P(HistPitch[0]))
            .tvg(kHead, 2, 3).resets(kResetFigure).label("縦の間隔"),
        Row(FieldId::HistPitchH, "HistPitch(1)", kSingle, kMarks, kFig, NCHI_P(HistPitch[1]))
            .tvg(kHead, 2, 4).resets(kResetFigure).label("横の間隔"),
        Row(FieldId::MarginLeft, "PageMargin(0)", kSingle, kMarks, kFig, NCHI_P(PageMargin[0]))
            .tvg(kHead, 3, 1).resets(kResetFigure).label("左余白"),
        Row(FieldId::MarginTop, "PageMargin(1)", kSingle, kMarks, kFig, NCHI_P(PageMargin[1]))
            .tvg(kHead, 3, 2).resets(kResetFigure).label("上余白"),
        Row(FieldId::FigReserved, "FigReserved", kInt, kMarks, kFig, NCHI_P(FigReserved))
            .tvg(kHead, 3, 3).resets(kResetFigure).label("図の予備"),
        Row(FieldId::YAxisMode, "YAxisMode", kInt, kQuiet, kFig, NCHI_P(YAxisMode)).choice(2).tvg(kHead, 3, 4, 4)
            .label("縦軸目盛り"),
        Row(FieldId::ReduceMode, "ReduceMode", kInt, kQuiet, kFig, NCHI_S(ReduceMode))
            .choice(1).head(5).resets(kResetDefaults).label("拡大縮小モード"),
        // TVG005 holds the tail's fields at the end of the head's third line
        Row(FieldId::StDevMode, "StDevMode", kInt, kQuiet, kFig | kOut, NCHI_P(StDevMode))
            .choice(1).head(6).tvg(kTail, 1, 1, 4).resets(kResetDefaults).label("標準偏差"),
        Row(FieldId::TypicalN, "TypicalN", kInt, kQuiet, kFig | kOut, NCHI_P(TypicalN))
            .choice(1).tvg(kTail, 1, 2, 4).resets(kResetFigure | kResetDefaults).label("Ｎ-ｓ/2の表示"),
        Row(FieldId::MaxData, "MaxData", kInt, kQuiet, kAspectData, NCHI_S(MaxData)).head(1).resets(kResetDefaults)
            .label("最大データ数"),
        Row(FieldId::ThinLine, "ThinLine", kInt, kQuiet, kFig, NCHI_S(ThinLine)).head(2).resets(kResetDefaults)
            .label("細線の太さ"),
        Row(FieldId::BoldLine, "BoldLine", kInt, kQuiet, kFig, NCHI_S(BoldLine)).head(3).resets(kResetDefaults)
            .label("太線の太さ"),
        Row(FieldId::FrameLine, "FrameLine", kInt, kQuiet, kFig, NCHI_S(FrameLine)).head(4).resets(kResetDefaults)
            .label("枠線の太さ"),

        // header and footer
        Row(FieldId::HeaderText, "HeaderText", kText, kMarks, kHf, NCHI_P(HeaderText))
            .tvg(kHead, 4, 1, 2).resets(kResetDefaults).label("ヘッダ"),
        Row(FieldId::HeaderPos, "HeaderPos", kInt, kMarks, kHf, NCHI_P(HeaderPos))
            .choice(2).head(7).tvg(kHead, 4, 2, 2).resets(kResetDefaults).label("ヘッダの位置"),
        Row(FieldId::HeaderFont, "HeaderFont", kText, kMarks, kHf, NCHI_P(HeaderFont))
            .head(11).tvg(kHead, 4, 3, 2).resets(kResetDefaults).label("ヘッダの書体"),
        Row(FieldId::HeaderSize, "HeaderSize", kSingle, kMarks, kHf, NCHI_P(HeaderSize))
            .head(13, IniForm::OneDecimal).tvg(kHead, 4, 4, 2).resets(kResetDefaults).label("ヘッダの文字の大きさ"),
        Row(FieldId::FooterText, "FooterText", kText, kMarks, kHf, NCHI_P(FooterText))
            .tvg(kHead, 5, 1, 2).resets(kResetDefaults).label("フッタ"),
        Row(FieldId::FooterPos, "FooterPos", kInt, kMarks, kHf, NCHI_P(FooterPos))
            .choice(2).head(8).tvg(kHead, 5, 2, 2).resets(kResetDefaults).label("フッタの位置"),
        Row(FieldId::FooterFont, "FooterFont", kText, kMarks, kHf, NCHI_P(FooterFont))
            .head(12).tvg(kHead, 5, 3, 2).resets(kResetDefaults).label("フッタの書体"),
        Row(FieldId::FooterSize, "FooterSize", kSingle, kMarks, kHf, NCHI_P(FooterSize))
            .head(14, IniForm::OneDecimal).tvg(kHead, 5, 4, 2).resets(kResetDefaults).label("フッタの文字の大きさ"),
        Row(FieldId::HeaderVtune, "HeaderVtune", kSingle, kMarks, kHf, NCHI_P(HeaderVtune))
            .head(9, IniForm::OneDecimal).resets(kResetDefaults).label("ヘッダの上下位置"),
        Row(FieldId::FooterVtune, "FooterVtune", kSingle, kMarks, kHf, NCHI_P(FooterVtune))
            .head(10, IniForm::OneDecimal).resets(kResetDefaults).label("フッタの上下位置"),
        Row(FieldId::OwnerCaption, "OwnerCaption", kText, kQuiet, kHf, NCHI_P(OwnerCaption)).head(31).label("使用者名"),

        // decimals, the list and the sheet
        Row(FieldId::FigDcml, "FigDcml", kInt, kQuiet, kFig | kOut, NCHI_S(FigDcml))
            .limits(0, 5).head(20).resets(kResetDefaults).label("図の小数桁数"),
        Row(FieldId::TabDcml, "TabDcml", kInt, kQuiet, kOut, NCHI_S(TabDcml)).limits(0, 5).head(21).resets(kResetDefaults)
            .label("表の小数桁数"),
        Row(FieldId::ExpMaxMin, "ExpMaxMin", kInt, kQuiet, kOut, NCHI_S(ExpMaxMin)).choice(1).head(22).resets(kResetDefaults)
            .label("最大、最小Ｎ値の出力"),
        Row(FieldId::ExpVcoef, "ExpVcoef", kInt, kQuiet, kOut, NCHI_S(ExpVcoef)).choice(1).head(23).resets(kResetDefaults)
            .label("変動係数の出力"),
        Row(FieldId::ExpSummary, "ExpSummary", kInt, kQuiet, kOut, NCHI_S(ExpSummary))
            .choice(1).head(24).resets(kResetDefaults).label("結果のまとめの出力"),
        Row(FieldId::ListTitle, "TxtFileHL", kText, kQuiet, kOut, NCHI_S(TxtFileHL)).head(15).resets(kResetDefaults)
            .label("一覧表の表題"),
        Row(FieldId::ListSortType, "TFSortType", kInt, kQuiet, kOut, NCHI_S(TFSortType))
            .choice(1).head(16).resets(kResetDefaults).label("一覧表の並べ方"),
        Row(FieldId::ListStyle, "TFStyle", kInt, kQuiet, kOut, NCHI_S(TFStyle)).choice(1).head(17).resets(kResetDefaults)
            .label("一覧表の形式"),
        Row(FieldId::ListNType, "TFNType", kInt, kQuiet, kOut, NCHI_S(TFNType)).choice(2).head(18).resets(kResetDefaults)
            .label("一覧表のＮ値"),
        Row(FieldId::ListColumnOn, "ListColumns", kInt, kQuiet, kOut,
            [](NchiProject&, AppSettings& s, int i) -> FieldRef { return &s.ListColumns[columnOf(i)]; })
            .per(Range::PerColumn).choice(1).head(19).keys(columnFlagKey).resets(kResetDefaults).label("一覧表の列"),
        Row(FieldId::ListOrderByStratum, "OrderLayer", kInt, kQuiet, kOut,
            [](NchiProject&, AppSettings& s, int i) -> FieldRef { return &s.OrderLayer[columnOf(i)]; })
            .per(Range::PerColumn).choice(kListColumnCount - 1).head(25).keys(OrderByStratumKey).resets(kResetDefaults)
            .label("一覧表の列の順（地層別）"),
        Row(FieldId::ListOrderByBoring, "OrderHole", kInt, kQuiet, kOut,
            [](NchiProject&, AppSettings& s, int i) -> FieldRef { return &s.OrderHole[columnOf(i)]; })
            .per(Range::PerColumn).choice(kListColumnCount - 1).head(26).keys(OrderByBoringKey).resets(kResetDefaults)
            .label("一覧表の列の順（孔別）"),

        // the printer: remembered while the printer settings are kept;
        // SetDefaults keeps them
        Row(FieldId::Printer, "ApliPrinter", kText, kQuiet, kAspectPrinter, NCHI_S(ApliPrinter)).printerKey(27)
            .label("プリンタ"),
        Row(FieldId::PaperSize, "ApliPSize", kInt, kQuiet, kAspectPrinter, NCHI_S(ApliPSize)).printerKey(28)
            .label("用紙サイズ"),
        Row(FieldId::PaperBin, "ApliPBin", kInt, kQuiet, kAspectPrinter, NCHI_S(ApliPBin)).printerKey(29)
            .label("給紙方法"),
        Row(FieldId::Orientation, "ApliPOrient", kInt, kQuiet, kAspectPrinter, NCHI_S(ApliPOrient)).printerKey(30)
            .label("印刷の向き"),
        Row(FieldId::Copies, "PrintCopies", kInt, kQuiet, kAspectPrinter, NCHI_S(PrintCopies)).limits(1, 999)
            .label("印刷部数"),

        // the page and row the main window shows
        Row(FieldId::BoringPage, "BoringPage", kInt, kQuiet, kAspectView, NCHI_P(BoringPage))
            .choice(1).resets(kResetFigure).label("ボーリングのページ"),
        Row(FieldId::StratumPage, "StratumPage", kInt, kQuiet, kAspectView, NCHI_P(StratumPage))
            .choice(1).resets(kResetStrata).label("地層のページ"),
        Row(FieldId::CurBoringRow, "CurBoringRow", kInt, kQuiet, kAspectView, NCHI_P(CurBoringRow))
            .choice(9).resets(kResetFigure).label("ボーリングの行"),
        Row(FieldId::CurStratumRow, "CurStratumRow", kInt, kQuiet, kAspectView, NCHI_P(CurStratumRow))
            .choice(9).resets(kResetStrata).label("地層の行"),

        // a boring slot
        Row(FieldId::BoringNFile, "NFile", kPath, kMarks, kAspectBorings, NCHI_B(NFile))
            .per(Range::PerBoring).tvg(kBoring, 1, 1).resets(kResetFigure).label("Ｎ値ファイル"),
        Row(FieldId::BoringClmFile, "ClmFile", kPath, kMarks, kAspectBorings, NCHI_B(ClmFile))
            .per(Range::PerBoring).tvg(kBoring, 1, 2).resets(kResetFigure).label("地層区分ファイル"),
        Row(FieldId::WaterDepth, "WaterDepth", kOptional, kMarks, kAspectBorings, NCHI_B(WaterDepth))
            .per(Range::PerBoring).limits(-50, 200).extension().resets(kResetFigure).label("地下水位"),
        Row(FieldId::SurveyWaterDepth, "SurveyWaterDepth", kOptional, kMarks, kAspectBorings, NCHI_B(SurveyWaterDepth))
            .per(Range::PerBoring).limits(-50, 200).extension().resets(kResetFigure).label("調査時水位"),
        Row(FieldId::LabFile, "LabFile", kPath, kMarks, kAspectBorings, NCHI_B(LabFile))
            .per(Range::PerBoring).extension().resets(kResetFigure).label("土質試験ファイル"),
        Row(FieldId::LabFolder, "LabFolder", kText, kMarks, kAspectBorings, NCHI_B(LabFolder))
            .per(Range::PerBoring).extension().resets(kResetFigure).label("土質試験のフォルダ名"),

        // a stratum setting
        Row(FieldId::StratumName, "Name", kText, kMarks, kAspectStrata, NCHI_T(Name))
            .per(Range::PerStratum).tvg(kStratum, 1, 1).resets(kResetStrata).label("地層名"),
        Row(FieldId::PitchMode, "PitchMode", kInt, kMarks, kAspectStrata, NCHI_T(PitchMode))
            .per(Range::PerStratum).choice(1).tvg(kStratum, 1, 2).resets(kResetStrata).label("分割幅の決め方"),
        Row(FieldId::ClassWidth, "ClassWidth", kSingle, kMarks, kAspectStrata, NCHI_T(ClassWidth))
            .per(Range::PerStratum).tvg(kStratum, 1, 3).resets(kResetStrata).label("Ｎ値分割幅"),
        Row(FieldId::ClassMax, "ClassMax", kSingle, kMarks, kAspectStrata, NCHI_T(ClassMax))
            .per(Range::PerStratum).tvg(kStratum, 1, 4).resets(kResetStrata).label("Ｎ値分割の上限"),
        Row(FieldId::FreePitch, "FreePitch", kText, kMarks, kAspectStrata, NCHI_T(FreePitch))
            .per(Range::PerStratum).tvg(kStratum, 2, 1).resets(kResetStrata).label("Ｎ値の任意分割"),
        Row(FieldId::BarWidthMode, "BarWidthMode", kInt, kMarks, kAspectStrata, NCHI_T(BarWidthMode))
            .per(Range::PerStratum).choice(1).tvg(kStratum, 2, 2).resets(kResetStrata).label("棒グラフの幅"),
        Row(FieldId::NMaxConv, "NMaxConv", kSingle, kMarks, kAspectStrata, NCHI_T(NMaxConv))
            .per(Range::PerStratum).tvg(kStratum, 2, 3).resets(kResetStrata).label("Ｎ値の上限"),
        Row(FieldId::IgnoreZeroPen, "IgnoreZeroPen", kInt, kMarks, kAspectStrata, NCHI_T(IgnoreZeroPen))
            .per(Range::PerStratum).choice(1).tvg(kStratum, 2, 4).resets(kResetStrata).label("５０／０の扱い"),
        Row(FieldId::BarColor, "BarColor", kLong, kQuiet, kAspectStrata, NCHI_T(BarColor))
            .per(Range::PerStratum).limits(0, 0xFFFFFF).tvg(kStratum, 2, 5).resets(kResetStrata).label("棒グラフの色"),
        Row(FieldId::RelDensityScale, "RelDensityScale", kInt, kQuiet, kAspectStrata, NCHI_T(RelDensityScale))
            .per(Range::PerStratum).choice(1).tvg(kStratum, 3, 1, 3).resets(kResetStrata | kResetDefaults)
            .label("相対密度の目盛り"),
        Row(FieldId::ConsistencyScale, "ConsistencyScale", kInt, kQuiet, kAspectStrata, NCHI_T(ConsistencyScale))
            .per(Range::PerStratum).choice(1).tvg(kStratum, 3, 2, 3).resets(kResetStrata | kResetDefaults)
            .label("コンシステンシーの目盛り"),
        Row(FieldId::StratumMembers, "Members", kList, kMarks, kAspectStrata, NCHI_T(Members))
            .per(Range::PerStratum).extension().resets(kResetStrata).label("地層にまとめる層名"),
        Row(FieldId::GammaT, "GammaT", kOptional, kMarks, kAspectStrata, NCHI_T(GammaT))
            .per(Range::PerStratum).above(0, 30).extension().resets(kResetStrata).label("湿潤単位体積重量")
            .symbol("γt"),
        Row(FieldId::GammaSat, "GammaSat", kOptional, kMarks, kAspectStrata, NCHI_T(GammaSat))
            .per(Range::PerStratum).above(9.8, 30).extension().resets(kResetStrata).label("飽和単位体積重量")
            .symbol("γsat"),
        Row(FieldId::Fc, "Fc", kOptional, kMarks, kAspectStrata, NCHI_T(Fc))
            .per(Range::PerStratum).limits(0, 100).extension().resets(kResetStrata).label("細粒分含有率").symbol("Fc"),
        Row(FieldId::D50, "D50", kOptional, kMarks, kAspectStrata, NCHI_T(D50))
            .per(Range::PerStratum).above(0, 100).extension().resets(kResetStrata).label("平均粒径").symbol("D50"),
        Row(FieldId::D10, "D10", kOptional, kMarks, kAspectStrata, NCHI_T(D10))
            .per(Range::PerStratum).above(0, 100).extension().resets(kResetStrata).label("10%粒径").symbol("D10"),
        Row(FieldId::Ip, "Ip", kOptional, kMarks, kAspectStrata, NCHI_T(Ip))
            .per(Range::PerStratum).limits(0, 1000).extension().resets(kResetStrata).label("塑性指数").symbol("Ip"),
        Row(FieldId::IpNonPlastic, "IpNP", kInt, kMarks, kAspectStrata, NCHI_T(IpNonPlastic))
            .per(Range::PerStratum).choice(1).extension().resets(kResetStrata).label("非塑性（NP）"),
        Row(FieldId::Diluvial, "Diluvial", kInt, kMarks, kAspectStrata, NCHI_T(Diluvial))
            .per(Range::PerStratum).limits(-1, 1).extension().resets(kResetStrata).label("洪積層"),

        // the project's inputs of the design checks
        Row(FieldId::EarthquakeType, "EarthquakeType", kInt, kMarks, kAspectDesign, NCHI_P(EarthquakeType))
            .limits(1, 2).extension().resets(kResetFigure).label("地震動"),
        Row(FieldId::Khg, "Khg", kOptional, kMarks, kAspectDesign, NCHI_P(Khg))
            .above(0, 2).extension().resets(kResetFigure).label("設計水平震度").symbol("khgL"),
        Row(FieldId::CodeEdition, "CodeEdition", kInt, kMarks, kAspectDesign, NCHI_P(CodeEdition))
            .limits(2012, 2017).extension().resets(kResetFigure).label("示方書の版"),
        Row(FieldId::RegionClass, "RegionClass", kText, kMarks, kAspectDesign, NCHI_P(RegionClass))
            .extension().resets(kResetFigure).label("地域区分"),

        // the geological sections: a list of the name and the borings' names each
        Row(FieldId::Section, "Section", kList, kMarks, kAspectSections,
            [](NchiProject& p, AppSettings&, int i) -> FieldRef { return &sectionOf(p, i); })
            .per(Range::PerSection).extension().resets(kResetFigure).label("断面"),
        Row(FieldId::CurrentSection, "CurrentSection", kInt, kMarks, kAspectSections, NCHI_P(CurrentSection))
            .limits(0, kSectionCount - 1).extension().resets(kResetFigure).label("表示する断面"),

        // the sections of NCHISET.INI, written in this order
        Row(FieldId::DepthUnnamed, "Unnamed", kInt, kQuiet, kFig, NCHI_S(DepthFigure.Unnamed))
            .choice(1).section("DepthFigure").resets(kResetDefaults).label("名前のない地層の表示"),
        Row(FieldId::DepthElevation, "Elevation", kInt, kQuiet, kFig, NCHI_S(DepthFigure.Elevation))
            .choice(1).section("DepthFigure").resets(kResetDefaults).label("標高での表示"),
        Row(FieldId::DepthMean, "Mean", kInt, kQuiet, kFig, NCHI_S(DepthFigure.Mean))
            .choice(1).section("DepthFigure").resets(kResetDefaults).label("平均値の線"),
        Row(FieldId::DepthHalf, "Half", kInt, kQuiet, kFig, NCHI_S(DepthFigure.Half))
            .choice(1).section("DepthFigure").resets(kResetDefaults).label("平均−ｓ/２の線"),
        Row(FieldId::DepthFit, "Fit", kInt, kQuiet, kFig, NCHI_S(DepthFigure.Fit))
            .choice(1).section("DepthFigure").resets(kResetDefaults).label("回帰直線"),
        Row(FieldId::DepthTitle, "Title", kText, kQuiet, kFig, NCHI_S(DepthFigure.Title))
            .section("DepthFigure").resets(kResetDefaults).label("深度分布図の図名"),
        Row(FieldId::DesignN, "DesignN", kInt, kQuiet, kOut, NCHI_S(GroundConstants.DesignN))
            .choice(1).section("GroundConstants").resets(kResetDefaults).label("設計用Ｎ値"),
        Row(FieldId::SectionPaper, "Paper", kInt, kQuiet, kOut, NCHI_S(SectionPage.Paper))
            .choice(1).section("SectionPage").resets(kResetDefaults).label("断面図の用紙"),
        Row(FieldId::ListExportWorkbook, "Workbook", kInt, kQuiet, kOut, NCHI_S(ListExport.Workbook))
            .choice(1).section("ListExport").resets(kResetDefaults).label("ブックへの出力"),
        Row(FieldId::AutoSaveInterval, "IntervalSeconds", kInt, kQuiet, kAspectFile, NCHI_S(AutoSave.IntervalSeconds))
            .limits(0, 3600).section("AutoSave").resets(kResetDefaults).label("自動保存の間隔"),
        Row(FieldId::LogScale, "Scale", kInt, kQuiet, kOut, NCHI_S(BoringLog.Scale))
            .choice(2).section("BoringLog").resets(kResetDefaults).label("柱状図の縮尺"),
        Row(FieldId::RecentFile, "File", kText, kQuiet, kAspectFile,
            [](NchiProject&, AppSettings& s, int i) -> FieldRef { return &s.Recent[recentOf(i)]; })
            .per(Range::PerRecentFile).section("RecentFiles").keys(recentFileKey).resets(kResetDefaults)
            .label("最近使ったファイル"),
    };
    // The store follows from the places given in the row, so the two cannot disagree. HeaderPos
    // has a .TVG place and a key and becomes Both, BarColor becomes Project, ThinLine Settings and
    // BoringPage None. A record of the extension counts as Project too. HeaderVtune is a member of
    // the project but has only a key, so it becomes Settings.
    for (FieldInfo& f : t) {
        const bool tvg = f.tvg.part != TvgPart::None, ini = f.ini.section != nullptr;
        f.store = tvg && ini ? Store::Both : tvg ? Store::Project : ini ? Store::Settings : Store::None;
    }
    return t;
}

#undef NCHI_P
#undef NCHI_S
#undef NCHI_B
#undef NCHI_T

const std::vector<FieldInfo>& table() {
    // Built once, at the first call. Nothing may add or remove rows later: the index in
    // FieldInfoOf and the key lists of the settings file hold pointers into this vector.
    static const std::vector<FieldInfo> t = makeTable();
    return t;
}

}  // namespace

const std::vector<FieldInfo>& FieldTable() { return table(); }

// Looks the row up by the number of the id, using an index built at the first call. If two rows
// shared an id, the later one would be found.
const FieldInfo& FieldInfoOf(FieldId id) {
    static const std::vector<const FieldInfo*> byId = [] {
        std::vector<const FieldInfo*> v(static_cast<size_t>(FieldId::Count), nullptr);
        for (const FieldInfo& f : table()) v[static_cast<size_t>(f.id)] = &f;
        return v;
    }();
    const auto i = static_cast<size_t>(id);
    // The size test also stops FieldId::Count itself, which has no place in the index. An id that
    // has no row is a programming error and throws instead of returning a null.
    if (i >= byId.size() || !byId[i]) throw std::logic_error("field without a row in the field table");
    return *byId[i];
}

// The number of valid indexes, 0 up to one less, which loops over a field rely on: 6 for a list
// column, 8 for a recent file. A new kind of Range needs a case here, or it falls through to 1 and
// only its first element is handled.
int IndexCount(const FieldInfo& info) {
    switch (info.range) {
    case Range::Single: return 1;
    case Range::PerBoring:
    case Range::PerStratum: return kSlotCount;
    case Range::PerColumn: return kListColumnCount;
    case Range::PerRecentFile: return static_cast<int>(kRecentFileCount);
    case Range::PerSection: return kSectionCount;
    }
    return 1;
}

FieldValue ValueOf(const FieldInfo& info, const NchiProject& p, const AppSettings& s, int index) {
    // the accessors take mutable references; reading changes nothing
    return ValueAt(info.ref(const_cast<NchiProject&>(p), const_cast<AppSettings&>(s), index));
}

// The default is whatever a newly constructed project or settings object holds, so changing a
// member's initializer changes it here as well: MaxData gives 200. The index matters where
// elements differ: OrderLayer at 0 gives 4, the stratum column, which comes first in the order by
// stratum.
FieldValue DefaultOf(const FieldInfo& info, int index) {
    static const NchiProject project;
    static const AppSettings settings;
    return ValueOf(info, project, settings, index);
}

// The name shown in messages, taking the first one the row has: "γt" for GammaT, the label "地下水位"
// for WaterDepth, which has no symbol.
std::string SymbolOf(const FieldInfo& info) {
    return info.symbol ? info.symbol : info.label ? info.label : info.name;
}

// An empty result means the value is accepted. shown is the text as the user typed it, so the
// message repeats that spelling; when it is empty, the number is written out instead.
std::string RefusalOf(const FieldInfo& info, double value, const std::string& shown) {
    const std::string v = shown.empty() ? DoubleText(value) : shown;
    const Limits& l = info.limits;
    // Has to come first: a NaN compares false with everything, so it would pass the two plain
    // limit tests below.
    if (!std::isfinite(value)) return SymbolOf(info) + " には数値を指定してください: " + v;
    // With an open lower limit this also catches values below it, so the message names the right
    // rule. For GammaSat, above 9.8 up to 30, both 9.8 and 5 are refused here and 9.81 passes; for
    // Fc, limits 0 to 100, a 0 is accepted.
    if (l.loOpen && !(value > l.lo)) return SymbolOf(info) + " " + v + " は " + DoubleText(l.lo) + " より大きくしてください";
    if (value < l.lo) return SymbolOf(info) + " " + v + " は " + DoubleText(l.lo) + " 以上にしてください";
    if (value > l.hi) return SymbolOf(info) + " " + v + " は " + DoubleText(l.hi) + " 以下にしてください";
    return {};
}

// Checks a typed text. One that is empty or holds only blanks and tabs is accepted, because it
// gives no number to check.
std::string RefusalOfText(const FieldInfo& info, const std::string& text) {
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    // Cuts the blanks at both ends: for "  9.5 " first is 2 and the last character stands at 4, so
    // the length is 4 + 1 - 2 = 3. The search from the end must succeed, as first was found. The
    // view points into text.
    const std::string_view t = std::string_view(text).substr(first, text.find_last_not_of(" \t") + 1 - first);
    const std::optional<double> v = parseNumber(t);
    if (!v) return SymbolOf(info) + " には数値を指定してください: " + std::string(t);
    return RefusalOf(info, *v, std::string(t));
}

// Sets every index of each field that shares at least one bit with which to its default. TypicalN,
// for instance, returns to its default with the figure and with the settings. Members without a
// row in the table are not touched.
void ResetFields(unsigned which, NchiProject& p, AppSettings& s) {
    for (const FieldInfo& f : table()) {
        if ((f.resets & which) == 0) continue;
        for (int i = 0; i < IndexCount(f); ++i) Assign(f.ref(p, s, i), DefaultOf(f, i));
    }
}

// The accessors need a settings object, so a throwaway one is passed. That works because the rows
// with kResetFigure all lead into the project; a settings field given that bit would be reset only
// in the throwaway. Borings, sections and design inputs carry the bit as well, while the strata
// are left to ResetStrata.
void ResetFigure(NchiProject& p) {
    AppSettings unused;
    ResetFields(kResetFigure, p, unused);
    // The title has no row in the table, so ResetFields does not reach it.
    p.ProjectTitle = kNewProjectTitle;
}

// Besides the stratum settings this resets the stratum page and row shown in the main window. The
// rows with kResetStrata lead into the project, so here too the settings object only fills the
// parameter.
void ResetStrata(NchiProject& p) {
    AppSettings unused;
    ResetFields(kResetStrata, p, unused);
}

}  // namespace nchi

// The preferences file NCHISET.INI. It keeps its numbers with one decimal
// ("0.0"), so a number must come back within half a tenth (and within the
// precision of a single for large ones); everything else exactly.
#include <cmath>

#include "core/model/app_settings.h"
#include "fuzz_util.h"

namespace {

// Lists the values that must survive exactly. HeaderVtune, FooterVtune, HeaderSize and FooterSize
// are left out because an exact match would reject their rounding; requireClose compares them
// instead.
fuzz::Dump dumpSettings(const nchi::AppSettings& s, const nchi::NchiProject& p) {
    fuzz::Dump d;
    d.integer("MaxData", s.MaxData).integer("ThinLine", s.ThinLine).integer("BoldLine", s.BoldLine);
    d.integer("FrameLine", s.FrameLine).integer("ReduceMode", s.ReduceMode).text("TxtFileHL", s.TxtFileHL);
    d.integer("TFSortType", s.TFSortType).integer("TFStyle", s.TFStyle).integer("TFNType", s.TFNType);
    const auto cols = s.ListColumns;
    for (size_t i = 0; i < cols.size(); ++i) d.integer("ListColumn" + std::to_string(i), cols[i]);
    // One index serves both arrays, so OrderHole must be at least as long as OrderLayer.
    for (size_t i = 0; i < s.OrderLayer.size(); ++i) {
        d.integer("OrderLayer" + std::to_string(i), s.OrderLayer[i]);
        d.integer("OrderHole" + std::to_string(i), s.OrderHole[i]);
    }
    d.integer("FigDcml", s.FigDcml).integer("TabDcml", s.TabDcml).integer("ExpMaxMin", s.ExpMaxMin);
    d.integer("ExpVcoef", s.ExpVcoef).integer("ExpSummary", s.ExpSummary);
    d.text("ApliPrinter", s.ApliPrinter).integer("ApliPSize", s.ApliPSize).integer("ApliPBin", s.ApliPBin);
    d.integer("ApliPOrient", s.ApliPOrient);
    d.integer("StDevMode", p.StDevMode).integer("HeaderPos", p.HeaderPos).integer("FooterPos", p.FooterPos);
    d.text("HeaderFont", p.HeaderFont).text("FooterFont", p.FooterFont).text("OwnerCaption", p.OwnerCaption);
    return d;
}

// 12.34 saved as 12.3 differs by 0.04 and passes; 12.5 read back as 12.3 differs by 0.2 and fails.
// At 1000000 the relative term raises the limit to about 1.05. A NaN or infinite value fails even
// when both reads agree, since the difference is NaN and the comparison false.
void requireClose(const char* name, float first, float second) {
    const double a = first, b = second;
    if (std::fabs(a - b) <= 0.05 * (1 + 1e-5) + std::fabs(a) * 1e-6) return;
    char buf[160];
    std::snprintf(buf, sizeof buf, "first read:  %s = %.9g\nsecond read: %s = %.9g", name, a, name, b);
    fuzz::fail("NCHISET.INI", buf);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string in = fuzz::putFile("NCHISET.INI", data, size);
    nchi::AppSettings s1;
    nchi::NchiProject p1;
    if (!nchi::ReadAppSettings(in, s1, p1)) return 0;

    const std::string out = fuzz::pathOf("out.INI");
    if (!nchi::WriteAppSettings(out, s1, p1)) return 0;  // refused (a text CP932 cannot hold): nothing saved
    // Fresh objects, so a value the writer dropped shows up as its default rather than surviving
    // from the first read.
    nchi::AppSettings s2;
    nchi::NchiProject p2;
    fuzz::requireRead("NCHISET.INI", nchi::ReadAppSettings(out, s2, p2));
    fuzz::requireSame("NCHISET.INI", dumpSettings(s1, p1), dumpSettings(s2, p2));
    // A new setting needs a line in dumpSettings or, if rounded on saving, a call here; otherwise
    // its loss goes unnoticed.
    requireClose("HeaderVtune", p1.HeaderVtune, p2.HeaderVtune);
    requireClose("FooterVtune", p1.FooterVtune, p2.FooterVtune);
    requireClose("HeaderSize", p1.HeaderSize, p2.HeaderSize);
    requireClose("FooterSize", p1.FooterSize, p2.FooterSize);
    fuzz::removeFile(out);
    return 0;
}

// The laboratory lists of a delivered folder (STBnnnn.XML, STLIST.XML) and
// their index (GRNDTST.XML). The program writes neither, so what was read
// is checked instead of written and read again: a refused file leaves no
// sample and says why; a read one gives samples with a depth, values that
// are determined (finite, not negative) exactly where they have a text,
// an Fc within 0..100 and texts without control characters.
#include <cmath>

#include "core/formats/lab_tests.h"
#include "fuzz_util.h"

namespace {

using fuzz::check;
using fuzz::cleanText;

void checkValue(const nchi::LabValue& v, const char* what) {
    check(v.Text.empty() != v.given(), what, v.Text);
    if (v.given()) check(std::isfinite(*v.Value) && *v.Value >= 0, what, v.Text);
    check(cleanText(v.Text), what, v.Text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    nchi::LabList list;
    const nchi::Status st = nchi::ParseLabList(bytes, "STB0001.XML", list);
    if (!st) {
        check(list.Samples.empty() && list.LeftOut.empty(), "lab list: a refused list left samples");
        check(!st.error.description.empty() && st.error.path == "STB0001.XML", "lab list: failure without reason");
    } else {
        for (const nchi::LabSample& s : list.Samples) {
            check(s.TopDepth() && s.BottomDepth(), "lab list: a sample without depth was taken", s.Number);
            check(cleanText(s.Number) && cleanText(s.Folder) && cleanText(s.ClassName) && cleanText(s.ClassSymbol),
                  "lab list: a text keeps a control character", s.Number);
            for (const nchi::LabValue* v : {&s.Top, &s.Bottom, &s.WetDensity, &s.Stone, &s.Gravel, &s.Sand, &s.Silt,
                                            &s.Clay, &s.MaxGrain, &s.D50, &s.D10, &s.LiquidLimit, &s.PlasticLimit,
                                            &s.Ip, &s.Qu})
                checkValue(*v, "lab list: a value's text and number differ");
            check(!(s.NonPlastic && s.Ip.given()), "lab list: NP with an Ip");
            if (const auto fc = s.Fc()) check(*fc >= 0 && *fc <= 100, "lab list: Fc out of 0..100");
            check(s.IpText() == (s.NonPlastic ? "NP" : s.Ip.Text), "lab list: Ip text");
        }
        for (const nchi::LabSample& s : list.Samples)
            check(!list.WholeSurvey || s.Folder.empty() || !nchi::SamplesOf(list, s.Folder).empty(),
                  "lab list: a sample not found by its own folder name", s.Folder);
        check(nchi::SamplesOf(list, "").size() == list.Samples.size(), "lab list: all samples");
    }

    nchi::LabIndex index;
    const nchi::Status ist = nchi::ParseLabIndex(bytes, "GRNDTST.XML", index);
    if (!ist) {
        check(index.Entries.empty(), "lab index: a refused index left entries");
    } else {
        for (const nchi::LabIndexEntry& e : index.Entries)
            check(cleanText(e.Folder) && cleanText(e.BoringFile) && cleanText(e.ListFile),
                  "lab index: a text keeps a control character", e.BoringFile);
    }
    return 0;
}

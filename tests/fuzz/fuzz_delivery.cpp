// The index of a delivered boring folder (BORING.XML). The program never
// writes one, so nothing is saved and read again: the index is read from its
// bytes and as the file of a folder, and what was read must be sane — a
// refused index leaves no boring and says why, a read one gives positions in
// range, finite numbers, texts without control characters, a plan of finite
// metres and a left-out list naming every boring.
#include <cmath>
#include <filesystem>

#include "core/formats/delivery.h"
#include "fuzz_util.h"

namespace {

using fuzz::check;
using fuzz::cleanText;

void checkAngle(const std::optional<nchi::DmsAngle>& a, int maxDegrees, const char* what) {
    if (!a) return;
    check(a->Degrees >= 0 && a->Degrees <= maxDegrees && a->Minutes >= 0 && a->Minutes < 60 && a->Seconds >= 0 &&
              a->Seconds < 60 && a->decimal() <= maxDegrees,
          what);
}

void checkRead(const nchi::Delivery& d) {
    for (const nchi::DeliveryBoring& b : d.Borings) {
        check(cleanText(b.Name) && cleanText(b.Serial) && cleanText(b.FileName) && cleanText(b.Datum),
              "delivery index: a text keeps a control character", b.Name);
        checkAngle(b.Latitude, 90, "delivery index: latitude out of range");
        checkAngle(b.Longitude, 180, "delivery index: longitude out of range");
        check(!b.GroundHeight || std::isfinite(*b.GroundHeight), "delivery index: ground height not finite");
        check(!b.Length || std::isfinite(*b.Length), "delivery index: length not finite");
    }
    const auto plan = nchi::PlanPositions(d);
    check(plan.size() == d.Borings.size(), "delivery index: plan size");
    for (size_t i = 0; i < plan.size(); ++i) {
        check(plan[i].has_value() == (d.Borings[i].Latitude && d.Borings[i].Longitude),
              "delivery index: plan point without a position");
        if (plan[i]) check(std::isfinite(plan[i]->East) && std::isfinite(plan[i]->North), "delivery index: plan not finite");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    nchi::Delivery d;
    const nchi::Status st = nchi::ParseDeliveryIndex(bytes, "BORING.XML", d);
    if (!st) {
        check(d.Borings.empty(), "delivery index: a refused index left borings");
        check(!st.error.description.empty() && st.error.path == "BORING.XML", "delivery index: failure without reason");
        check(st.error.line >= 0, "delivery index: negative line");
    } else {
        checkRead(d);
    }

    // the same bytes as the index of a folder without exchange files
    static const std::string folder = fuzz::pathOf("BORING");
    static const bool made = [] {
        std::filesystem::create_directories(folder + "/DATA");
        return true;
    }();
    (void)made;
    fuzz::putFile("BORING/BORING.XML", data, size);
    nchi::Delivery read;
    const nchi::Status folderRead = nchi::ReadDelivery(folder, read);
    check(folderRead.ok, "delivery folder: not found", folderRead.error.description);
    check(read.IndexProblem.empty() == st.ok, "delivery folder: index problem differs from the index read",
          read.IndexProblem);
    check(read.Borings.size() == d.Borings.size(), "delivery folder: borings differ from the index read");
    checkRead(read);
    const nchi::DeliveryChoice choice = nchi::ChooseBorings(read);
    check(choice.Taken.empty() && choice.LeftOut.size() == read.Borings.size(),
          "delivery folder: a boring without a file was taken");
    check(nchi::LeftOutText(read, choice.LeftOut).empty() == read.Borings.empty(), "delivery folder: left-out text");
    return 0;
}

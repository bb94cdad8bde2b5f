/*
 * Converts between Qt's page sizes, orientations and paper sources and the small integer codes
 * kept in the settings. One table of papers backs the name, code and size lookups, while the bins
 * use a pair of switches, one for each direction. The functions keep no state and can be called in
 * any order, but conversions that fall back to a default do not round-trip.
 */
#include "render/printer_codes.h"

#include <cmath>

#include "core/base/strings.h"

namespace nchi {

namespace {

// Row order matters: kA4 is an index into this table, and PaperCodeOf returns the first of two
// papers of equal size, so A4 gives 9, not the 10 of A4Small.
constexpr Paper kPapers[] = {
    {"Letter", 1, 8.5, 11, QPageSize::Inch},      {"LetterSmall", 2, 8.5, 11, QPageSize::Inch},
    {"Tabloid", 3, 11, 17, QPageSize::Inch},      {"Ledger", 4, 17, 11, QPageSize::Inch},
    {"Legal", 5, 8.5, 14, QPageSize::Inch},       {"Statement", 6, 5.5, 8.5, QPageSize::Inch},
    {"Executive", 7, 7.5, 10.5, QPageSize::Inch}, {"A3", 8, 297, 420, QPageSize::Millimeter},
    {"A4", 9, 210, 297, QPageSize::Millimeter},   {"A4Small", 10, 210, 297, QPageSize::Millimeter},
    {"A5", 11, 148, 210, QPageSize::Millimeter},  {"B4", 12, 250, 354, QPageSize::Millimeter},
    {"B5", 13, 182, 257, QPageSize::Millimeter},  {"Folio", 14, 8.5, 13, QPageSize::Inch},
    {"Quarto", 15, 215, 275, QPageSize::Millimeter},
};
constexpr size_t kA4 = 8;

}  // namespace

const Paper* PaperByName(const std::string& name) {
    const std::string wanted = asciiUpper(name);
    for (const Paper& p : kPapers)
        if (asciiUpper(p.name) == wanted) return &p;
    return nullptr;
}

const Paper& PaperByCode(int code) {
    for (const Paper& p : kPapers)
        if (p.code == code) return p;
    // Code 0, which PaperCodeOf gives for an unlisted size, also ends here and becomes A4.
    return kPapers[kA4];
}

QPageSize PageSizeOf(const Paper& p) {
    return QPageSize(QSizeF(p.width, p.height), p.unit, QString::fromLatin1(p.name), QPageSize::ExactMatch);
}

int PaperCodeOf(const QPageSize& size) {
    const QSizeF mm = size.size(QPageSize::Millimeter);
    for (const Paper& p : kPapers) {
        const QSizeF known = PageSizeOf(p).size(QPageSize::Millimeter);
        // The 1.5 mm tolerance absorbs rounding and near variants: a 250 x 353 mm sheet still
        // matches B4 (250 x 354) and gives 12. Width and height are not swapped, which keeps
        // Tabloid (3) and Ledger (4) apart.
        if (std::abs(known.width() - mm.width()) < 1.5 && std::abs(known.height() - mm.height()) < 1.5) return p.code;
    }
    return 0;
}

int OrientationCodeOf(QPageLayout::Orientation orientation) {
    return orientation == QPageLayout::Landscape ? kOrientLandscape : kOrientPortrait;
}

int PaperBinCodeOf(QPrinter::PaperSource source) {
    switch (source) {
        case QPrinter::OnlyOne: return 1;
        case QPrinter::Lower: return 2;
        case QPrinter::Middle: return 3;
        case QPrinter::Manual: return 4;
        case QPrinter::Envelope: return 5;
        case QPrinter::EnvelopeManual: return 6;
        case QPrinter::Auto: return 7;
        case QPrinter::Tractor: return 8;
        case QPrinter::SmallFormat: return 9;
        case QPrinter::LargeFormat: return 10;
        case QPrinter::LargeCapacity: return 11;
        case QPrinter::Cassette: return 14;
        case QPrinter::FormSource: return 15;
        // Sources without a code, such as a custom one, are remembered as automatic.
        default: return 7;
    }
}

bool PaperSourceOf(int binCode, QPrinter::PaperSource& source) {
    switch (binCode) {
        case 1: source = QPrinter::OnlyOne; return true;
        case 2: source = QPrinter::Lower; return true;
        case 3: source = QPrinter::Middle; return true;
        case 4: source = QPrinter::Manual; return true;
        case 5: source = QPrinter::Envelope; return true;
        case 6: source = QPrinter::EnvelopeManual; return true;
        case 7: source = QPrinter::Auto; return true;
        case 8: source = QPrinter::Tractor; return true;
        case 9: source = QPrinter::SmallFormat; return true;
        case 10: source = QPrinter::LargeFormat; return true;
        case 11: source = QPrinter::LargeCapacity; return true;
        case 14: source = QPrinter::Cassette; return true;
        case 15: source = QPrinter::FormSource; return true;
        // The caller's source keeps its previous value here.
        default: return false;
    }
}

}  // namespace nchi

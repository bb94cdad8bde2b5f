// The codes the printer settings are remembered by (paper size, paper bin,
// orientation), as stored in NCHISET.INI, and their Qt counterparts.
#pragma once

#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <string>

namespace nchi {

struct Paper {
    const char* name;  // "A4", "Letter", … (as given to nchi-batch --paper, any case)
    int code;          // paper size code
    double width, height;
    QPageSize::Unit unit;
};

inline constexpr int kOrientPortrait = 1;
inline constexpr int kOrientLandscape = 2;

// The paper of a name or code; nullptr for an unknown name, A4 for an
// unknown code.
const Paper* PaperByName(const std::string& name);
const Paper& PaperByCode(int code);
QPageSize PageSizeOf(const Paper& paper);
// The code of a Qt page size (0 when it is none of the known papers).
int PaperCodeOf(const QPageSize& size);
int OrientationCodeOf(QPageLayout::Orientation orientation);
int PaperBinCodeOf(QPrinter::PaperSource source);
// The paper source of a bin code; false for a code without one (0, 12, 13
// and codes outside 1 … 15).
bool PaperSourceOf(int binCode, QPrinter::PaperSource& source);

}  // namespace nchi

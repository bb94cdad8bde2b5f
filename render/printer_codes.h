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

// The texts the printer settings show for the codes: the index is the code
// (bins 12 and 13 have none). Codes outside the tables show the text of 0.
inline constexpr const char* kPaperSizeNames[16] = {
    "その他(不明)",
    "レター、8 1/2 x 11 inch",
    "レター スモール、8 1/2 x 11 inch",
    "タブロイド、11 x 17 inch",
    "レジャー、17 x 11 inch",
    "リーガル、8 1/2 x 14 inch",
    "ステートメント、5 1/2 x 8 1/2 inch",
    "エグゼクティブ、7 1/2 x 10 1/2 inch",
    "A3、297 x 420 mm",
    "A4、210 x 297 mm",
    "A4 Small、210 x 297 mm",
    "A5、148 x 210 mm",
    "B4、250 x 354 mm",
    "B5、182 x 257 mm",
    "フォリオ、8 1/2 x 13 inch",
    "クォート、215 x 275 mm",
};
inline constexpr const char* kPaperBinNames[15] = {
    "その他(不明)", "上部トレイ",       "下部トレイ",   "中央トレイ",     "手差し",
    "封筒フィーダ", "封筒、手差し可",   "自動(既定値)", "トラクタフィーダ", "小型フィーダ",
    "大型トレイ",   "大容量フィーダ",   "",             "",               "カセットカートリッジ",
};
// The order the lists show them in.
inline constexpr int kPaperSizeListOrder[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 0};
inline constexpr int kPaperBinListOrder[13] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 14, 0};
// A code as the lists show it: codes without a text become 0.
inline int ShownPaperSizeCode(int code) { return code >= 0 && code <= 15 ? code : 0; }
inline int ShownPaperBinCode(int code) { return code >= 0 && code <= 14 && code != 12 && code != 13 ? code : 0; }

}  // namespace nchi

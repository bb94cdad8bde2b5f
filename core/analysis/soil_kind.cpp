/*
 * Works out the main soil of a layer, and from it the kind, from a Japanese name or a symbol. Text
 * is first brought to one spelling in UTF-32, so that comparisons go character by character. A
 * name is taken apart into brackets, pieces and segments, and each step hands a partial reading
 * back up; the kind is set last, from the main soil. Symbols given on their own take a separate
 * path, split at underscores. The string views passed between the steps point into strings held by
 * the callers, which have to outlive the reading.
 */
#include "core/analysis/soil_kind.h"

#include <algorithm>
#include <array>
#include <vector>

#include "core/base/cp932.h"
#include "core/base/strings.h"

namespace nchi {

namespace {

// --- characters --------------------------------------------------------------

std::u32string decodeToCodePoints(std::string_view s) {
    std::u32string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        const auto b = static_cast<unsigned char>(s[i]);
        // The lead byte tells how many bytes follow: 0xE7 matches the pattern 1110xxxx and gives
        // 2, while a stray 0x80 cannot lead and gives -1.
        const int extra = b < 0x80 ? 0 : (b & 0xE0) == 0xC0 ? 1 : (b & 0xF0) == 0xE0 ? 2 : (b & 0xF8) == 0xF0 ? 3 : -1;
        // A sequence cut off by the end of the text is caught here, which keeps the inner loop
        // within s: with 2 bytes to follow at index 4 of a 6-byte text, 4 + 2 >= 6 holds.
        if (extra < 0 || i + static_cast<size_t>(extra) >= s.size() + (extra == 0 ? 1 : 0)) {
            out += U'\uFFFD';
            ++i;
            continue;
        }
        char32_t c = extra == 0 ? b : b & (0x3F >> extra);
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            const auto n = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
            if ((n & 0xC0) != 0x80) ok = false;
            c = (c << 6) | (n & 0x3F);
        }
        out += ok ? c : U'\uFFFD';
        // After a broken sequence only its lead byte is passed over, so a character that starts
        // among the bytes behind it is still read.
        i += ok ? static_cast<size_t>(extra) + 1 : 1;
    }
    return out;
}

// The way back to UTF-8, needed by ReadSoilSymbol, whose splitting and symbol comparisons work on
// bytes.
std::string encodeCodePoints(std::u32string_view s) {
    std::string out;
    for (char32_t c : s) {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

// U+FF61..U+FF9D as full-width characters.
constexpr std::u32string_view kHalfWidthKana =
    U"。「」、・ヲァィゥェォャュョッーアイウエオカキクケコサシスセソタチツテトナニヌネノハヒフヘホマミムメモヤユヨラリルレロワン";

bool takesVoicedMark(char32_t c) {
    return (c >= U'カ' && c <= U'ト' && (c - U'カ') % 2 == 0) || (c >= U'ハ' && c <= U'ホ' && (c - U'ハ') % 3 == 0) ||
           c == U'ウ';
}
// Unicode orders this row in threes, plain, voiced, semi-voiced (ハ, バ, パ), so the plain ones are
// those at a multiple of 3 from ハ and the semi-voiced form lies 2 further on.
bool takesSemiVoicedMark(char32_t c) { return c >= U'ハ' && c <= U'ホ' && (c - U'ハ') % 3 == 0; }

// The name as it is read: the characters as shown, half-width katakana as
// full-width, full-width Latin letters, digits and signs as ASCII.
std::u32string readingForm(std::string_view name) {
    const std::u32string in = decodeToCodePoints(standardText(name));
    std::u32string out;
    out.reserve(in.size());
    for (size_t i = 0; i < in.size(); ++i) {
        const char32_t c = in[i];
        // This block lies 0xFEE0 above ASCII: Ａ at 0xFF21 becomes 0x41. The full-width brackets
        // and digits in it reach the later steps as ASCII.
        if (c >= 0xFF01 && c <= 0xFF5E) {
            out += c - 0xFEE0;
        } else if (c >= 0xFF61 && c <= 0xFF9D) {
            char32_t k = kHalfWidthKana[c - 0xFF61];
            // Half-width text writes a sound mark as a character of its own. It is merged into the
            // kana before it and skipped by the extra ++i; a mark that is not merged is kept as it
            // stands. At the end of the text 0 stands for "no next character".
            const char32_t next = i + 1 < in.size() ? in[i + 1] : 0;
            if (next == 0xFF9E && takesVoicedMark(k)) {
                // ヴ does not follow ウ directly in Unicode as the other voiced forms follow their
                // plain ones, so it needs its own case.
                k = k == U'ウ' ? U'ヴ' : k + 1;
                ++i;
            } else if (next == 0xFF9F && takesSemiVoicedMark(k)) {
                k += 2;
                ++i;
            }
            out += k;
        } else if (c == U'－' || c == U'‐' || c == U'−') {
            out += U'-';
        } else {
            out += c;
        }
    }
    return out;
}

bool isSoilBlank(char32_t c) { return c == U' ' || c == U'\t' || c == U'\u3000'; }

std::u32string_view trimBlanks32(std::u32string_view s) {
    while (!s.empty() && isSoilBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && isSoilBlank(s.back())) s.remove_suffix(1);
    return s;
}

bool finishesWith(std::u32string_view s, std::u32string_view tail) {
    return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}
bool beginsWith(std::u32string_view s, std::u32string_view head) {
    return s.size() >= head.size() && s.substr(0, head.size()) == head;
}
bool holds(std::u32string_view s, std::u32string_view part) { return s.find(part) != std::u32string_view::npos; }

// --- words ---------------------------------------------------------------------

struct SoilWord {
    // Compared with text already in the reading form, so a word has to be entered with full-width
    // katakana; a half-width entry would not match.
    std::u32string_view word;
    MainSoil main;
    bool silt = false;
};

// The soil words a name may end with; the longest one at the end decides.
// A name ending in 土 without one of these (盛土, 表土, 礫混り土) tells nothing.
constexpr std::array<SoilWord, 41> kSoilWords{{
    {U"岩", MainSoil::Rock},
    {U"岩盤", MainSoil::Rock},
    {U"チャート", MainSoil::Rock},
    {U"風化帯", MainSoil::Rock},
    {U"破砕帯", MainSoil::Rock},
    {U"ホルンフェルス", MainSoil::Rock},
    {U"礫", MainSoil::Gravel},
    {U"れき", MainSoil::Gravel},
    {U"レキ", MainSoil::Gravel},
    {U"玉石", MainSoil::Gravel},
    {U"転石", MainSoil::Gravel},
    {U"砂利", MainSoil::Gravel},
    {U"砕石", MainSoil::Gravel},
    {U"栗石", MainSoil::Gravel},
    {U"礫質土", MainSoil::Gravel},
    {U"砂", MainSoil::Sand},
    {U"すな", MainSoil::Sand},
    {U"砂質土", MainSoil::Sand},
    {U"マサ", MainSoil::Sand},
    {U"マサ土", MainSoil::Sand},
    {U"まさ土", MainSoil::Sand},
    {U"真砂土", MainSoil::Sand},
    {U"シラス", MainSoil::Sand},
    {U"しらす", MainSoil::Sand},
    {U"粘土", MainSoil::Cohesive},
    {U"シルト", MainSoil::Cohesive, true},
    {U"粘性土", MainSoil::Cohesive},
    {U"有機質土", MainSoil::Cohesive},
    {U"腐植土", MainSoil::Cohesive},
    {U"腐植物", MainSoil::Cohesive},
    {U"泥炭", MainSoil::Cohesive},
    {U"ピート", MainSoil::Cohesive},
    {U"ローム", MainSoil::Cohesive},
    {U"黒ボク", MainSoil::Cohesive},
    {U"黒ぼく", MainSoil::Cohesive},
    {U"火山灰", MainSoil::Cohesive},
    {U"泥", MainSoil::Cohesive},
    {U"ヘドロ", MainSoil::Cohesive},
    {U"関東ローム", MainSoil::Cohesive},
    {U"粘土質土", MainSoil::Cohesive},
    {U"シルト質土", MainSoil::Cohesive, true},
}};

// Fill markers: a segment that is one of them, or begins with one.
constexpr std::array<std::u32string_view, 5> kFillWords{U"盛土", U"埋土", U"盛り土", U"埋め土", U"埋戻し土"};

bool isSeparator(char32_t c) {
    return c == U'、' || c == U'，' || c == U',' || c == U'・' || c == U'/' || c == U'／' || c == U';' ||
           c == U'；' || isSoilBlank(c);
}

char32_t closingOf(char32_t open) {
    switch (open) {
    case U'(': return U')';
    case U'（': return U'）';
    case U'[': return U']';
    case U'［': return U'］';
    case U'〔': return U'〕';
    case U'【': return U'】';
    case U'「': return U'」';
    case U'<': return U'>';
    case U'＜': return U'＞';
    default: return 0;
    }
}

// Numbers and marks after a soil word: 砂礫1, 粘土②, As-1, Dg'.
bool isTrailingMark(char32_t c) {
    // Besides ASCII digits these ranges cover the circled numbers 1 to 20 and the Roman numeral
    // characters. Letters are not marks, so stripping marks leaves a word's own characters alone.
    return (c >= U'0' && c <= U'9') || (c >= 0x2460 && c <= 0x2473) || (c >= 0x2160 && c <= 0x217F) || c == U'-' ||
           c == U'\'' || c == U'’' || c == U'′' || c == U'_' || c == U'.';
}

bool isAsciiLetter(char32_t c) { return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z'); }
char32_t lowerLetter(char32_t c) { return c >= U'A' && c <= U'Z' ? c + (U'a' - U'A') : c; }

// A stratum symbol: age letter and soil letter, marks after them.
SoilReading readStratumSymbol(std::u32string_view s) {
    // Upper and lower case read alike, and marks after the letters are ignored: "As-1" gives sand,
    // "Dg'" gravel, and "Bs" sand with the fill flag. Symbol is set only at the end, so a caller
    // can tell a match from a plain name by it.
    SoilReading r;
    if (s.empty() || !isAsciiLetter(s[0])) return r;
    for (char32_t c : s)
        if (c >= 0x80) return r;
    // the letters, then only numbers and marks
    size_t letters = 0;
    while (letters < s.size() && isAsciiLetter(s[letters])) ++letters;
    for (size_t i = letters; i < s.size(); ++i)
        if (!isTrailingMark(s[i])) return r;
    // A third letter is allowed but has no effect on the result; with four or more the text is
    // taken as a word.
    if (letters > 3) return r;
    const char32_t age = lowerLetter(s[0]);
    const char32_t soil = letters >= 2 ? lowerLetter(s[1]) : 0;
    if (age == U'l' && soil == U'm') {
        r.Main = MainSoil::Cohesive;
    } else if (age == U'a' || age == U'd' || age == U't' || age == U'b') {
        r.Fill = age == U'b';
        switch (soil) {
        case U'm': r.Silt = true; [[fallthrough]];
        case U'c': case U'p': case U'o': r.Main = MainSoil::Cohesive; break;
        case U's': r.Main = MainSoil::Sand; break;
        case U'g': r.Main = MainSoil::Gravel; break;
        default:
            // "B" alone passes as fill without a main soil. Any other unlisted soil letter returns
            // a fresh reading, which also drops the Fill set above.
            if (!(age == U'b' && letters == 1)) return SoilReading{};
        }
    } else {
        return r;
    }
    r.Symbol = true;
    return r;
}

// One piece of a name between separators, without brackets.
SoilReading readSegment(std::u32string_view seg) {
    SoilReading r;
    seg = trimBlanks32(seg);
    while (!seg.empty() && isTrailingMark(seg.back()) && !isAsciiLetter(seg.front())) seg.remove_suffix(1);
    if (finishesWith(seg, U"層") && seg.size() > 1) seg.remove_suffix(1);
    seg = trimBlanks32(seg);
    if (seg.empty()) return r;
    // Tested before the word lists, and on Symbol instead of Main, because a lone "B" is a valid
    // symbol that names no main soil.
    if (const SoilReading sym = readStratumSymbol(seg); sym.Symbol) return sym;
    for (std::u32string_view fill : kFillWords)
        if (holds(seg, fill)) {
            r.Fill = true;
            // Only a leading marker is cut off, leaving the rest to name the soil: "盛土砂礫" sets
            // Fill and goes on as "砂礫", which is gravel. Plain "盛土" leaves nothing, so Main stays
            // None.
            if (beginsWith(seg, fill)) seg.remove_prefix(fill.size());
        }
    size_t longest = 0;
    for (const SoilWord& w : kSoilWords)
        if (w.word.size() > longest && finishesWith(seg, w.word)) {
            longest = w.word.size();
            r.Main = w.main;
            r.Silt = w.silt;
        }
    return r;
}

// Reads a text without brackets: the pieces from the last one back, the
// first that tells a main soil decides; fill markers anywhere mark it.
SoilReading readPieces(std::u32string_view text) {
    std::vector<std::u32string_view> pieces;
    size_t start = 0;
    // Runs one step past the end so that the last piece is closed like the others. Separators in a
    // row give no empty pieces.
    for (size_t i = 0; i <= text.size(); ++i)
        if (i == text.size() || isSeparator(text[i])) {
            if (i > start) pieces.push_back(text.substr(start, i - start));
            start = i + 1;
        }
    SoilReading out;
    bool decided = false;
    for (auto p = pieces.rbegin(); p != pieces.rend(); ++p) {
        const SoilReading r = readSegment(*p);
        out.Fill = out.Fill || r.Fill;
        // The loop goes on after the decision because an earlier piece may still carry a fill
        // marker: "盛土・砂礫" takes gravel from the last piece and Fill from the first. A symbol
        // decides even without a main soil.
        if (!decided && (r.Main != MainSoil::None || r.Symbol)) {
            out.Main = r.Main;
            out.Symbol = r.Symbol;
            out.Silt = r.Silt;
            decided = true;
        }
    }
    return out;
}

// Text outside the brackets has precedence, and a bracket supplies the main soil only where none
// was found: "盛土(砂質土)" gives sand with Fill, while "砂礫(粘土)" stays gravel.
SoilReading readBracketed(std::u32string_view text, int depth) {
    text = trimBlanks32(text);
    // brackets: what stands outside them is read first, then the brackets
    // from the last one back
    std::u32string outside;
    std::vector<std::u32string_view> groups;
    for (size_t i = 0; i < text.size(); ++i) {
        const char32_t close = closingOf(text[i]);
        if (close == 0) {
            outside += text[i];
            continue;
        }
        // Counts openings of the same form, so that a nested pair does not end the group early.
        // Brackets of other forms are passed over here.
        int level = 0;
        size_t j = i;
        for (; j < text.size(); ++j) {
            if (text[j] == text[i]) ++level;
            else if (text[j] == close && --level == 0) break;
        }
        // A bracket that is not closed takes everything up to the end of the text as its content.
        groups.push_back(text.substr(i + 1, (j < text.size() ? j : text.size()) - i - 1));
        outside += U'　';  // a bracket separates what stands around it
        i = j;
    }
    SoilReading r = readPieces(outside);
    // Recursion stops one level down: inside a bracket the text around a further bracket is read,
    // but the content of that further one is not.
    if (depth > 0) return r;
    for (auto g = groups.rbegin(); g != groups.rend(); ++g) {
        const SoilReading inner = readBracketed(*g, depth + 1);
        if (r.Main == MainSoil::None && inner.Main != MainSoil::None) {
            r.Main = inner.Main;
            r.Symbol = inner.Symbol;
            r.Silt = inner.Silt;
        }
        r.Fill = r.Fill || inner.Fill;
    }
    return r;
}

bool isUpper(char c) { return c >= 'A' && c <= 'Z'; }

// Rock symbols of the exchange data and of geological logs (a capital and
// small letters). Unit symbols of the same form (Tl talus, Dt debris) are
// not rocks, so only these count.
constexpr std::array<std::string_view, 30> kRockSymbols{
    "Ss", "Ms", "Sh", "Cht", "Ch", "Mx", "Gr", "An", "Ba", "Tf", "Wtf", "Lt", "Tb", "Cg", "Ls",
    "Sl", "Ph", "Sch", "Gn", "Hf", "Po", "Rh", "Da", "Gb", "Di", "Sp", "Gs", "Md", "Br", "Pl"};

}  // namespace

SoilKind KindOfMainSoil(MainSoil main) {
    switch (main) {
    case MainSoil::Gravel:
    case MainSoil::Sand: return SoilKind::Sandy;
    case MainSoil::Cohesive: return SoilKind::Cohesive;
    case MainSoil::Rock: return SoilKind::Rock;
    case MainSoil::None: break;
    }
    return SoilKind::Unknown;
}

SoilReading ReadSoilName(std::string_view name) {
    const std::u32string text = readingForm(name);
    SoilReading r;
    const std::u32string_view t = trimBlanks32(text);
    // Comes before the splitting, which would otherwise let the last soil named decide. On this
    // path fill markers are not looked for either.
    if (holds(t, U"互層")) {
        // an alternation of rocks is rock; one of soils tells no single kind
        r.Main = holds(t, U"岩") ? MainSoil::Rock : MainSoil::None;
    } else {
        r = readBracketed(t, 0);
    }
    r.Kind = KindOfMainSoil(r.Main);
    return r;
}

SoilReading ReadSoilSymbol(std::string_view symbol) {
    const std::u32string form = readingForm(symbol);
    const std::string text = encodeCodePoints(trimBlanks32(form));
    SoilReading r;
    std::vector<std::string> parts;
    for (const std::string& p : splitText(text, '_'))
        if (!p.empty()) parts.push_back(p);
    // "BS_GS": fill of sandy gravel; "WR_Cht": weathered chert
    std::string main;
    bool weathered = false;
    for (const std::string& p : parts) {
        // Prefix parts only set flags; of the remaining parts the last one becomes the main
        // symbol. "BS_GS" gives Fill and "GS", "WR_Cht" gives weathered and "Cht".
        if (p == "BS" || p == "B") r.Fill = true;
        else if (p == "WR") weathered = true;
        else main = p;
    }
    // the main soil stands before an admixture ("GS-M": sandy gravel with silt)
    main = main.substr(0, main.find_first_of("-("));
    // Case separates the two systems: in an all-capital symbol the first letter names the soil, so
    // "GS" is gravel, while a mixed-case one such as "Gr" is looked up among the rocks. The test
    // for empty is needed because all_of is true for an empty range and main[0] is read next.
    if (!main.empty() && std::all_of(main.begin(), main.end(), isUpper)) {
        switch (main[0]) {
        case 'G': r.Main = MainSoil::Gravel; break;
        case 'S': r.Main = MainSoil::Sand; break;
        case 'M': r.Silt = true; [[fallthrough]];
        case 'C': case 'O': case 'V': r.Main = MainSoil::Cohesive; break;
        default: break;
        }
    } else if (main == "Pt" || main == "Cs" || main == "Mk") {
        r.Main = MainSoil::Cohesive;
    } else if (std::find(kRockSymbols.begin(), kRockSymbols.end(), main.substr(0, main.find_first_of("0123456789"))) !=
               kRockSymbols.end()) {
        r.Main = MainSoil::Rock;
    }
    // Covers "WR" alone or with an unlisted symbol; a main soil already found is kept.
    if (weathered && r.Main == MainSoil::None) r.Main = MainSoil::Rock;
    r.Kind = KindOfMainSoil(r.Main);
    return r;
}

// The name has precedence, and the symbol is read only when the name gives no main soil, which
// includes alternations of soils. "盛土" with "GS" keeps Fill from the name, takes gravel from the
// symbol and sets BySymbol. A symbol that adds only Fill leaves BySymbol untouched, since that
// flag tells where the main soil came from.
SoilReading ReadLayerSoil(std::string_view name, std::string_view symbol) {
    SoilReading r = ReadSoilName(name);
    if (r.Main != MainSoil::None || symbol.empty()) return r;
    const SoilReading s = ReadSoilSymbol(symbol);
    if (s.Main == MainSoil::None && !s.Fill) return r;
    r.Fill = r.Fill || s.Fill;
    if (s.Main != MainSoil::None) {
        r.Main = s.Main;
        r.Kind = s.Kind;
        r.Silt = s.Silt;
        r.BySymbol = true;
    }
    return r;
}

const char* SoilKindText(SoilKind kind) {
    switch (kind) {
    case SoilKind::Sandy: return "砂質土";
    case SoilKind::Cohesive: return "粘性土";
    case SoilKind::Rock: return "岩";
    case SoilKind::Unknown: break;
    }
    return "不明";
}

}  // namespace nchi

/*
 * Moves a whole project to and from a text of consecutive fields that starts with a version mark.
 * Reading maps the mark to a number from 1 to 5, and one body reader then takes the fields in file
 * order, with the number deciding which are present. Writing builds the text in the layout of
 * version 4. Before the disk is touched, the project's texts are checked for characters that
 * cannot be stored, and the built text is read back through the same body reader and compared. The
 * field order in the reader and in the text builder must therefore change together.
 */
#include "core/settings_file.h"

#include <vector>

#include "core/fields.h"
#include "core/file_kind.h"
#include "core/text.h"

namespace nchi {

namespace {

// Fields carry no names, so position alone gives them meaning, and the && and || chains stop at
// the first field that fails. What a version does not hold stays as the caller had it, except the
// two scales of the strata, which are reset for versions 1 and 2.
bool readBody(FieldReader& in, int version, NchiProject& p) {
    if (!in.readText(p.FigName)) return false;
    if (!in.readInt(p.FigNamePos) || !in.readInt(p.DrawDir) || !in.readSingle(p.HistPitch[0]) ||
        !in.readSingle(p.HistPitch[1]))
        return false;
    if (!in.readSingle(p.PageMargin[0]) || !in.readSingle(p.PageMargin[1]) || !in.readInt(p.FigReserved))
        return false;
    if (version >= 4 && !in.readInt(p.YAxisMode)) return false;
    // Version 5 has this pair here, straight after YAxisMode, while version 4 has it at the very
    // end. Reading it at the wrong place would shift every field after it.
    if (version == 5 && (!in.readInt(p.StDevMode) || !in.readInt(p.TypicalN))) return false;
    if (version >= 2) {
        if (!in.readText(p.HeaderText) || !in.readInt(p.HeaderPos) || !in.readText(p.HeaderFont) ||
            !in.readSingle(p.HeaderSize))
            return false;
        if (!in.readText(p.FooterText) || !in.readInt(p.FooterPos) || !in.readText(p.FooterFont) ||
            !in.readSingle(p.FooterSize))
            return false;
    }
    // The file stores no count: as many borings and strata are read as the project's containers
    // hold, so resizing either container changes the file format.
    for (auto& b : p.Borings)
        if (!in.readText(b.NFile) || !in.readText(b.ClmFile)) return false;
    for (auto& s : p.Strata) {
        if (!in.readText(s.Name) || !in.readInt(s.PitchMode) || !in.readSingle(s.ClassWidth) ||
            !in.readSingle(s.ClassMax))
            return false;
        if (!in.readText(s.FreePitch) || !in.readInt(s.BarWidthMode) || !in.readSingle(s.NMaxConv) ||
            !in.readInt(s.IgnoreZeroPen) || !in.readLong(s.BarColor))
            return false;
        if (version >= 3 && (!in.readInt(s.RelDensityScale) || !in.readInt(s.ConsistencyScale))) return false;
    }
    if (version <= 2) {
        for (auto& s : p.Strata) s.RelDensityScale = s.ConsistencyScale = 0;
    }
    // The closing pair is optional in version 4. A file that ends after the last stratum is still
    // complete, and both values then stay as they were in the project.
    if (version == 4 && !in.atEnd()) {
        if (!in.readInt(p.StDevMode) || !in.readInt(p.TypicalN)) return false;
    }
    return true;
}

}  // namespace

bool HasSettingsExtension(const std::string& path) { return FileKindOf(path) == FileKind::Settings; }

Status ReadSettingsFile(const std::string& path, NchiProject& p, int* versionOut) {
    std::string text;
    Status st = readTextFile(path, text);
    // Stays 0 when the file cannot be read or its first field is not a known mark.
    int version = 0;
    if (st) {
        FieldReader in(text, path);
        std::string head;
        if (in.readText(head)) {
            static const char* kVersions[] = {"TVG001", "TVG002", "TVG003", "TVG004", "TVG005"};
            // The whole mark must match, in upper case: "TVG003" matches at v = 2 and gives
            // version 3.
            for (int v = 0; v < 5; ++v)
                if (head == kVersions[v]) version = v + 1;
            // With an unknown mark the body is not read and the status stays a success, so a
            // caller can tell this case only by the version 0 handed back below.
            if (version > 0 && !readBody(in, version, p)) st = in.status();
        } else {
            st = in.status();  // an empty file has not even a first field
        }
    }
    if (versionOut) *versionOut = version;
    p.ProjectDirty = 0;
    return st;
}

// The calls follow the version 4 path of readBody field by field.
std::string SettingsFileText(const NchiProject& p) {
    FieldWriter w;
    w.text("TVG004").endLine();
    w.text(p.FigName).endLine();
    w.integer(p.FigNamePos).integer(p.DrawDir).number(p.HistPitch[0]).number(p.HistPitch[1]).endLine();
    w.number(p.PageMargin[0]).number(p.PageMargin[1]).integer(p.FigReserved).integer(p.YAxisMode).endLine();
    w.text(p.HeaderText).integer(p.HeaderPos).text(p.HeaderFont).number(p.HeaderSize).endLine();
    w.text(p.FooterText).integer(p.FooterPos).text(p.FooterFont).number(p.FooterSize).endLine();
    for (const auto& b : p.Borings) w.text(b.NFile).text(b.ClmFile).endLine();
    for (const auto& s : p.Strata) {
        w.text(s.Name).integer(s.PitchMode).number(s.ClassWidth).number(s.ClassMax).endLine();
        w.text(s.FreePitch).integer(s.BarWidthMode).number(s.NMaxConv).integer(s.IgnoreZeroPen).integer(s.BarColor);
        w.endLine();
        w.integer(s.RelDensityScale).integer(s.ConsistencyScale).endLine();
    }
    // Always written, although a version 4 file may lack it, so that the read-back finds both
    // values.
    w.integer(p.StDevMode).integer(p.TypicalN).endLine();
    // A valid text holds at least the mark, so an empty result can only mean that the writer
    // refused a value.
    return w.valid() ? w.str() : std::string();
}

namespace {

// A text of the project that the file's character set cannot hold: the
// failure names the text and the character. For the file names of the
// borings the user is told to move the files.
Status checkStorable(const std::string& path, const NchiProject& p) {
    // File names are checked before the other texts, so when both kinds have a bad character the
    // advice about moving files is given.
    for (const BoringSlot& b : p.Borings) {
        for (const std::string* file : {&b.NFile, &b.ClmFile}) {
            if (auto ch = firstUnencodable(*file))
                return Status::failure(path + "\n\n" + *file + "\n\nこのファイル名の「" + *ch +
                                           "」は設定ファイルに保存できない文字です。"
                                           "この文字を含まないフォルダにファイルを移し、"
                                           "調査孔のファイルを指定し直してから保存してください。",
                                       msg::kPathNotStorable);
        }
    }
    std::vector<const std::string*> texts = {&p.FigName, &p.HeaderText, &p.HeaderFont, &p.FooterText, &p.FooterFont};
    for (const StratumSetting& s : p.Strata) {
        texts.push_back(&s.Name);
        texts.push_back(&s.FreePitch);
    }
    for (const std::string* t : texts) {
        if (auto ch = firstUnencodable(*t))
            return Status::failure(path + "\n\n「" + *t + "」の「" + *ch + "」は設定ファイルに保存できない文字です。",
                                   msg::kCannotEncode);
    }
    return Status::success();
}

// Reads a file text as written back into a copy of the project and tells
// whether every value came back the same.
bool readsBackTheSame(const std::string& text, const NchiProject& p) {
    // The copy starts out equal to the project, so a field that readBody skipped would pass the
    // comparison unnoticed. A new field needs reading there and comparing here.
    NchiProject q = p;
    FieldReader in(text, std::string());
    std::string head;
    if (!in.readText(head) || head != "TVG004" || !readBody(in, 4, q)) return false;
    return q.FigName == p.FigName && q.FigNamePos == p.FigNamePos && q.DrawDir == p.DrawDir &&
           q.HistPitch == p.HistPitch && q.PageMargin == p.PageMargin && q.FigReserved == p.FigReserved &&
           q.YAxisMode == p.YAxisMode && q.StDevMode == p.StDevMode && q.TypicalN == p.TypicalN &&
           q.HeaderText == p.HeaderText && q.HeaderPos == p.HeaderPos && q.HeaderFont == p.HeaderFont &&
           q.HeaderSize == p.HeaderSize && q.FooterText == p.FooterText && q.FooterPos == p.FooterPos &&
           q.FooterFont == p.FooterFont && q.FooterSize == p.FooterSize && q.Borings == p.Borings &&
           q.Strata == p.Strata;
}

}  // namespace

Status WriteSettingsFile(const std::string& path, NchiProject& p) {
    // Every check comes before writeTextFile, so a refused save does not reach the existing file.
    if (Status st = checkStorable(path, p); !st) return st;
    std::string text = SettingsFileText(p);
    if (text.empty()) return Status::failure(path, msg::kQuoteInText);
    // what is saved must open again with the same values
    if (!readsBackTheSame(text, p)) return Status::failure(path, msg::kWouldNotReadBack);
    Status st = writeTextFile(path, text);
    if (st) p.ProjectDirty = 0;
    return st;
}

}  // namespace nchi

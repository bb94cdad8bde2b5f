// File kinds by name: one table of paths, each with its kind, extension and
// the two renamings the save commands offer.
#include <gtest/gtest.h>

#include "core/base/file_kind.h"
#include "core/formats/settings_file.h"

namespace nchi {
namespace {

struct NameCase {
    const char* path;
    FileKind kind;
    const char* ext;       // ExtensionOf
    const char* asClm;     // ReplaceExtension(path, "CLM")
    const char* asTvg;     // ReplaceExtensions(path, "TVG")
};

// clang-format off
const NameCase kNames[] = {
    // a point in a folder name starts no extension
    {"/home/u/site.v2/B-1.NCH", FileKind::NValue,   "NCH", "/home/u/site.v2/B-1.CLM", "/home/u/site.v2/B-1.TVG"},
    {"/data/old.tv/B1",         FileKind::Other,    "",    "/data/old.tv/B1.CLM",     "/data/old.tv/B1.TVG"},
    {"/a/b.nch/project",        FileKind::Other,    "",    "/a/b.nch/project.CLM",    "/a/b.nch/project.TVG"},
    {"dir.clm/file",            FileKind::Other,    "",    "dir.clm/file.CLM",        "dir.clm/file.TVG"},
    // names written on Windows
    {"C:\\調査\\B-1.NCH",       FileKind::NValue,   "NCH", "C:\\調査\\B-1.CLM",       "C:\\調査\\B-1.TVG"},
    {"C:\\調査.旧\\B-1",        FileKind::Other,    "",    "C:\\調査.旧\\B-1.CLM",    "C:\\調査.旧\\B-1.TVG"},
    {"D:\\x.y\\a.Tvx",          FileKind::Settings, "Tvx", "D:\\x.y\\a.CLM",          "D:\\x.y\\a.TVG"},
    // the program's own files count by the start of the extension, any case
    {"a.TVG",                   FileKind::Settings, "TVG", "a.CLM",                   "a.TVG"},
    {"a.tv",                    FileKind::Settings, "tv",  "a.CLM",                   "a.TVG"},
    {"a.t",                     FileKind::Other,    "t",   "a.CLM",                   "a.TVG"},
    {"b-1.nc1",                 FileKind::NValue,   "nc1", "b-1.CLM",                 "b-1.TVG"},
    {"B-1.Nch",                 FileKind::NValue,   "Nch", "B-1.CLM",                 "B-1.TVG"},
    {"a.tvg.nch",               FileKind::NValue,   "nch", "a.tvg.CLM",               "a.TVG"},
    {"x.y/a.Clm2",              FileKind::Stratum,  "Clm2","x.y/a.CLM",               "x.y/a.TVG"},
    {"a.b.clmx",                FileKind::Stratum,  "clmx","a.b.CLM",                 "a.TVG"},
    {"a.cl",                    FileKind::Other,    "cl",  "a.CLM",                   "a.TVG"},
    {"a.clm.bak",               FileKind::Other,    "bak", "a.clm.CLM",               "a.TVG"},
    // other programs' files by the whole extension, any case
    {"/x/B-1.data.BOR",         FileKind::BoringLog,   "BOR",  "/x/B-1.data.CLM",     "/x/B-1.TVG"},
    {"r.Gan",                   FileKind::RockLog,     "Gan",  "r.CLM",               "r.TVG"},
    {"r.bore",                  FileKind::Other,       "bore", "r.CLM",               "r.TVG"},
    {"B-1.xml",                 FileKind::ExchangeXml, "xml",  "B-1.CLM",             "B-1.TVG"},
    {"B-1.xml.txt",             FileKind::Other,       "txt",  "B-1.xml.CLM",         "B-1.TVG"},
    // no extension, an empty one, dot-files
    {"B1",                      FileKind::Other,    "",    "B1.CLM",                  "B1.TVG"},
    {"B1.",                     FileKind::Other,    "",    "B1.CLM",                  "B1.TVG"},
    {"/home/u/.nch",            FileKind::Other,    "",    "/home/u/.nch.CLM",        "/home/u/.nch.TVG"},
    {"/home/u/.b.NCH",          FileKind::NValue,   "NCH", "/home/u/.b.CLM",          "/home/u/.b.TVG"},
    {"/home/u/..",              FileKind::Other,    "",    "/home/u/...CLM",          "/home/u/...TVG"},
};
// clang-format on

TEST(FileKind, ByName) {
    for (const NameCase& c : kNames) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(FileKindOf(c.path), c.kind);
        EXPECT_EQ(ExtensionOf(c.path), c.ext);
        EXPECT_EQ(ReplaceExtension(c.path, "CLM"), c.asClm);
        EXPECT_EQ(ReplaceExtensions(c.path, "TVG"), c.asTvg);
        // the save commands' test of a settings file is the same rule
        EXPECT_EQ(HasSettingsExtension(c.path), c.kind == FileKind::Settings);
    }
}

TEST(FileKind, FileNameOf) {
    const struct {
        const char* path;
        const char* name;
    } cases[] = {
        {"/home/u/site.v2/B-1.NCH", "B-1.NCH"},
        {"C:\\調査\\B-1.NCH", "B-1.NCH"},
        {"B-1.NCH", "B-1.NCH"},
        {"/home/u/", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(FileNameOf(c.path), c.name);
    }
}

}  // namespace
}  // namespace nchi

// Finding the data files of a project made on Windows or moved with its
// files.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/model/moved_files.h"
#include "test_util.h"

namespace nchi {
namespace {

// A project folder with data files in it and in subfolders.
struct ProjectFolder {
    test::TempDir dir;
    // A name may lead through subfolders, so its parent folders are made before the file is
    // written. The bytes are the same for each file, since the cases differ only in names and
    // places.
    explicit ProjectFolder(std::initializer_list<const char*> files) {
        for (const char* f : files) {
            const std::string path = dir.file(f);
            std::filesystem::create_directories(std::filesystem::path(path).parent_path());
            test::writeBytes(path, "SPT001\r\n");
        }
    }
    std::string operator()(const std::string& rel) const { return dir.file(rel); }
};

TEST(MovedFiles, SearchTable) {
    struct Case {
        const char* what;
        std::initializer_list<const char*> files;
        std::string named;
        std::string expected;  // relative to the folder; empty: none
        // Counts the matches in any case, including those passed over: a/B-1.NCH beside b-1.NCH
        // gives 2.
        int candidates;
    };
    // The rows fix the order of preference: the folder itself beats a subfolder even when only the
    // subfolder's name has the same case, and between subfolders m/b-1.nch beats z/B-1.NCH by name
    // order. The row with b-1.nch and B-1.NCH side by side needs a file system that tells case
    // apart.
    const Case cases[] = {
        {"same name in the folder", {"B-1.NCH"}, "C:\\調査\\B-1.NCH", "B-1.NCH", 1},
        {"name in another case", {"b-1.nch"}, "C:\\調査\\B-1.NCH", "b-1.nch", 1},
        {"Japanese name, Linux path", {"No.１２.CLM"}, "/mnt/old/No.１２.clm", "No.１２.CLM", 1},
        {"in a subfolder", {"data/B-1.NCH", "B-2.NCH"}, "C:\\B-1.NCH", "data/B-1.NCH", 1},
        {"folder before subfolder", {"a/B-1.NCH", "b-1.NCH"}, "C:\\B-1.NCH", "b-1.NCH", 2},
        {"two subfolders: name order", {"z/B-1.NCH", "m/b-1.nch"}, "C:\\B-1.NCH", "m/b-1.nch", 2},
        {"same case before other case", {"b-1.nch", "B-1.NCH"}, "C:\\B-1.NCH", "B-1.NCH", 2},
        {"two levels deep is not searched", {"a/b/B-1.NCH"}, "C:\\B-1.NCH", "", 0},
        {"a folder of that name is no file", {"B-1.NCH/x"}, "C:\\B-1.NCH", "", 0},
        {"none", {"B-2.NCH"}, "C:\\調査\\B-1.NCH", "", 0},
        {"no name at all", {"B-1.NCH"}, "C:\\調査\\", "", 0},
    };
    for (const Case& c : cases) {
        ProjectFolder f(c.files);
        // No row expects -1, so a search that leaves the count unset fails even where 0 is
        // expected.
        int count = -1;
        const std::string found = FindMovedFile(c.named, f.dir.path(), &count);
        EXPECT_EQ(found, c.expected.empty() ? std::string() : f(c.expected)) << c.what;
        EXPECT_EQ(count, c.candidates) << c.what;
    }
}

TEST(MovedFiles, ProjectFileNames) {
    ProjectFolder f({"B-1.NCH", "B-1.CLM", "sub/B-2.nch", "B-3.NCH"});
    NchiProject p;
    p.Borings[0] = {"C:\\調査\\B-1.NCH", "C:\\調査\\B-1.CLM"};
    p.Borings[1] = {"C:\\調査\\B-2.NCH", "C:\\調査\\B-9.CLM"};  // the stratum file is nowhere
    // Rewritten to its full path below, yet not reported among the moved files.
    p.Borings[2] = {"B-3.NCH", ""};                              // relative to the project
    p.Borings[4] = {f("B-1.NCH"), f("B-1.CLM")};                 // already right
    const std::vector<MovedFile> moved = FindMovedProjectFiles(p, f.dir.path());
    // Two entries for slot 0 and one for slot 1. A wrong size has to end the test here, because
    // the entries are indexed next.
    ASSERT_EQ(moved.size(), 3u);
    EXPECT_EQ(moved[0].slot, 0);
    EXPECT_FALSE(moved[0].stratumFile);
    EXPECT_EQ(moved[0].named, "C:\\調査\\B-1.NCH");
    EXPECT_EQ(moved[0].found, f("B-1.NCH"));
    EXPECT_TRUE(moved[1].stratumFile);
    EXPECT_EQ(moved[2].slot, 1);
    EXPECT_EQ(moved[2].found, f("sub/B-2.nch"));
    EXPECT_EQ(p.Borings[0].NFile, f("B-1.NCH"));
    EXPECT_EQ(p.Borings[0].ClmFile, f("B-1.CLM"));
    EXPECT_EQ(p.Borings[1].NFile, f("sub/B-2.nch"));
    // A file that is not found keeps the name it had, and gets no entry in the list.
    EXPECT_EQ(p.Borings[1].ClmFile, "C:\\調査\\B-9.CLM");
    EXPECT_EQ(p.Borings[2].NFile, f("B-3.NCH"));
    EXPECT_EQ(p.Borings[2].ClmFile, "");
    EXPECT_EQ(p.Borings[4].NFile, f("B-1.NCH"));
}

}  // namespace
}  // namespace nchi

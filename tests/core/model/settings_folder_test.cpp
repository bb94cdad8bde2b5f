// Where the preferences live: the user's folder, or the program's own folder
// of a portable installation.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "core/model/settings_folder.h"
#include "test_util.h"

namespace nchi {
namespace {

TEST(SettingsFolder, RuleTable) {
    struct Case {
        const char* what;
        std::string program;
        ProgramFolderState state;
        std::string expected;
    };
    const std::string user = "/home/u/.config/nchi";
    const Case cases[] = {
        {"portable: writable folder with NCHISET.INI", "/opt/nchi", {true, true}, "/opt/nchi/"},
        {"writable folder without NCHISET.INI", "/opt/nchi/", {false, true}, "/home/u/.config/nchi/"},
        {"read-only folder with NCHISET.INI", "/usr/bin", {true, false}, "/home/u/.config/nchi/"},
        {"read-only folder without NCHISET.INI", "/usr/bin", {false, false}, "/home/u/.config/nchi/"},
        {"no program folder known", "", {true, true}, "/home/u/.config/nchi/"},
    };
    for (const Case& c : cases) EXPECT_EQ(ChooseSettingsFolder(c.program, c.state, user), c.expected) << c.what;
}

TEST(SettingsFolder, FolderOnDisk) {
    test::TempDir program;
    const std::string user = program.file("user");
    // a fresh folder: the user's folder
    EXPECT_EQ(FindSettingsFolder(program.path(), user), user + "/");
    EXPECT_FALSE(ProbeProgramFolder(program.path()).holdsSettings);
    EXPECT_TRUE(ProbeProgramFolder(program.path()).writable);
    // a folder named NCHISET.INI is no settings file
    std::filesystem::create_directory(program.file("NCHISET.INI"));
    EXPECT_EQ(FindSettingsFolder(program.path(), user), user + "/");
    std::filesystem::remove(program.file("NCHISET.INI"));
    // NCHISET.INI there: portable
    test::writeBytes(program.file("NCHISET.INI"), "MaxData=200\r\n");
    EXPECT_EQ(FindSettingsFolder(program.path(), user), program.path() + "/");
    EXPECT_EQ(FindSettingsFolder(program.path() + "/", user), program.path() + "/");
    // a missing program folder
    EXPECT_EQ(FindSettingsFolder(program.file("gone"), user), user + "/");
    // read-only (the super-user writes anywhere, so only for others)
    if (::geteuid() != 0) {
        std::filesystem::permissions(program.path(), std::filesystem::perms::owner_read |
                                                         std::filesystem::perms::owner_exec);
        EXPECT_EQ(FindSettingsFolder(program.path(), user), user + "/");
    }
}

}  // namespace
}  // namespace nchi

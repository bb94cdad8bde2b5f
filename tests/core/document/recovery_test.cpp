// Recovery copies: where they go, one per file of work (and per process for
// new data), what the header names, which copies are found after a crash,
// and a project put back as it was.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>

#include "core/document/recovery.h"
#include "core/formats/settings_file.h"
#include "core/model/field_table.h"
#include "test_util.h"

using namespace nchi;
using nchi::test::TempDir;

namespace {

// 2026-01-01 00:00:00 UTC (1735689600 for 2025-01-01, plus 365 days)
constexpr std::time_t kNewYear = 1767225600;

// Pins the process to UTC so the savedAt texts compared in these tests don't depend on the
// machine's time zone. tzset makes the C library take up the new TZ value. There is no destructor,
// so the zone stays set after the object goes out of scope.
struct Utc {
    Utc() {
        ::setenv("TZ", "UTC", 1);
        ::tzset();
    }
};

// Stands in for the check whether a process runs: every pid counts as ended, so made-up pids such
// as 100 and 200 give the same result whatever runs on the machine.
bool noneRunning(long) { return false; }

}  // namespace

TEST(Recovery, FolderFollowsTheStateHome) {
    const char* state = std::getenv("XDG_STATE_HOME");
    const char* home = std::getenv("HOME");
    // Copied before the first setenv, which may invalidate the pointers getenv returned. From here
    // on the pointers serve just to tell a variable that was unset from one that was empty.
    const std::string keptState = state ? state : "", keptHome = home ? home : "";
    struct Case {
        const char* name;
        const char* state;  // null: not set
        const char* home;
        const char* folder;
    };
    const Case cases[] = {
        {"state home set", "/s/state", "/h", "/s/state/nchi/recovery"},
        {"not set: under the home folder", nullptr, "/h", "/h/.local/state/nchi/recovery"},
        {"a relative state home is ignored", "rel", "/h", "/h/.local/state/nchi/recovery"},
        {"no home either: none", nullptr, nullptr, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A null entry removes the variable rather than setting it to an empty text, so each case
        // starts from its own environment and not from the one before.
        c.state ? ::setenv("XDG_STATE_HOME", c.state, 1) : ::unsetenv("XDG_STATE_HOME");
        c.home ? ::setenv("HOME", c.home, 1) : ::unsetenv("HOME");
        EXPECT_EQ(RecoveryFolder(), c.folder);
    }
    // Puts the environment back for the tests that run later in the same process.
    state ? ::setenv("XDG_STATE_HOME", keptState.c_str(), 1) : ::unsetenv("XDG_STATE_HOME");
    home ? ::setenv("HOME", keptHome.c_str(), 1) : ::unsetenv("HOME");
}

TEST(Recovery, OneCopyPerFileOfWork) {
    Utc utc;
    TempDir dir;
    const std::string folder = dir.file("state/nchi/recovery");  // made on the first write
    // WriteRecoveryCopy fills in the file and savedAt of the copy it is given, so the lambda
    // returns that copy for the checks below. It uses EXPECT because ASSERT can't be used in a
    // function that returns a value.
    auto write = [&](RecoveryKind kind, const std::string& path, long pid, const std::string& text) {
        RecoveryCopy c{kind, path, {}, pid, {}};
        EXPECT_TRUE(WriteRecoveryCopy(folder, c, text, kNewYear).ok);
        return c;
    };
    const RecoveryCopy a1 = write(RecoveryKind::Project, "/p/a.TVG", 100, "first");
    const RecoveryCopy a2 = write(RecoveryKind::Project, "/p/a.TVG", 200, "second");  // another instance, same project
    write(RecoveryKind::Project, "/p/b.TVG", 100, "b");
    write(RecoveryKind::Project, "", 100, "new of 100");
    write(RecoveryKind::Project, "", 200, "new of 200");
    write(RecoveryKind::NValueData, "/p/a.TVG", 100, "an N-value file of the same name");
    // Pids 100 and 200 lead to the same file: for work that has a path, the pid plays no part in
    // where the copy goes.
    EXPECT_EQ(a1.file, a2.file);
    EXPECT_EQ(a1.savedAt, "2026/01/01 00:00:00");

    const std::vector<RecoveryCopy> found = FindRecoveryCopies(folder, noneRunning);
    ASSERT_EQ(found.size(), 5u);  // a.TVG once, b.TVG, two new projects, the editor's
    int newOnes = 0;
    // All copies carry the same time, so the loop tells them apart by content instead of relying
    // on their order.
    for (const RecoveryCopy& c : found) {
        SCOPED_TRACE(c.file);
        EXPECT_EQ(c.savedAt, "2026/01/01 00:00:00");
        std::string text;
        ASSERT_TRUE(ReadRecoveryText(c, text).ok);
        // The path alone isn't enough here, as the N-value copy was written with the same one.
        if (c.kind == RecoveryKind::Project && c.path == "/p/a.TVG") {
            EXPECT_EQ(text, "second");  // the later copy replaced the earlier
            EXPECT_EQ(c.pid, 200);
        }
        // New data has no path to tell it apart; the pid read back must match the one written into
        // the text.
        if (c.path.empty()) {
            ++newOnes;
            EXPECT_EQ(text, "new of " + std::to_string(c.pid));
        }
        if (c.kind == RecoveryKind::NValueData) {
            EXPECT_EQ(c.path, "/p/a.TVG");
        }
    }
    EXPECT_EQ(newOnes, 2);

    // removing one leaves the others; removing twice is no failure
    RemoveRecoveryCopy(a1.file);
    RemoveRecoveryCopy(a1.file);
    EXPECT_EQ(FindRecoveryCopies(folder, noneRunning).size(), 4u);
}

TEST(Recovery, OnlyCopiesOfEndedProcessesAreFound) {
    Utc utc;
    TempDir dir;
    const std::string folder = dir.path();
    RecoveryCopy older{RecoveryKind::Project, "/p/old.TVG", {}, 11, {}};
    RecoveryCopy newer{RecoveryKind::StratumData, "/p/B-1.CLM", {}, 12, {}};
    RecoveryCopy live{RecoveryKind::Project, "/p/live.TVG", {}, 13, {}};
    // Carries the real pid of the test process, unlike the three made-up ones.
    RecoveryCopy mine{RecoveryKind::Project, "/p/mine.TVG", {}, static_cast<long>(::getpid()), {}};
    ASSERT_TRUE(WriteRecoveryCopy(folder, older, "o", kNewYear).ok);
    // The 61 seconds put this copy ahead of the older one in the result and show up as 00:01:01 in
    // savedAt.
    ASSERT_TRUE(WriteRecoveryCopy(folder, newer, "n", kNewYear + 61).ok);  // 00:01:01
    ASSERT_TRUE(WriteRecoveryCopy(folder, live, "l", kNewYear + 120).ok);
    ASSERT_TRUE(WriteRecoveryCopy(folder, mine, "m", kNewYear + 180).ok);
    // files that are no copies: another name, a header cut short, another text
    nchi::test::writeBytes(dir.file("notes.txt"), "NCHI-RECOVERY 1\nkind=project\n\n");
    // Ends inside the path line, without the empty line that closes a header.
    nchi::test::writeBytes(dir.file("cut.rec"), "NCHI-RECOVERY 1\nkind=project\npath=/p/x");
    nchi::test::writeBytes(dir.file("other.rec"), "TVG004\r\n");
    nchi::test::writeBytes(dir.file("kind.rec"), "NCHI-RECOVERY 1\nkind=picture\n\n");

    // The predicate reports just pid 13 as running, yet the copy of this process must be missing
    // too: the search leaves out its own pid without being told.
    const auto found = FindRecoveryCopies(folder, [](long pid) { return pid == 13; });
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0].path, "/p/B-1.CLM");  // newest first
    EXPECT_EQ(found[0].kind, RecoveryKind::StratumData);
    EXPECT_EQ(found[0].savedAt, "2026/01/01 00:01:01");
    EXPECT_EQ(found[1].path, "/p/old.TVG");
    // A folder that doesn't exist gives an empty list, as before the first copy is ever written.
    EXPECT_TRUE(FindRecoveryCopies(dir.file("none"), noneRunning).empty());
    EXPECT_TRUE(ProcessRunning(static_cast<long>(::getpid())));
    EXPECT_FALSE(ProcessRunning(0));
}

TEST(Recovery, AProjectComesBackChanged) {
    TempDir dir;
    NchiProject p;
    ResetFigure(p);
    ResetStrata(p);
    p.FigName = "Ｎ値ヒストグラム（復元）";
    p.Borings[0].NFile = "/d/B-1.NCH";
    p.Strata[0].Name = "Ac1";
    p.Strata[1].Fc = 12.5f;  // a field of the file's extension
    p.Borings[0].WaterDepth = 2.5;
    // One round for a project with a file and one for new data, which comes back with an empty
    // path and the title for new projects.
    for (const std::string& path : {std::string("/p/site.TVG"), std::string()}) {
        SCOPED_TRACE(path.empty() ? "new data" : path);
        RecoveryCopy copy{RecoveryKind::Project, path, {}, 42, {}};
        ASSERT_TRUE(WriteRecoveryCopy(dir.path(), copy, SettingsFileText(p), kNewYear).ok);
        NchiProject back;
        // A differing start value, so that equal texts below show the restore replaced it.
        back.FigName = "something else";
        ASSERT_TRUE(RestoreProject(copy, back).ok);
        // Comparing the written texts covers the fields the settings file holds; path, title and
        // changed flag are checked separately.
        EXPECT_EQ(SettingsFileText(back), SettingsFileText(p));
        EXPECT_EQ(back.ProjectPath, path);
        EXPECT_EQ(back.ProjectTitle, path.empty() ? std::string(kNewProjectTitle) : path);
        EXPECT_EQ(back.ProjectDirty, 1);
        // the copy stays (until the project is saved); nothing else is left
        EXPECT_EQ(FindRecoveryCopies(dir.path(), noneRunning).size(), 1u);
        EXPECT_FALSE(fileExists(copy.file + ".TVG"));
        // Without this the second round would find two copies, since the two paths lead to
        // different files.
        RemoveRecoveryCopy(copy.file);
    }
    // a copy gone in the meantime is a failure naming it
    RecoveryCopy gone{RecoveryKind::Project, "/p/gone.TVG", {}, 42, dir.file("gone.rec")};
    NchiProject q;
    // The copy is built by hand with a file that was never written, so reading it has to fail.
    const Status st = RestoreProject(gone, q);
    EXPECT_FALSE(st.ok);
    EXPECT_EQ(st.error.path, dir.file("gone.rec"));
}

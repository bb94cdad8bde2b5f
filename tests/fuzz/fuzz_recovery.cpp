// Recovery copies as found after a crash: whatever the folder holds, a copy
// that is found gives its header and its work, and that copy written again
// by the program's writer is found again the same.
#include <filesystem>

#include "core/document/recovery.h"
#include "fuzz_util.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string folder = fuzz::pathOf("in");
    std::filesystem::create_directories(folder);
    const std::string in = fuzz::putFile("in/copy.rec", data, size);
    const auto none = [](long) { return false; };
    for (const nchi::RecoveryCopy& found : nchi::FindRecoveryCopies(folder, none)) {
        std::string text;
        fuzz::requireRead("recovery copy", nchi::ReadRecoveryText(found, text));
        nchi::NchiProject p;
        if (found.kind == nchi::RecoveryKind::Project) (void)nchi::RestoreProject(found, p);

        const std::string out = fuzz::pathOf("out");
        nchi::RecoveryCopy again{found.kind, found.path, {}, found.pid, {}};
        if (!nchi::WriteRecoveryCopy(out, again, text, 0)) continue;
        const auto back = nchi::FindRecoveryCopies(out, none);
        if (back.size() != 1) fuzz::fail("recovery copy", "the copy the program wrote is not found");
        std::string textBack;
        fuzz::requireRead("recovery copy", nchi::ReadRecoveryText(back[0], textBack));
        if (back[0].kind != found.kind || back[0].path != found.path || back[0].pid != found.pid || textBack != text)
            fuzz::fail("recovery copy", "the copy the program wrote reads back otherwise");
        std::filesystem::remove_all(out);
    }
    fuzz::removeFile(in);
    return 0;
}

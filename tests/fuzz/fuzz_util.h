// Shared by the fuzz harnesses: every harness reads the input as a file,
// writes what it read with the program's own writer, reads that file again
// and stops the run (abort) when the second read differs from the first or
// fails: a file the program saved must always open again with the same
// values.
#pragma once

#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "core/base/fileio.h"

namespace fuzz {

// A folder of this process's own for the files of a run, removed at exit.
// In memory (/dev/shm) where there is one: the writers sync every file.
inline const std::string& workDir() {
    // never destroyed: the exit handler below still needs it
    static const std::string* dir = [] {
        // NCHI_FUZZ_DIR: where scripts/fuzz wants them (it clears the folder
        // after a run that ended in a fault, when no exit handler runs)
        const char* given = std::getenv("NCHI_FUZZ_DIR");
        const char* tmp = std::getenv("TMPDIR");
        std::string base = given && *given                    ? given
                           : ::access("/dev/shm", W_OK) == 0 ? "/dev/shm"
                           : tmp && *tmp                     ? tmp
                                                             : "/tmp";
        auto* templ = new std::string(base + "/nchi-fuzz-XXXXXX");
        if (!::mkdtemp(templ->data())) {
            std::perror("mkdtemp");
            std::abort();
        }
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(*dir, ec);
        });
        return templ;
    }();
    return *dir;
}

inline std::string pathOf(const std::string& name) { return workDir() + "/" + name; }

// Writes the input bytes as they are to a file of the work folder.
inline std::string putFile(const std::string& name, const uint8_t* data, size_t size) {
    const std::string path = pathOf(name);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    out.close();
    if (!out) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        std::abort();
    }
    return path;
}

inline void removeFile(const std::string& path) { ::unlink(path.c_str()); }

// A readable listing of the values a reader produced; two reads are the
// same when their listings are.
class Dump {
public:
    Dump& text(std::string_view name, std::string_view v) { return line(name, "\"" + std::string(v) + "\""); }
    Dump& integer(std::string_view name, long long v) { return line(name, std::to_string(v)); }
    // exact: the hexadecimal form of the float and its decimal value; 0 and
    // -0 count as the same number
    Dump& single(std::string_view name, float v) {
        char buf[96];
        if (v == 0.0f) v = 0.0f;
        std::snprintf(buf, sizeof buf, "%a (%.9g)", static_cast<double>(v), static_cast<double>(v));
        return line(name, buf);
    }
    const std::string& str() const { return out_; }

private:
    Dump& line(std::string_view name, std::string_view v) {
        out_ += name;
        out_ += " = ";
        out_ += v;
        out_ += '\n';
        return *this;
    }
    std::string out_;
};

[[noreturn]] inline void fail(const char* what, const std::string& detail) {
    std::fprintf(stderr, "\n*** ROUND TRIP FAULT: %s\n%s\n", what, detail.c_str());
    std::fflush(stderr);
    std::abort();
}

// The second read must succeed.
inline void requireRead(const char* what, const nchi::Status& st) {
    if (!st) fail(what, "the file the program wrote does not read again: " + st.error.description);
}

// Stops the run when the listings differ, showing the first line that does.
inline void requireSame(const char* what, const Dump& first, const Dump& second) {
    const std::string& a = first.str();
    const std::string& b = second.str();
    if (a == b) return;
    size_t i = 0;
    while (i < a.size() && i < b.size() && a[i] == b[i]) ++i;
    const size_t start = a.rfind('\n', i == 0 ? 0 : i - 1);
    const size_t from = start == std::string::npos ? 0 : start + 1;
    auto lineAt = [](const std::string& s, size_t pos) {
        size_t end = s.find('\n', pos);
        return pos >= s.size() ? std::string("(nothing)") : s.substr(pos, end - pos);
    };
    fail(what, "first read:  " + lineAt(a, from) + "\nsecond read: " + lineAt(b, from));
}

// Stops the run with `what` (and `detail`) when `ok` is false.
inline void check(bool ok, const char* what, const std::string& detail = std::string()) {
    if (!ok) fail(what, detail);
}

// No control character (a reader's text never holds one).
inline bool cleanText(const std::string& s) {
    for (char c : s)
        if (static_cast<unsigned char>(c) < 0x20) return false;
    return true;
}

}  // namespace fuzz

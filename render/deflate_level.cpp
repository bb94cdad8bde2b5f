#include "render/deflate_level.h"

#include <dlfcn.h>
#include <zlib.h>

#include <atomic>

namespace {

constexpr int kAsCalled = -2;  // no level set on this thread
constexpr int kFast = 1;

thread_local int tLevel = kAsCalled;
std::atomic<long> gMadeFast{0};

using DeflateInit2 = int (*)(z_streamp, int, int, int, int, int, const char*, int);

// zlib's own deflateInit2_, the next definition after the program's.
DeflateInit2 zlibDeflateInit2() {
    static const auto next = reinterpret_cast<DeflateInit2>(dlsym(RTLD_NEXT, "deflateInit2_"));
    return next;
}

}  // namespace

// zlib.h makes deflateInit2() a macro for this function; minizip calls it
// for every file it adds to a zip.
extern "C" __attribute__((visibility("default"))) int deflateInit2_(z_streamp strm, int level, int method,
                                                                   int windowBits, int memLevel, int strategy,
                                                                   const char* version, int stream_size) {
    const DeflateInit2 next = zlibDeflateInit2();
    if (next == nullptr) return Z_VERSION_ERROR;
    if (tLevel != kAsCalled && level != Z_NO_COMPRESSION) {
        level = tLevel;
        gMadeFast.fetch_add(1, std::memory_order_relaxed);
    }
    return next(strm, level, method, windowBits, memLevel, strategy, version, stream_size);
}

namespace nchi {

FastDeflate::FastDeflate() : outer_(tLevel) {
    tLevel = kFast;
}

FastDeflate::~FastDeflate() {
    tLevel = outer_;
}

long FastDeflate::streamsMadeFast() {
    return gMadeFast.load(std::memory_order_relaxed);
}

}  // namespace nchi

// The deflate level of the zip streams opened on a thread.
//
// libxlsxwriter packs a workbook's parts at zlib's default level (6) and
// offers no setting for it; for a workbook of hundreds of megabytes of
// sheet XML it takes most of the time of writing it; level 1 packs the same
// in under a third of that time, for a file about a third larger. While a
// FastDeflate lives, the zlib streams its thread opens deflate at level 1;
// streams of other threads, and of this one before and after, are as
// their callers open them.
//
// It works by defining zlib's deflateInit2_ in the program (the dynamic
// linker binds libxlsxwriter's call to the program's definition first),
// which passes every call on to zlib's own, with the level changed only
// under a FastDeflate.
#pragma once

namespace nchi {

class FastDeflate {
public:
    FastDeflate();
    ~FastDeflate();
    FastDeflate(const FastDeflate&) = delete;
    FastDeflate& operator=(const FastDeflate&) = delete;

    // Streams opened at level 1 under a FastDeflate so far, in the whole
    // program: 0 if the program's deflateInit2_ was not the one called.
    static long streamsMadeFast();

private:
    int outer_;
};

}  // namespace nchi

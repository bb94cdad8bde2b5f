// Reading a region of many exchange files: a tree of copies of the real
// files (each with a name and a position of its own, every version among
// them, loose files and delivered folders with their index) is made in a
// temporary folder, then read twice in turn:
//   baseline  every file listed, read and parsed by expat without handlers
//             on the same number of threads (expat knows no CP932: a CP932
//             file is decoded first, or, as a second figure, given to expat
//             through an encoding handler);
//   region    the region read, its strata proposed and its statistics counted.
// Targets: the region within twice the baseline's wall time, and the peak
// memory of the process under 300 MB.
//
//   region_bench [FILES] [THREADS] [ROUNDS]   (default 10000, every core, 2)
//
// The best of the rounds is printed. The tree is removed at the end.
#include <expat.h>
#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <thread>

#include "core/base/fileio.h"
#include "core/region/region.h"
#include "core/region/region_statistics.h"
#include "core/region/region_strata.h"
#include "core/base/cp932.h"

namespace fs = std::filesystem;
using namespace nchi;

namespace {

using Clock = std::chrono::steady_clock;

double seconds(Clock::time_point from) { return std::chrono::duration<double>(Clock::now() - from).count(); }

// CPU seconds of the process so far (every thread, user and system): on a
// machine shared with other work the wall time varies, the CPU time much less.
double cpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

double peakMegabytes() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_maxrss) / 1024.0;  // kB on Linux
}

struct Source {
    std::string bytes;
    bool cp932 = false;  // its text is CP932 (else UTF-8)
};

// The text of an element name in the file's own encoding.
std::string inEncoding(const Source& s, const std::string& utf8) {
    return s.cp932 ? encodeCp932(utf8).value_or(utf8) : utf8;
}

// Replaces the text of every element `name` by `value` (ASCII).
void setElement(std::string& x, const Source& s, const std::string& name, const std::string& value) {
    const std::string open = "<" + inEncoding(s, name) + ">", close = "</" + inEncoding(s, name) + ">";
    for (size_t at = x.find(open); at != std::string::npos; at = x.find(open, at + 1)) {
        const size_t from = at + open.size(), to = x.find(close, from);
        if (to == std::string::npos) return;
        x.replace(from, to - from, value);
    }
}

void write(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The tree: groups of 50 files, every tenth group a delivered folder with an
// index, the others loose files two folders deep.
size_t makeTree(const std::vector<Source>& sources, const fs::path& root, size_t files) {
    size_t bytes = 0;
    std::string index;
    for (size_t i = 0; i < files; ++i) {
        const Source& s = sources[i % sources.size()];
        std::string x = s.bytes;
        const std::string name = "R" + std::to_string(i);
        setElement(x, s, "ボーリング名", name);
        setElement(x, s, "緯度_度", std::to_string(33 + i % 5));
        setElement(x, s, "緯度_分", std::to_string(i * 7 % 60));
        setElement(x, s, "経度_度", std::to_string(132 + i / 7 % 6));
        setElement(x, s, "経度_分", std::to_string(i * 13 % 60));
        const size_t group = i / 50, k = i % 50;
        fs::path path = root / ("r" + std::to_string(group / 20)) / ("g" + std::to_string(group));
        if (group % 10 == 0) {
            char file[16];
            std::snprintf(file, sizeof file, "BED%04zu.XML", k + 1);
            path = path / "BORING" / "DATA" / file;
            index += "<ボーリング情報><ボーリング名>" + name +
                     "</ボーリング名><ボーリング交換用データ><ボーリング交換用データファイル名>" + file +
                     "</ボーリング交換用データファイル名></ボーリング交換用データ></ボーリング情報>\n";
            if (k == 49 || i + 1 == files) {
                write(path.parent_path().parent_path() / "BORING.XML",
                      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<BORING DTD_version=\"1.50\">\n" + index + "</BORING>\n");
                index.clear();
            }
        } else {
            path = path / (name + ".xml");
        }
        write(path, x);
        bytes += x.size();
    }
    return bytes;
}

// --- the baseline: expat without handlers -----------------------------------------------

std::array<int, 65536> gCp932;

int convertCp932(void*, const char* s) {
    const int c = gCp932[static_cast<unsigned char>(s[0]) << 8 | static_cast<unsigned char>(s[1])];
    return c ? c : -1;
}

int cp932Encoding(void*, const XML_Char*, XML_Encoding* info) {
    for (int b = 0; b < 256; ++b) {
        if (b < 0x80) info->map[b] = b;
        else if ((b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC)) info->map[b] = -2;
        else if (b >= 0xA1 && b <= 0xDF) info->map[b] = 0xFF61 + (b - 0xA1);
        else info->map[b] = -1;
    }
    info->convert = convertCp932;
    info->data = nullptr;
    info->release = nullptr;
    return XML_STATUS_OK;
}

void makeCp932Table() {
    for (int lead = 0x81; lead <= 0xFC; ++lead)
        for (int trail = 0x40; trail <= 0xFC; ++trail) {
            const char pair[2] = {static_cast<char>(lead), static_cast<char>(trail)};
            const auto text = decodeCp932(std::string_view(pair, 2));
            if (!text) continue;
            const auto* u = reinterpret_cast<const unsigned char*>(text->data());
            int c = 0;
            if (text->size() == 3) c = (u[0] & 0x0F) << 12 | (u[1] & 0x3F) << 6 | (u[2] & 0x3F);
            else if (text->size() == 2) c = (u[0] & 0x1F) << 6 | (u[1] & 0x3F);
            gCp932[static_cast<size_t>(lead << 8 | trail)] = c;
        }
}

struct Baseline {
    double wall = 0, cpu = 0;
    size_t files = 0, failed = 0;
};

// A CP932 file is given to expat either through an encoding handler (expat
// converts each character by a call back) or decoded to UTF-8 beforehand by
// the program's own decoder, as the region's reader does: the second is
// the quicker and the stricter baseline.
Baseline parseAll(const fs::path& root, unsigned threads, bool decodeFirst) {
    const auto start = Clock::now();
    const double cpu = cpuSeconds();
    std::vector<std::string> files;
    FindRegionFiles(root.string(), files);
    std::atomic<size_t> next{0}, failed{0};
    auto work = [&] {
        std::string bytes;
        for (size_t i; (i = next++) < files.size();) {
            if (!readBytesFile(files[i], bytes)) {
                ++failed;
                continue;
            }
            bool multiByte = false;
            bool utf8 = validUtf8(bytes, multiByte);
            if (!utf8 && decodeFirst) {
                bytes = decodeCp932(bytes).value_or(std::string());
                utf8 = true;
            }
            XML_Parser p = XML_ParserCreate(utf8 ? "UTF-8" : nullptr);
            if (!utf8) XML_SetUnknownEncodingHandler(p, cp932Encoding, nullptr);
            if (XML_Parse(p, bytes.data(), static_cast<int>(bytes.size()), XML_TRUE) != XML_STATUS_OK) ++failed;
            XML_ParserFree(p);
        }
    };
    std::vector<std::thread> pool;
    for (unsigned t = 0; t < threads; ++t) pool.emplace_back(work);
    for (std::thread& t : pool) t.join();
    return {seconds(start), cpuSeconds() - cpu, files.size(), failed};
}

struct RegionRun {
    double wall = 0, cpu = 0;
    size_t borings = 0, read = 0, tests = 0, layers = 0;
    size_t keptBytes = 0;  // what the region keeps: its tests and borings
};

RegionRun readRegion(const fs::path& root, unsigned threads) {
    const auto start = Clock::now();
    const double cpu = cpuSeconds();
    std::vector<std::string> files;
    FindRegionFiles(root.string(), files);
    RegionOptions options;
    options.Threads = threads;
    Region region;
    ReadRegion(root.string(), files, options, region);
    NchiProject strata;
    ProposeRegionStrata(region.Layers, strata);
    const RegionStatistics stats = ComputeRegionStatistics(region, strata);
    RegionRun r;
    r.wall = seconds(start);
    r.cpu = cpuSeconds() - cpu;
    r.borings = region.Borings.size();
    r.read = region.count(RegionState::Read);
    r.tests = region.Tests.size();
    r.layers = region.Layers.size();
    r.keptBytes = region.Tests.capacity() * sizeof(RegionTest) + region.Borings.capacity() * sizeof(RegionBoring);
    for (const RegionBoring& b : region.Borings) r.keptBytes += b.Path.capacity() > 15 ? b.Path.capacity() + 1 : 0;
    (void)stats;
    return r;
}

}  // namespace

int main(int argc, char** argv) {
    const size_t files = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 10000;
    const unsigned threads = argc > 2 && std::atoi(argv[2]) > 0 ? static_cast<unsigned>(std::atoi(argv[2]))
                                                                 : std::max(1u, std::thread::hardware_concurrency());
    const int rounds = argc > 3 ? std::max(1, std::atoi(argv[3])) : 2;

    const char* env = std::getenv("NCHI_BORING_XML_DIR");
    const fs::path folder = env && *env ? fs::path(env) : fs::path(NCHI_SHARED_BORING_XML);
    std::vector<Source> sources;
    if (fs::is_directory(folder))
        for (const auto& e : fs::directory_iterator(folder)) {
            Source s;
            if (!e.is_regular_file() || !readBytesFile(e.path().string(), s.bytes)) continue;
            bool multiByte = false;
            s.cp932 = !validUtf8(s.bytes, multiByte);
            sources.push_back(std::move(s));
        }
    if (sources.empty()) {
        std::printf("region_bench: no exchange files at %s (set NCHI_BORING_XML_DIR); nothing measured\n",
                    folder.c_str());
        return 0;
    }
    std::sort(sources.begin(), sources.end(), [](const Source& a, const Source& b) { return a.bytes < b.bytes; });
    makeCp932Table();

    std::string templ = (fs::temp_directory_path() / "nchi-region-bench-XXXXXX").string();
    if (!::mkdtemp(templ.data())) {
        std::perror("mkdtemp");
        return 1;
    }
    const fs::path root = templ;
    auto start = Clock::now();
    const size_t bytes = makeTree(sources, root, files);
    std::printf("tree: %zu files, %.0f MB (from %zu real files) made in %.1f s at %s\n", files, bytes / 1e6,
                sources.size(), seconds(start), root.c_str());

    Baseline best{1e30, 1e30}, handler{1e30, 1e30};
    RegionRun bestRegion{1e30, 1e30};
    double bestCpu = 1e30, bestRegionCpu = 1e30;
    for (int round = 0; round < rounds; ++round) {
        const Baseline h = parseAll(root, threads, false);
        if (h.wall < handler.wall) handler = h;
        const Baseline b = parseAll(root, threads, true);
        if (b.wall < best.wall) best = b;
        bestCpu = std::min(bestCpu, b.cpu);
        const RegionRun r = readRegion(root, threads);
        if (r.wall < bestRegion.wall) bestRegion = r;
        bestRegionCpu = std::min(bestRegionCpu, r.cpu);
        std::printf("round %d: baseline %.2f s (CPU %.2f s; CP932 by expat's handler %.2f s), region %.2f s (CPU %.2f s)\n",
                    round + 1, b.wall, b.cpu, h.wall, r.wall, r.cpu);
    }
    const double peak = peakMegabytes();
    std::error_code ec;
    fs::remove_all(root, ec);

    const double ratio = bestRegion.wall / best.wall;
    std::printf("threads: %u\n", threads);
    std::printf("baseline (list, read, CP932 decoded, expat without handlers): %.2f s  %.0f files/s  %.0f MB/s  "
                "(%zu of %zu files not parsed)\n",
                best.wall, best.files / best.wall, bytes / 1e6 / best.wall, best.failed, best.files);
    std::printf("baseline with CP932 through expat's encoding handler:         %.2f s\n", handler.wall);
    std::printf("region (list, read, strata, statistics):                      %.2f s  %.0f files/s  %zu borings read, %zu tests, "
                "%zu layer names\n",
                bestRegion.wall, bestRegion.borings / bestRegion.wall, bestRegion.read, bestRegion.tests,
                bestRegion.layers);
    std::printf("ratio region / baseline: %.2f  (target: at most 2.00)  %s\n", ratio, ratio <= 2.0 ? "met" : "MISSED");
    std::printf("ratio of their CPU times: %.2f (best %.2f s against %.2f s)\n", bestRegionCpu / bestCpu, bestRegionCpu,
                bestCpu);
    std::printf("peak memory of the process: %.0f MB  (target: under 300 MB)  %s\n", peak,
                peak < 300 ? "met" : "MISSED");
    std::printf("kept by the region: %.1f MB, %.0f bytes per test with its boring's share (MB per million tests)\n",
                bestRegion.keptBytes / 1e6, bestRegion.tests ? double(bestRegion.keptBytes) / bestRegion.tests : 0.0);
    return 0;
}

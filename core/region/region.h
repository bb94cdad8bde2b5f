// A region: every boring exchange file under a folder (delivered folders
// with their index BORING.XML, and loose exchange files), thousands of them,
// read on several threads. Each test is kept in a few bytes (its boring,
// its layer name, N and depths), never the parsed documents, and the result
// does not depend on the number of threads or on the order in which the
// file system lists the files.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/base/fileio.h"
#include "core/base/progress.h"

namespace nchi {

// What became of a file of the region.
enum class RegionState : std::uint8_t {
    Read,       // read; its tests are taken (after the filters)
    Skipped,    // left out: outside --within, or without a position under it
    Failed,     // it could not be read, or the index names it and it is absent
    Duplicate,  // the same boring as another file of the region, counted there (Reason: that file)
    Other,      // an XML file that is not a boring's exchange data (an index, a laboratory list, …)
};

struct RegionBoring {
    std::string Path;  // as found under the folder
    std::string Name;  // ボーリング名, else the index's name for it; may be empty
    // decimal degrees of the file's own datum (else the index's)
    std::optional<double> Latitude, Longitude;
    std::string Datum;
    std::optional<float> GroundHeight;  // 孔口標高 of the file, m
    std::string Version;                // the exchange data's version
    std::uint32_t Tests = 0;            // tests taken (after the filters)
    RegionState State = RegionState::Read;
    std::string Reason;  // why skipped or failed, what else the file is, or the file it repeats
};

// A test as the outputs need it.
struct RegionTest {
    std::uint32_t Boring = 0;  // index into Region::Borings
    std::uint32_t Layer = 0;   // index into Region::Layers
    float N = 0;               // converted, not capped; kNoPenetrationN without penetration
    float Top = 0;             // start depth, m
    float Mid = 0;             // mid-depth, m
};

// A layer name as the files write it, with what was found in it. Tests that
// lie in no layer are counted under the empty name.
struct RegionLayer {
    std::string Name;
    std::uint64_t Tests = 0;
    std::uint32_t Borings = 0;
};

struct Region {
    std::string Folder;
    std::vector<RegionBoring> Borings;  // by path in byte order
    std::vector<RegionLayer> Layers;    // in order of first appearance
    std::vector<RegionTest> Tests;      // boring by boring, each in file order
    // Indexes that could not be read (their folders' files are read as
    // loose files): "path（reason）".
    std::vector<std::string> Notes;

    size_t count(RegionState state) const;
    // The elevation of a test: its boring's ground height minus its
    // mid-depth; nothing without a ground height.
    std::optional<double> elevationOf(const RegionTest& t) const;
};

// A circle on the ground: its centre in decimal degrees and its radius in m.
struct RegionCircle {
    double Latitude = 0, Longitude = 0, Radius = 0;
};

struct RegionOptions {
    unsigned Threads = 0;  // 0: one per core
    // Only borings whose position lies within the circle (borings without a
    // position are left out when it is given).
    std::optional<RegionCircle> Within;
    // Only tests whose mid-depth is at most this (m).
    std::optional<double> DepthMax;
};

// The distance in metres between two positions in decimal degrees, on a
// sphere of the earth's mean radius (great circle).
double GroundDistance(double lat1, double lon1, double lat2, double lon2);

// The regular files under a folder, recursively, in byte order of their
// paths (links to folders are not followed). Fails when the path is no
// folder or cannot be listed.
Status FindRegionFiles(const std::string& folder, std::vector<std::string>& files);

// Reads the region of the files (as FindRegionFiles lists them; the folder
// is only named in the result). A file named BORING.XML is read as the
// index of its folder's DATA files: it gives a position to a file without
// one, and a file it names that is absent is listed as failed. Exchange data
// is recognised by content as a single file is (an .XML name, or an XML
// declaration at the start); XML files of another kind, the indexes
// among them, are listed as Other and files of no XML left out of the
// list. Each boring is counted once: of the files that hold the same boring
// (IdentityOf), the first in the order of the list whose tests are taken
// (else the first) is read and the others are listed as Duplicate naming
// it, so the choice depends neither on the threads nor on the order in
// which the file system lists the files. Stops as cancelled when the
// progress says so; the progress hears the files done (from the calling
// thread).
Status ReadRegion(const std::string& folder, const std::vector<std::string>& files, const RegionOptions& options,
                  Region& out, Progress* progress = nullptr);

}  // namespace nchi

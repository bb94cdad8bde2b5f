#include "core/region/region.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <tuple>
#include <unordered_map>

#include "core/formats/boring_xml.h"
#include "core/formats/delivery.h"
#include "core/base/file_kind.h"
#include "core/analysis/spt_rules.h"
#include "core/base/cp932.h"
#include "core/base/number_format.h"
#include "core/base/strings.h"
#include "core/base/xml_reading.h"

namespace nchi {

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kExchangeRoot = "ボーリング情報";
constexpr const char* kIndexName = "BORING.XML";

std::string fileNameOf(const std::string& path) { return std::string(FileNameOf(path)); }
std::string parentOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

// What an index says of one of its files.
struct IndexEntry {
    std::string Name;
    std::optional<double> Latitude, Longitude;
    std::string Datum;
};

// The first element of an XML file, read without loading anything; empty
// when the bytes end or fail before one.
std::string rootElementOf(std::string_view bytes) {
    xmlread::Prepared input;
    if (!xmlread::prepareBytes(bytes, input)) return {};
    const xmlread::Parser parser = xmlread::makeParser(input.encoding);
    if (!parser) return {};
    std::string root;
    struct Found {
        XML_Parser parser;
        std::string* root;
    } found{parser.get(), &root};
    XML_SetUserData(parser.get(), &found);
    XML_SetStartElementHandler(parser.get(), [](void* data, const XML_Char* name, const XML_Char**) {
        auto* f = static_cast<Found*>(data);
        *f->root = name;
        XML_StopParser(f->parser, XML_FALSE);
    });
    // an entity declaration before the first element is refused as the readers refuse it
    XML_SetEntityDeclHandler(parser.get(), [](void* data, const XML_Char*, int, const XML_Char*, int, const XML_Char*,
                                              const XML_Char*, const XML_Char*, const XML_Char*) {
        XML_StopParser(static_cast<Found*>(data)->parser, XML_FALSE);
    });
    xmlread::parseAll(parser.get(), input.bytes());
    return root;
}

// The first bytes of a file, enough to tell an XML declaration.
bool readHead(const std::string& path, std::string& head) {
    const int fd = ::open(standardText(path).c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return false;
    char buffer[64];
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    ::close(fd);
    if (got < 0) return false;
    head.assign(buffer, static_cast<size_t>(got));
    return true;
}

// One file of the work list as its thread leaves it for the merge.
struct FileOutcome {
    bool listed = true;  // false: not a boring's file (left out of the list)
    RegionBoring boring;
    struct Test {
        std::uint32_t layer;  // into layers
        float n, top, mid;
    };
    std::vector<Test> tests;
    std::vector<std::string> layers;  // the layer names its tests lie in, in order of first use
    std::optional<BoringIdentity> identity;  // of a file read as exchange data
};

// An entry of the work list: a file to read, or one an index names that is absent.
struct WorkItem {
    std::string path;
    const IndexEntry* index = nullptr;
    bool missing = false;
    std::optional<size_t> listing;  // an index read as such: the borings it lists
};

class FileReader {
public:
    explicit FileReader(const RegionOptions& options) : options_(options) {}

    void read(const WorkItem& item, FileOutcome& out) {
        RegionBoring& b = out.boring;
        b.Path = item.path;
        if (item.index) {
            b.Name = item.index->Name;
            b.Latitude = item.index->Latitude;
            b.Longitude = item.index->Longitude;
            b.Datum = item.index->Datum;
        }
        if (item.listing) {
            b.State = RegionState::Other;
            b.Reason = "ボーリングの索引（" + std::to_string(*item.listing) + " 本）";
            return;
        }
        if (item.missing) return fail(out, "ファイルがありません");
        if (FileKindOf(item.path) != FileKind::ExchangeXml) {
            std::string head;
            if (!readHead(item.path, head) || !IsBoringXmlCandidate(item.path, head)) {
                out.listed = false;
                return;
            }
        }
        std::string bytes;
        if (const Status st = readBytesFile(item.path, bytes, kMaxBoringXmlBytes); !st)
            return fail(out, FileErrorMessage(st.error));
        BoringXml xml;
        if (const Status st = ParseBoringXml(bytes, item.path, xml); !st) {
            const std::string root = rootElementOf(bytes);
            if (!root.empty() && root != kExchangeRoot) {
                b.State = RegionState::Other;
                b.Reason = "ボーリング交換用データではありません（最上位の要素: " + root + "）";
            } else {
                fail(out, FileErrorMessage(st.error));
            }
            return;
        }
        b.State = RegionState::Read;
        out.identity = IdentityOf(xml);
        if (!xml.BoringName.empty()) b.Name = xml.BoringName;
        if ((!b.Latitude || !b.Longitude) && xml.Latitude && xml.Longitude) {
            b.Latitude = xml.Latitude->decimal();
            b.Longitude = xml.Longitude->decimal();
            b.Datum = xml.Datum;
        }
        b.GroundHeight = xml.GroundHeight;
        b.Version = xml.Version;
        if (const auto& c = options_.Within) {
            if (!b.Latitude || !b.Longitude) {
                b.State = RegionState::Skipped;
                b.Reason = "位置がありません";
                return;
            }
            const double d = GroundDistance(c->Latitude, c->Longitude, *b.Latitude, *b.Longitude);
            if (!(d <= c->Radius)) {
                b.State = RegionState::Skipped;
                b.Reason = "範囲外（中心から " + formatNumber(d, "0") + " m）";
                return;
            }
        }
        takeTests(xml, out);
    }

private:
    static void fail(FileOutcome& out, std::string reason) {
        out.boring.State = RegionState::Failed;
        out.boring.Reason = std::move(reason);
    }

    void takeTests(const BoringXml& xml, FileOutcome& out) {
        bottoms_.clear();
        for (const BoringXml::Layer& l : xml.Layers) bottoms_.push_back(l.Bottom);
        const LayerFinder finder(bottoms_);
        // the local number of each layer row (and of "no layer"), given at first use
        layerOfRow_.assign(xml.Layers.size() + 1, -1);
        out.tests.reserve(xml.Tests.size());
        for (const BoringXml::Test& t : xml.Tests) {
            int blows = 0, pen = 0;
            for (size_t k = 0; k < 3; ++k) {
                blows += t.Blows[k];
                pen += t.Pen[k];
            }
            const float penSum = static_cast<float>(pen);
            const float bottom = TestBottomOf(t.Depth, penSum);
            const float mid = MidDepthOf(t.Depth, bottom);
            if (options_.DepthMax && !(mid <= *options_.DepthMax)) continue;
            const int row = finder.rowOf(mid);
            int& local = layerOfRow_[row < 0 ? xml.Layers.size() : static_cast<size_t>(row)];
            if (local < 0) {
                const std::string& name = row < 0 ? std::string() : xml.Layers[static_cast<size_t>(row)].Name;
                const auto known = std::find(out.layers.begin(), out.layers.end(), name);
                local = static_cast<int>(known - out.layers.begin());
                if (known == out.layers.end()) out.layers.push_back(name);
            }
            out.tests.push_back(
                {static_cast<std::uint32_t>(local), NValueOf(static_cast<float>(blows), penSum), t.Depth, mid});
        }
        out.boring.Tests = static_cast<std::uint32_t>(out.tests.size());
    }

    const RegionOptions& options_;
    std::vector<float> bottoms_;
    std::vector<int> layerOfRow_;
};

// The indexes among the files: each file of a DATA folder beside one gets
// what the index says of it, and each file an index names that is absent
// becomes an entry of its own. Index files themselves are no work.
struct IndexedFiles {
    std::vector<WorkItem> work;
    std::vector<std::unique_ptr<IndexEntry>> entries;
    std::vector<std::string> notes;
};

IndexedFiles indexFiles(const std::vector<std::string>& files) {
    IndexedFiles out;
    // the files of each folder by their names in upper case
    std::map<std::pair<std::string, std::string>, std::vector<size_t>> byName;
    std::vector<bool> isIndex(files.size(), false);
    for (size_t i = 0; i < files.size(); ++i) {
        const std::string name = asciiUpper(fileNameOf(files[i]));
        byName[{asciiUpper(parentOf(files[i])), name}].push_back(i);
        isIndex[i] = name == kIndexName;
    }
    std::vector<const IndexEntry*> indexOf(files.size(), nullptr);
    std::vector<WorkItem> missing, listings;
    for (size_t i = 0; i < files.size(); ++i) {
        if (!isIndex[i]) continue;
        std::string bytes;
        Delivery d;
        Status st = readBytesFile(files[i], bytes, kMaxDeliveryIndexBytes);
        if (st) st = ParseDeliveryIndex(bytes, files[i], d);
        if (!st) {
            out.notes.push_back(files[i] + "（" + FileErrorMessage(st.error) + "）");
            isIndex[i] = false;  // read as any other file: it may be exchange data after all
            continue;
        }
        listings.push_back({files[i], nullptr, false, d.Borings.size()});
        const std::string folder = parentOf(files[i]);
        const std::string dataUpper = asciiUpper(folder + "/DATA");
        // the DATA folder as it is spelt, from a file found in it
        std::string dataFolder = folder + "/DATA";
        if (const auto first = byName.lower_bound({dataUpper, std::string()});
            first != byName.end() && first->first.first == dataUpper)
            dataFolder = parentOf(files[first->second.front()]);
        for (const DeliveryBoring& b : d.Borings) {
            if (b.FileName.empty()) continue;
            const std::string base = fileNameOf(b.FileName);
            auto entry = std::make_unique<IndexEntry>();
            entry->Name = b.Name;
            if (b.Latitude && b.Longitude) {
                entry->Latitude = b.Latitude->decimal();
                entry->Longitude = b.Longitude->decimal();
                entry->Datum = b.Datum;
            }
            const auto at = byName.find({dataUpper, asciiUpper(base)});
            if (at == byName.end()) {
                missing.push_back({dataFolder + "/" + base, entry.get(), true, std::nullopt});
            } else {
                // the same case first
                size_t file = at->second.front();
                for (size_t k : at->second)
                    if (fileNameOf(files[k]) == base) file = k;
                if (!indexOf[file]) indexOf[file] = entry.get();
            }
            out.entries.push_back(std::move(entry));
        }
    }
    for (size_t i = 0; i < files.size(); ++i)
        if (!isIndex[i]) out.work.push_back({files[i], indexOf[i], false, std::nullopt});
    out.work.insert(out.work.end(), missing.begin(), missing.end());
    out.work.insert(out.work.end(), listings.begin(), listings.end());
    std::stable_sort(out.work.begin(), out.work.end(),
                     [](const WorkItem& a, const WorkItem& b) { return a.path < b.path; });
    return out;
}

// Takes the files' outcomes into the region in the order of the list.
class Merger {
public:
    explicit Merger(Region& out) : out_(out) {}

    void take(FileOutcome& o) {
        if (!o.listed) return;
        const auto boring = static_cast<std::uint32_t>(out_.Borings.size());
        identities_.push_back(o.identity);
        global_.clear();
        for (const std::string& name : o.layers) {
            auto [at, added] = ids_.try_emplace(name, static_cast<std::uint32_t>(out_.Layers.size()));
            if (added) out_.Layers.push_back({name, 0, 0});
            global_.push_back(at->second);
            ++out_.Layers[at->second].Borings;
        }
        for (const FileOutcome::Test& t : o.tests) {
            const std::uint32_t layer = global_[t.layer];
            ++out_.Layers[layer].Tests;
            out_.Tests.push_back({boring, layer, t.n, t.top, t.mid});
        }
        out_.Borings.push_back(std::move(o.boring));
    }

    // The identity of each listed file's boring, in the order of Borings.
    const std::vector<std::optional<BoringIdentity>>& identities() const { return identities_; }

private:
    Region& out_;
    std::unordered_map<std::string, std::uint32_t> ids_;
    std::vector<std::uint32_t> global_;
    std::vector<std::optional<BoringIdentity>> identities_;
};

// Of the files that hold one boring, the one that counts: the one whose
// tests are taken, then the one with a position, then with a name (an
// index gives them to its files), then the first in the list.
bool countsBefore(const RegionBoring& a, size_t ia, const RegionBoring& b, size_t ib) {
    const auto rank = [](const RegionBoring& x) {
        return std::tuple(x.State == RegionState::Read, x.Latitude && x.Longitude, !x.Name.empty());
    };
    if (rank(a) != rank(b)) return rank(a) > rank(b);
    return ia < ib;
}

// Each boring counted once: the files that repeat one are listed as
// duplicates naming the file that counts, their tests taken out and the
// layers counted again over the tests that stay (in order of first
// appearance among them).
void countEachBoringOnce(Region& r, const std::vector<std::optional<BoringIdentity>>& identities) {
    std::map<BoringIdentity, size_t> counted;
    for (size_t i = 0; i < identities.size(); ++i) {
        if (!identities[i]) continue;
        const auto [at, first] = counted.try_emplace(*identities[i], i);
        if (!first && countsBefore(r.Borings[i], i, r.Borings[at->second], at->second)) at->second = i;
    }
    if (counted.size() == static_cast<size_t>(std::count_if(identities.begin(), identities.end(),
                                                            [](const auto& id) { return id.has_value(); })))
        return;
    bool testsGone = false;
    for (size_t i = 0; i < identities.size(); ++i) {
        if (!identities[i]) continue;
        const size_t keep = counted.at(*identities[i]);
        if (keep == i) continue;
        RegionBoring& b = r.Borings[i];
        testsGone = testsGone || b.Tests > 0;
        b.State = RegionState::Duplicate;
        b.Tests = 0;
        b.Reason = "同じボーリング: " + r.Borings[keep].Path;
    }
    if (!testsGone) return;
    std::vector<std::uint32_t> newLayer(r.Layers.size(), UINT32_MAX);
    std::vector<RegionLayer> layers;
    std::vector<std::uint32_t> lastBoring;  // per new layer: the last boring counted in it
    size_t kept = 0;
    for (const RegionTest& t : r.Tests) {
        if (r.Borings[t.Boring].State == RegionState::Duplicate) continue;
        std::uint32_t& to = newLayer[t.Layer];
        if (to == UINT32_MAX) {
            to = static_cast<std::uint32_t>(layers.size());
            layers.push_back({r.Layers[t.Layer].Name, 0, 0});
            lastBoring.push_back(UINT32_MAX);
        }
        ++layers[to].Tests;
        if (lastBoring[to] != t.Boring) {
            lastBoring[to] = t.Boring;
            ++layers[to].Borings;
        }
        RegionTest& moved = r.Tests[kept++];
        moved = t;
        moved.Layer = to;
    }
    r.Tests.resize(kept);
    r.Layers = std::move(layers);
}

}  // namespace

size_t Region::count(RegionState state) const {
    return static_cast<size_t>(
        std::count_if(Borings.begin(), Borings.end(), [&](const RegionBoring& b) { return b.State == state; }));
}

std::optional<double> Region::elevationOf(const RegionTest& t) const {
    const std::optional<float>& h = Borings[t.Boring].GroundHeight;
    if (!h) return std::nullopt;
    return static_cast<double>(*h) - static_cast<double>(t.Mid);
}

double GroundDistance(double lat1, double lon1, double lat2, double lon2) {
    constexpr double kEarthRadius = 6371000.0;  // m
    constexpr double kRadian = 3.14159265358979323846 / 180.0;
    const double p1 = lat1 * kRadian, p2 = lat2 * kRadian;
    const double dp = p2 - p1, dl = (lon2 - lon1) * kRadian;
    const double a = std::sin(dp / 2) * std::sin(dp / 2) + std::cos(p1) * std::cos(p2) * std::sin(dl / 2) * std::sin(dl / 2);
    return 2 * kEarthRadius * std::asin(std::min(1.0, std::sqrt(a)));
}

Status FindRegionFiles(const std::string& folder, std::vector<std::string>& files) {
    files.clear();
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) return Status::failure(folder, "フォルダが見つかりません");
    fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec), end;
    if (ec) return Status::failure(folder, "フォルダを読めません（" + ec.message() + "）");
    for (; it != end; it.increment(ec)) {
        if (ec) return Status::failure(folder, "フォルダを読めません（" + ec.message() + "）");
        std::error_code typeError;
        if (it->is_regular_file(typeError)) files.push_back(it->path().string());
    }
    std::sort(files.begin(), files.end());
    return Status::success();
}

Status ReadRegion(const std::string& folder, const std::vector<std::string>& files, const RegionOptions& options,
                  Region& out, Progress* progress) {
    out = Region{};
    out.Folder = folder;
    IndexedFiles indexed = indexFiles(files);
    out.Notes = std::move(indexed.notes);
    const std::vector<WorkItem>& work = indexed.work;
    const size_t n = work.size();

    // each file's outcome in its slot, merged in the order of the list
    std::vector<std::unique_ptr<FileOutcome>> slots(n);
    std::vector<char> ready(n, 0);
    std::mutex mutex;
    std::condition_variable done;
    std::atomic<size_t> next{0};
    std::atomic<bool> stop{false};

    unsigned threads = options.Threads ? options.Threads : std::max(1u, std::thread::hardware_concurrency());
    threads = static_cast<unsigned>(std::min<size_t>(threads, std::max<size_t>(n, 1)));
    auto worker = [&] {
        FileReader reader(options);
        for (size_t i; !stop && (i = next++) < n;) {
            auto outcome = std::make_unique<FileOutcome>();
            try {
                reader.read(work[i], *outcome);
            } catch (const std::exception&) {
                // out of memory: the file is listed as failed and the work goes on
                outcome = std::make_unique<FileOutcome>();
                outcome->boring.Path = work[i].path;
                outcome->boring.State = RegionState::Failed;
                outcome->boring.Reason = "メモリが足りません";
            }
            {
                const std::lock_guard lock(mutex);
                slots[i] = std::move(outcome);
                ready[i] = 1;
            }
            done.notify_all();
        }
    };
    std::vector<std::thread> pool;
    pool.reserve(threads);
    for (unsigned t = 0; t < threads; ++t) pool.emplace_back(worker);

    Merger merger(out);
    // a report for every hundredth of the files
    ProgressCounter counter(progress, "読み込み", static_cast<std::int64_t>(n),
                            std::max<std::int64_t>(static_cast<std::int64_t>(n) / 100, 1));
    bool cancelled = counter.stopped();
    for (size_t i = 0; i < n && !cancelled; ++i) {
        std::unique_ptr<FileOutcome> outcome;
        {
            std::unique_lock lock(mutex);
            done.wait(lock, [&] { return ready[i] != 0; });
            outcome = std::move(slots[i]);
        }
        merger.take(*outcome);
        cancelled = !counter.next();
    }
    stop = true;
    for (std::thread& t : pool) t.join();
    if (cancelled) {
        out = Region{};
        return Status::failure(folder, msg::kCancelled);
    }
    countEachBoringOnce(out, merger.identities());
    GoOn(progress, "読み込み", static_cast<std::int64_t>(n), static_cast<std::int64_t>(n));
    return Status::success();
}

}  // namespace nchi

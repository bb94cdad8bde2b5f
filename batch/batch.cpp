#include "batch/batch.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QPrinterInfo>
#include <QStandardPaths>
#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <string_view>

#include "core/model/app_settings.h"
#include "core/base/csv_table.h"
#include "core/formats/delivery.h"
#include "core/document/delivery_project.h"
#include "core/formats/groundwater.h"
#include "core/analysis/liquefaction.h"
#include "core/formats/soil_inputs.h"
#include "core/base/file_kind.h"
#include "core/analysis/ground_constants.h"
#include "core/analysis/grouping.h"
#include "core/base/fileio.h"
#include "core/model/list_columns.h"
#include "core/model/moved_files.h"
#include "core/model/project.h"
#include "core/formats/settings_file.h"
#include "core/analysis/statistics.h"
#include "desktop/desktop.h"
#include "core/base/number_format.h"
#include "core/base/strings.h"
#include "render/list_text.h"
#include "render/workbook.h"
#include "render/printer_codes.h"
#include "render/printer_service.h"
#include "render/output_registry.h"
#include "render/printing.h"

#ifndef NCHI_VERSION
#error "NCHI_VERSION comes from the project's version (batch/CMakeLists.txt)"
#endif

namespace nchi {

namespace {

constexpr const char* kNoStrata = "層別設定を行ってください｡";
constexpr const char* kNoData = "データがありません。";
constexpr const char* kNotSettingsFile = "ヒストグラム設定ファイルとして読めません";

// --- paper -----------------------------------------------------------------

// The page every output is laid out on: the paper, its orientation and the
// margins (mm) around its printable area.
struct PageSetup {
    QPageSize size;
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    QMarginsF margins;  // mm
    int paperCode = 9;

    QPageLayout layout() const { return QPageLayout(size, orientation, margins, QPageLayout::Millimeter); }
};

// --- messages ----------------------------------------------------------------

void reportRead(std::ostream& err, const FileError& e) {
    err << "読み込めません: " << e.path << "（" << FileErrorMessage(e) << "）\n";
}

void reportWrite(std::ostream& err, const std::string& path, const std::string& why) {
    err << "書き込めません: " << path << "（" << why << "）\n";
}

// --- arguments ---------------------------------------------------------------

bool parseInt(const std::string& text, int& out) {
    if (text.empty()) return false;
    size_t i = 0;
    long v = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
        v = v * 10 + (text[i] - '0');
        if (v > 1000000) return false;
    }
    out = static_cast<int>(v);
    return true;
}

std::string trimmed(std::string_view text) {
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return std::string();
    return std::string(text.substr(first, text.find_last_not_of(" \t") - first + 1));
}


bool allowsFormat(const OutputKind& kind, const std::string& path) {
    const std::optional<FileFormat> format = FileFormatOf(path);
    return format && std::find(kind.Formats.begin(), kind.Formats.end(), *format) != kind.Formats.end();
}

// "--sheet のファイルの拡張子は .pdf か .png です: F", or with more formats
// "... .pdf .svg .png .bmp のいずれかです: F".
std::string formatError(const std::string& option, const OutputKind& kind, const std::string& path) {
    std::string list;
    for (FileFormat f : kind.Formats) {
        if (!list.empty()) list += kind.Formats.size() == 2 ? " か " : " ";
        list += ExtensionOf(f);
    }
    return option + " のファイルの拡張子は " + list + (kind.Formats.size() <= 2 ? " です: " : " のいずれかです: ") +
           path;
}

}  // namespace

namespace {

// --- the options ---------------------------------------------------------------

// Where the help lists an option.
enum class Place {
    Project,  // where the project comes from
    Groups,   // the grouping of layer names into strata
    Region,   // the statistics of a folder of borings
    RegionOption,  // an option of --region, indented under it
    Output,
    List,    // an option of the output before it (--list, --depth-figure, ...), indented under it
    ListOr,  // an alternative of the --list option before, on its line: "--a | --b", "help a / help b"
    Paper,
    Inputs,  // the inputs of the liquefaction check
    Other,
};

// What an option does with its value (empty for a switch): the reason
// when the value is wrong, otherwise an empty text.
using TakeOption = std::function<std::string(BatchRequest&, const std::string&)>;

// An option of the command, in the order the help lists them.
struct BatchOption {
    std::string name;   // --name
    std::string value;  // the name of its value in the help; empty for a switch
    std::string help;   // lines after the first are indented to the description
    Place place;
    TakeOption take;
};

// --columns: the default columns as the example, then every column.
const std::string& columnsExample() {
    static const std::string example = ListColumnsText(DefaultListColumns());
    return example;
}

std::string columnsHelp() {
    std::string help = "記述データ (";
    for (const ListColumnInfo& c : kListColumns)
        help += (c.id == 0 ? "" : ", ") + std::to_string(c.id) + " " + c.name;
    return help + ")";
}

std::string takeColumns(BatchRequest& r, const std::string& v) {
    r.columns = ParseListColumns(v);
    if (r.columns) return std::string();
    return "--columns には 0 から " + std::to_string(kListColumnCount - 1) +
           " までの列番号をカンマで区切って指定してください: " + v;
}

// The switches of an output: an option of its own each, or one option
// listing the items of a group ("--depth-lines mean,fit"; "none" for no item).
void addSwitchOptions(const OutputKind& kind, std::vector<BatchOption>& options) {
    std::vector<std::string> groups;
    for (const OutputSwitch& sw : kind.Switches) {
        if (!sw.Choices.empty()) {
            const FieldId field = sw.Field;
            const std::vector<std::string> values = sw.BatchValues;
            std::string names;
            for (const std::string& v : values) names += (names.empty() ? "" : "|") + v;
            options.push_back({sw.BatchName, "VALUE", sw.BatchHelp, Place::List,
                               [field, values, names, option = sw.BatchName](BatchRequest& r,
                                                                             const std::string& v) -> std::string {
                                   const auto at = std::find(values.begin(), values.end(), trimmed(v));
                                   if (at == values.end())
                                       return "--" + option + " には " + names + " のいずれかを指定してください: " + v;
                                   r.switches[field] = static_cast<int>(at - values.begin());
                                   return {};
                               }});
            continue;
        }
        if (sw.BatchGroup.empty()) {
            const FieldId field = sw.Field;
            options.push_back({sw.BatchName, "", sw.BatchHelp, Place::List,
                               [field](BatchRequest& r, const std::string&) -> std::string {
                                   r.switches[field] = 1;
                                   return {};
                               }});
            continue;
        }
        if (std::find(groups.begin(), groups.end(), sw.BatchGroup) != groups.end()) continue;
        groups.push_back(sw.BatchGroup);
        std::vector<std::pair<std::string, FieldId>> items;
        for (const OutputSwitch& other : kind.Switches)
            if (other.BatchGroup == sw.BatchGroup) items.emplace_back(other.BatchName, other.Field);
        const std::string option = sw.BatchGroup;
        options.push_back({option, "LIST", sw.BatchHelp, Place::List,
                           [items, option](BatchRequest& r, const std::string& v) -> std::string {
                               std::map<FieldId, int> chosen;
                               for (const auto& [name, field] : items) chosen[field] = 0;
                               const std::string list = trimmed(v);
                               if (list != "none") {
                                   for (const std::string& piece : splitText(list, ',')) {
                                       const std::string name = trimmed(piece);
                                       const auto item = std::find_if(items.begin(), items.end(),
                                                                      [&](const auto& i) { return i.first == name; });
                                       if (item == items.end()) {
                                           std::string names;
                                           for (const auto& i : items) names += (names.empty() ? "" : ", ") + i.first;
                                           return "--" + option + " には " + names +
                                                  " をカンマで区切って (または none を) 指定してください: " + v;
                                       }
                                       chosen[item->second] = 1;
                                   }
                               }
                               for (const auto& [field, on] : chosen) r.switches[field] = on;
                               return {};
                           }});
    }
}

// Every registered output gives an option naming its file, the options it
// declares (an option several outputs declare is listed with the first) and
// one for each of its switches.
std::vector<BatchOption> outputOptions() {
    std::vector<BatchOption> options;
    for (const OutputKind& kind : Outputs()) {
        const std::string id = kind.Id;
        options.push_back({kind.BatchOption, "FILE", kind.BatchHelp, Place::Output,
                           [id](BatchRequest& r, const std::string& v) -> std::string {
                               const OutputKind* k = FindOutput(id);
                               if (!k) return {};
                               if (!allowsFormat(*k, v)) return formatError("--" + k->BatchOption, *k, v);
                               r.outputFiles[id] = v;
                               return {};
                           }});
        for (const OutputOption& o : kind.Options) {
            if (std::any_of(options.begin(), options.end(), [&](const BatchOption& b) { return b.name == o.BatchName; }))
                continue;
            options.push_back({o.BatchName, o.ValueName, o.BatchHelp, Place::Output,
                               [take = o.Take](BatchRequest& r, const std::string& v) { return take(r.tuning, v); }});
        }
        addSwitchOptions(kind, options);
    }
    return options;
}

// "Ｎ値分布図、Ｎ値一覧表、... を --printer のプリンタで印刷します"
std::string printHelp() {
    std::string titles;
    for (const OutputKind& kind : Outputs()) titles += (titles.empty() ? "" : "、") + kind.Title;
    return titles + "を --printer のプリンタで印刷します";
}

// The options as the help lists them; the registry of outputs may change
// while the program runs (a test registers one), so they are made anew.
std::vector<BatchOption> batchOptions() {
    using R = BatchRequest&;
    using V = const std::string&;
    std::vector<BatchOption> options = {
        {"from-delivery", "DIR",
         "ボーリング交換用データの納品フォルダ (BORING、それを含むフォルダ、DATA または BORING.XML)\n"
         "から設定ファイルを作ります: 使えるボーリングの先頭20本、地層は --groups の表\n"
         "(なければ層名の土質による自動提案: 盛土、粘性土、砂質土、礫質土、岩)",
         Place::Project,
         [](R r, V v) -> std::string {
             r.deliveryPath = v;
             if (v.empty()) return "--from-delivery にフォルダを指定してください";
             return {};
         }},
        {"save-project", "FILE", "作った設定ファイル (.TVG) の保存先。出力はこの設定で書き出します", Place::Project,
         [](R r, V v) -> std::string {
             r.saveProjectPath = v;
             if (v.empty()) return "--save-project にファイルを指定してください";
             return {};
         }},
    };
    options.push_back(
        {"groups", "FILE",
         "層名と地層名の表 (見出し「層名,地層名」、CP932 または UTF-8) を出力の前に設定に当てはめます:\n"
         "各層名をその地層に含め、まだない地層名は空いている地層に入れます (20 を超えると誤り)。\n"
         "--region では集計する地層 (ないときは土質による自動提案)",
         Place::Groups,
         [](R r, V v) -> std::string {
             r.groupsPath = v;
             r.region.GroupsPath = v;
             if (v.empty()) return "--groups にファイルを指定してください";
             return {};
         }});
    options.push_back(
        {"write-groups", "FILE",
         "設定の層名と地層名の表を書き出します (地層ごとに地層名だけの行、続いて含む層名の行;\n"
         "--groups でそのまま読めます)",
         Place::Groups,
         [](R r, V v) -> std::string {
             r.writeGroupsPath = v;
             if (v.empty()) return "--write-groups にファイルを指定してください";
             return {};
         }});
    const std::vector<BatchOption> region = {
        {"region", "DIR",
         "DIR 以下のすべてのボーリング交換用データ (納品フォルダと単独のファイル) を地層別に集計します\n"
         "(--depth-figure と --xlsx もこの集計を書き出します)",
         Place::Region,
         [](R r, V v) -> std::string {
             r.region.Folder = v;
             if (v.empty()) return "--region にフォルダを指定してください";
             return {};
         }},
        {"strata", "FILE", "同じ名前の地層の設定 (最大Ｎ値、50/0、階級、色) を読む設定ファイル (.TVG)", Place::RegionOption,
         [](R r, V v) -> std::string {
             r.region.StrataPath = v;
             if (v.empty()) return "--strata にファイルを指定してください";
             return {};
         }},
        {"within", "LAT,LON,RADIUS_M", "中心 (度、各ファイルの測地系) から半径 (m) 以内のボーリングだけ", Place::RegionOption,
         [](R r, V v) -> std::string {
             RegionCircle c;
             if (!ParseRegionCircle(v, c)) return "--within には 緯度,経度,半径(m) を指定してください: " + v;
             r.region.Within = c;
             return {};
         }},
        {"depth-max", "M", "中央深度が M (m) 以下の試験だけ", Place::RegionOption,
         [](R r, V v) -> std::string {
             const std::optional<double> m = parseNumber(trimmed(v));
             if (!m || !(*m > 0) || !std::isfinite(*m)) return "--depth-max には正の数を指定してください: " + v;
             r.region.DepthMax = *m;
             return {};
         }},
        {"threads", "N", "読み込みのスレッド数 (既定: すべてのコア)", Place::RegionOption,
         [](R r, V v) -> std::string {
             int n = 0;
             if (!parseInt(v, n) || n < 1 || n > 1024) return "--threads には 1 から 1024 までの整数を指定してください: " + v;
             r.region.Threads = static_cast<unsigned>(n);
             return {};
         }},
        {"region-stats", "FILE", "地層別の孔数、試験数、最小、最大、平均、標準偏差、平均-s/2、深度と標高の範囲 (CSV)",
         Place::RegionOption,
         [](R r, V v) -> std::string {
             r.region.StatsPath = v;
             if (v.empty()) return "--region-stats にファイルを指定してください";
             return {};
         }},
        {"region-list", "FILE", "ファイルごとのパス、孔名、位置、試験数、状態、理由 (CSV)", Place::RegionOption,
         [](R r, V v) -> std::string {
             r.region.ListPath = v;
             if (v.empty()) return "--region-list にファイルを指定してください";
             return {};
         }},
        {"map", "FILE", "ボーリング位置図 (.pdf .png .svg: 読込、除外、失敗を色分け)", Place::RegionOption,
         [](R r, V v) -> std::string {
             r.region.MapPath = v;
             if (v.empty()) return "--map にファイルを指定してください";
             return {};
         }},
    };
    options.insert(options.end(), region.begin(), region.end());
    const std::vector<BatchOption> outputs = outputOptions();
    options.insert(options.end(), outputs.begin(), outputs.end());
    const std::vector<BatchOption> rest = {
        {"design-values", "FILE", "地盤定数と地盤種別の CSV ファイル (地層の表、空行、孔の表)", Place::Output,
         [](R r, V v) -> std::string {
             r.designValuesPath = v;
             if (v.empty()) return "--design-values にファイルを指定してください";
             return {};
         }},
        {"liquefaction", "FILE",
         "液状化判定の CSV ファイル (試験ごとの σv, σ'v, N1, φ, FL と判定、空行、孔ごとの PL と危険度)", Place::Output,
         [](R r, V v) -> std::string {
             r.liquefactionPath = v;
             if (v.empty()) return "--liquefaction にファイルを指定してください";
             return {};
         }},
        {"xlsx", "FILE", "結果の Excel ブック (.xlsx: 一覧、まとめ、度数分布とグラフ、地盤定数、データ)", Place::Output,
         [](R r, V v) -> std::string {
             r.xlsxPath = v;
             if (v.empty()) return "--xlsx にファイルを指定してください";
             return {};
         }},
        {"list", "FILE", "一覧表のテキストファイル (NCHISET.INI に記憶された出力設定)", Place::Output,
         [](R r, V v) -> std::string {
             r.listPath = v;
             return {};
         }},
        {"by-stratum", "", "地層別", Place::List,
         [](R r, V) -> std::string {
             r.sortType = 0;
             return {};
         }},
        {"by-boring", "", "調査孔別", Place::ListOr,
         [](R r, V) -> std::string {
             r.sortType = 1;
             return {};
         }},
        {"csv", "", "カンマ区切り", Place::List,
         [](R r, V) -> std::string {
             r.style = 0;
             return {};
         }},
        {"space", "", "スペース区切り", Place::ListOr,
         [](R r, V) -> std::string {
             r.style = 1;
             return {};
         }},
        {"n-format", "0|1|2", "N値の表示形式 (0 \"25/30\", 1 \"25\" \"/\" \"30\", 2 30cm換算)", Place::List,
         [](R r, V v) -> std::string {
             int n = 0;
             if (!parseInt(v, n) || n > 2) return "--n-format には 0, 1, 2 のいずれかを指定してください: " + v;
             r.nType = n;
             return {};
         }},
        {"columns", columnsExample(), columnsHelp(), Place::List, takeColumns},
        {"title", "TEXT", "表題", Place::List,
         [](R r, V v) -> std::string {
             r.title = v;
             return {};
         }},
        {"soil-table", "FILE",
         "地層ごとの単位体積重量・細粒分含有率・平均粒径の CSV ファイル\n"
         "(見出し 地層名,γt,γsat,Fc,D50; 層別設定の地層名ごとに1行、空欄は未入力)",
         Place::Inputs,
         [](R r, V v) -> std::string {
             r.soilTablePath = v;
             if (v.empty()) return "--soil-table にファイルを指定してください";
             return {};
         }},
        {"groundwater", "FILE", "孔ごとの地下水位 (GL-m) の CSV ファイル (見出し 番号,地下水位; 番号は 1〜20)",
         Place::Inputs,
         [](R r, V v) -> std::string {
             r.groundwaterPath = v;
             if (v.empty()) return "--groundwater にファイルを指定してください";
             return {};
         }},
        {"earthquake", "1|2", "レベル2地震動のタイプ (1 タイプI, 2 タイプII)", Place::Inputs,
         [](R r, V v) -> std::string {
             int type = 0;
             if (!parseInt(trimmed(v), type) || type < 1 || type > 2)
                 return "--earthquake には 1 か 2 を指定してください: " + v;
             r.earthquakeType = type;
             return {};
         }},
        {"khg", "VALUE", "液状化判定に用いる地盤面の設計水平震度 khgL (正の数)", Place::Inputs,
         [](R r, V v) -> std::string {
             const std::optional<double> value = parseNumber(trimmed(v));
             if (!value || !std::isfinite(*value) || *value <= 0) return "--khg には正の数を指定してください: " + v;
             r.khg = *value;
             return {};
         }},
        {"paper", "NAME",
         "A3 A4 A5 B4 B5 Letter Legal Tabloid Ledger Statement Executive Folio Quarto\n"
         "(既定: 記憶されたプリンタ設定の用紙、なければ A4 縦)",
         Place::Paper,
         [](R r, V v) -> std::string {
             r.paper = v;
             if (!PaperByName(v)) return "用紙の名前が正しくありません: " + v;
             return {};
         }},
        {"landscape", "", "横向き", Place::Paper,
         [](R r, V) -> std::string {
             r.landscape = true;
             return {};
         }},
        {"portrait", "", "縦向き", Place::Paper,
         [](R r, V) -> std::string {
             r.landscape = false;
             return {};
         }},
        {"printer", "NAME", "プリンタ (CUPS のキュー名)。その印刷可能領域に配置します (既定: 用紙全体)", Place::Paper,
         [](R r, V v) -> std::string {
             r.printer = v;
             if (v.empty()) return "--printer にプリンタ名を指定してください";
             return {};
         }},
        {"print", "", printHelp(), Place::Paper,
         [](R r, V) -> std::string {
             r.print = true;
             return {};
         }},
        {"progress", "", "長い処理の各段階 (読み込み、集計、書き出し) を1行ずつ標準エラーに表示", Place::Other,
         [](R r, V) -> std::string {
             r.progress = true;
             return {};
         }},
        {"settings", "FILE", "NCHISET.INI の代わりに読む設定ファイル", Place::Other,
         [](R r, V v) -> std::string {
             r.settingsPath = v;
             return {};
         }},
        {"help", "", "この説明", Place::Other,
         [](R r, V) -> std::string {
             r.help = true;
             return {};
         }},
        {"version", "", "版数", Place::Other,
         [](R r, V) -> std::string {
             r.version = true;
             return {};
         }},
    };
    options.insert(options.end(), rest.begin(), rest.end());
    return options;
}

const BatchOption* findBatchOption(const std::vector<BatchOption>& options, std::string_view name) {
    for (const BatchOption& o : options)
        if (name == o.name) return &o;
    return nullptr;
}

// Qt's parser tells only in English what it refused. The message names the
// first argument it refuses: an unknown option (every word after one dash
// too: the command has no short options), a switch given a value, or an
// option whose value is missing.
std::string batchRefusal(const std::vector<BatchOption>& options, const std::vector<std::string>& args) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--") break;
        if (a.size() < 2 || a[0] != '-') continue;
        const size_t eq = a.find('=');
        const std::string_view name = std::string_view(a).substr(2, eq == std::string::npos ? eq : eq - 2);
        const BatchOption* o = a[1] == '-' ? findBatchOption(options, name) : nullptr;
        if (!o || (eq != std::string::npos && o->value.empty())) return "不明なオプションです: " + a;
        if (!o->value.empty() && eq == std::string::npos) {
            if (i + 1 == args.size()) return a + " に値がありません";
            ++i;
        }
    }
    return "不明なオプションです";
}

bool underList(Place place) { return place == Place::List || place == Place::ListOr || place == Place::RegionOption; }

// One entry of the help: "  --name VALUE" padded to the description column.
std::string helpEntry(const std::vector<const BatchOption*>& alternatives) {
    const bool ofList = underList(alternatives.front()->place);
    std::string label(ofList ? 4 : 2, ' '), help;
    for (const BatchOption* o : alternatives) {
        if (o != alternatives.front()) {
            label += " | ";
            help += " / ";
        }
        label += "--" + o->name;
        if (!o->value.empty()) label += " " + o->value;
        help += o->help;
    }
    // the descriptions start in column 24, those of the list options in 34;
    // after a longer label, one space on
    label.resize(std::max<size_t>(label.size() + 1, ofList ? 33 : 23), ' ');
    std::string entry;
    for (const std::string& line : splitText(help, '\n'))
        entry += (entry.empty() ? label : std::string(label.size(), ' ')) + line + "\n";
    return entry;
}

const char* sectionHeading(Place place) {
    switch (place) {
    case Place::Project: return "ボーリング交換用データの取り込み:";
    case Place::Groups: return "地層名のまとめ:";
    case Place::Region:
    case Place::RegionOption: return "地域の統計 (フォルダ内のすべてのボーリング交換用データ):";
    case Place::Paper: return "用紙:";
    case Place::Inputs: return "液状化判定の入力 (この実行に限り設定ファイルの値に代えて使います):";
    case Place::Other: return "その他:";
    default: return "出力:";
    }
}

}  // namespace

std::string BatchUsageText() {
    std::string text =
        "使い方: nchi-batch 設定ファイル.TVG [オプション]\n"
        "        nchi-batch --from-delivery DIR --save-project 設定ファイル.TVG [オプション]\n"
        "        nchi-batch --region DIR [--groups G.csv] [--region-stats S.csv] [--xlsx B.xlsx] [オプション]\n"
        "ヒストグラム設定ファイルと NCHISET.INI の設定から、指定された出力を書き出して終了します。\n";
    const std::vector<BatchOption> options = batchOptions();
    for (size_t i = 0; i < options.size(); ++i) {
        const char* heading = sectionHeading(options[i].place);
        if (i == 0 || heading != sectionHeading(options[i - 1].place)) text += std::string("\n") + heading + "\n";
        std::vector<const BatchOption*> alternatives{&options[i]};
        while (i + 1 < options.size() && options[i + 1].place == Place::ListOr) alternatives.push_back(&options[++i]);
        text += helpEntry(alternatives);
    }
    text += "\n終了コード: 0 すべて出力, 1 入力または出力の失敗あり (他の出力は書き出します), 2 使い方の誤り\n";
    text += "--from-delivery では取り込まないボーリングとその理由を標準エラーに書き、"
            "1本も取り込めないときは 1 で終了します\n";
    text += "--region では読めないファイルとその理由を標準エラーに書き、"
            "1本も読めないときは 1 で終了します\n";
    return text;
}

std::string ParseBatchArgs(const std::vector<std::string>& args, BatchRequest& r) {
    QCommandLineParser parser;
    const std::vector<BatchOption> options = batchOptions();
    for (const BatchOption& o : options)
        parser.addOption(QCommandLineOption(QString::fromStdString(o.name), QString::fromStdString(o.help),
                                            QString::fromStdString(o.value)));
    QStringList arguments{QStringLiteral("nchi-batch")};
    // each byte one character, so that names and titles come back with the
    // bytes they were given, also when they are not UTF-8
    for (const std::string& a : args) arguments << QString::fromLatin1(a.data(), static_cast<qsizetype>(a.size()));
    if (!parser.parse(arguments)) return batchRefusal(options, args);

    // The options in the order given, each with its value: the first
    // wrong value is the one reported, the last of a repeated option counts.
    std::map<QString, qsizetype> taken;
    for (const QString& name : parser.optionNames()) {
        const QStringList values = parser.values(name);
        const qsizetype index = taken[name]++;
        const std::string value = index < values.size() ? values[index].toLatin1().toStdString() : std::string();
        if (const std::string problem = findBatchOption(options, name.toStdString())->take(r, value); !problem.empty())
            return problem;
    }
    if (r.help || r.version) return std::string();
    const QStringList positional = parser.positionalArguments();
    if (!positional.empty()) r.projectPath = positional[0].toLatin1().toStdString();
    {
        // --region: no project, its own outputs beside --xlsx and --depth-figure
        std::string others;
        for (const auto& [id, file] : r.outputFiles)
            if (id != "depth" && others.empty()) others = "--" + FindOutput(id)->BatchOption;
        if (!r.listPath.empty() && others.empty()) others = "--list";
        if (!r.designValuesPath.empty() && others.empty()) others = "--design-values";
        if (r.print && others.empty()) others = "--print";
        if (const std::string problem = CheckRegionRequest(r, others); !problem.empty()) return problem;
        if (r.region.asked()) return std::string();
        r.projectPath.clear();
    }
    if (!r.deliveryPath.empty() || !r.saveProjectPath.empty()) {
        if (r.deliveryPath.empty()) return "--save-project には --from-delivery で納品フォルダを指定してください";
        if (r.saveProjectPath.empty()) return "--from-delivery には --save-project で保存先を指定してください";
        if (!positional.empty())
            return "--from-delivery と設定ファイルは一緒に指定できません: " + positional[0].toLatin1().toStdString();
        if (r.print && r.printer.empty()) return "--print には --printer でプリンタを指定してください";
        return std::string();
    }
    if (positional.empty()) return "ヒストグラム設定ファイルを指定してください";
    if (positional.size() > 1)
        return "ヒストグラム設定ファイルは一つだけ指定してください: " + positional[1].toLatin1().toStdString();
    r.projectPath = positional[0].toLatin1().toStdString();
    if (r.print && r.printer.empty()) return "--print には --printer でプリンタを指定してください";
    if (r.outputFiles.empty() && r.listPath.empty() && r.designValuesPath.empty() && r.xlsxPath.empty() &&
        r.liquefactionPath.empty() && !r.print && r.writeGroupsPath.empty()) {
        std::string options;
        for (const OutputKind& kind : Outputs()) options += "--" + kind.BatchOption + ", ";
        return "出力を指定してください (" + options +
               "--design-values, --liquefaction, --xlsx, --list, --write-groups, --print)";
    }
    return std::string();
}

namespace {

// Reads the histogram settings file; an unknown first field is a failure too.
Status readProject(const std::string& path, NchiProject& project) {
    int version = 0;
    Status st = ReadSettingsFile(path, project, &version);
    project.ProjectPath = path;
    if (st && version == 0) return Status::failure(path, kNotSettingsFile);
    return st;
}

// Prints a step of long work once, when it starts: "nchi-batch: 一覧.xlsx: データ".
class StepLines final : public Progress {
public:
    explicit StepLines(std::ostream& err) : err_(err) {}
    // What the steps belong to (the file being written); empty: nothing.
    void setTask(std::string task) { task_ = std::move(task); }
    bool report(std::string_view step, std::int64_t, std::int64_t total) override {
        std::string line = "nchi-batch: ";
        if (!task_.empty()) line += task_ + ": ";
        line += step;
        if (total > 0 && step.find("ページ") != std::string_view::npos) line += " / " + std::to_string(total);
        if (line != last_) {
            err_ << line << "\n" << std::flush;
            last_ = std::move(line);
        }
        return true;
    }

private:
    std::ostream& err_;
    std::string task_;
    std::string last_;
};

// Everything one run works with.
struct Job {
    const BatchRequest& request;
    std::ostream& err;
    AppSettings settings;
    NchiProject project;
    StatisticsResult stats;
    PageSetup page;
    bool failed = false;
    // --progress: a line for each step on `err`; null without it
    StepLines* progress = nullptr;

    void fail() { failed = true; }
};

// Names the task of the steps that follow when --progress is given.
void task(Job& job, const std::string& what) {
    if (job.progress) job.progress->setTask(what);
}

// --- outputs -----------------------------------------------------------------

PageContext contextOf(const Job& job, const AppSettings& settings) {
    return PageContext{.Project = job.project, .Settings = settings, .Stats = job.stats};
}

// One paged output in the file the command line names for it.
void writeOutput(Job& job, const OutputKind& kind, const std::string& path) {
    const std::unique_ptr<PagedOutput> output =
        kind.Make(OutputInput{.Project = job.project,
                              .Settings = job.settings,
                              .Stats = job.stats,
                              .Page = job.page.layout(),
                              .Zoom = static_cast<float>(job.request.tuning.ZoomPercent / 100.0)});
    task(job, path);
    const FileResult result = WriteOutputFile(*output, contextOf(job, job.settings),
                                              FileRequest{.Path = path,
                                                          .Format = *FileFormatOf(path),
                                                          .Dpi = job.request.tuning.PictureDpi,
                                                          .Page = std::nullopt,
                                                          .progress = job.progress});
    if (result.Drawn == PageOutcome::Empty) {
        if (const std::string why = output->emptyText(); !why.empty()) job.err << why << "\n";
        job.fail();
    }
    for (const std::string& file : result.Failed) {
        reportWrite(job.err, file, msg::kCannotCreate);
        job.fail();
    }
}

// The ground constants of the named strata and the ground type of every
// boring, as the page shows them.
void writeDesignValues(Job& job) {
    task(job, job.request.designValuesPath);
    GoOn(job.progress, "書き込み", 0, 1);
    const GroundConstants g =
        ComputeGroundConstants(job.project, job.stats, job.settings.GroundConstants.DesignN);
    const Status st =
        writeTextFile(job.request.designValuesPath, GroundConstantsCsv(g, std::clamp(job.settings.TabDcml, 0, 8)));
    if (!st) {
        reportWrite(job.err, st.error.path, st.error.description);
        job.fail();
    }
}

// The liquefaction check of every test and boring.
void writeLiquefaction(Job& job) {
    task(job, job.request.liquefactionPath);
    GoOn(job.progress, "書き込み", 0, 1);
    const Status st = writeTextFile(job.request.liquefactionPath,
                                    LiquefactionCsv(ComputeLiquefaction(job.project, job.stats)));
    if (!st) {
        reportWrite(job.err, st.error.path, st.error.description);
        job.fail();
    }
}

// The options of the list and the workbook: as remembered, with what the
// command line chooses.
ListOptions listOptionsOf(const Job& job) {
    const BatchRequest& r = job.request;
    ListOptions o = ListOptionsFrom(job.settings, job.project);
    if (r.sortType) o.SortType = *r.sortType;
    if (r.style) o.Style = *r.style;
    if (r.nType) o.NType = *r.nType;
    if (r.columns) o.Columns = *r.columns;
    if (r.title) o.Title = *r.title;
    return o;
}

// The workbook: the list part ordered and its N written as --by-stratum,
// --by-boring and --n-format say, else as remembered.
void writeXlsx(Job& job) {
    const BatchRequest& r = job.request;
    task(job, r.xlsxPath);
    const Status st = WriteWorkbook(r.xlsxPath, listOptionsOf(job), job.project, job.settings, job.stats, job.progress);
    if (!st) {
        reportWrite(job.err, st.error.path, st.error.description);
        job.fail();
    }
}

void writeList(Job& job) {
    const BatchRequest& r = job.request;
    const ListOptions o = listOptionsOf(job);
    std::string lastListLine;
    task(job, r.listPath);
    const Status st = WriteListFile(r.listPath, o, job.project, job.stats, &lastListLine, job.progress);
    if (!st) {
        reportWrite(job.err, st.error.path, st.error.description);
        job.fail();
    } else if (lastListLine.empty()) {
        // the file stays as written, as the export window leaves it
        job.err << kNoData << "\n";
        job.fail();
    }
}

// Sends every page of every output to the --printer queue through the same
// print jobs as the windows, each page a job of its own, laid out on the
// queue's printable area for the chosen paper and orientation.
void printAll(Job& job) {
    SystemPrinterService printers;
    if (!printers.Select(job.request.printer)) return;  // reported when the page was set up
    printers.SetPaperSize(job.page.paperCode);
    printers.SetOrientation(job.page.orientation == QPageLayout::Landscape ? kOrientLandscape : kOrientPortrait);
    // the remembered printer settings are not applied after the jobs here
    AppSettings settings = job.settings;
    settings.PrinterApplyFlag = 0;
    const QPageLayout page = printers.MakePrinter()->pageLayout();
    bool printed = true;
    for (const OutputKind& kind : Outputs()) {
        if (!printed) break;
        const std::unique_ptr<PagedOutput> output =
            kind.Make(OutputInput{.Project = job.project,
                                  .Settings = settings,
                                  .Stats = job.stats,
                                  .Page = page,
                                  .Zoom = static_cast<float>(job.request.tuning.ZoomPercent) / 100.0f});
        PageContext context = contextOf(job, settings);
        context.Relayout = true;
        PageOutcome drawn = PageOutcome::Drawn;
        task(job, kind.Title);
        printed = PrintPages(printers, *output, context, 1, output->pageCount(), &drawn, job.progress) ==
                  PrintOutcome::Printed;
        if (drawn == PageOutcome::Empty) {
            if (const std::string why = output->emptyText(); !why.empty()) job.err << why << "\n";
            job.fail();
        }
    }
    if (!printed) {
        job.err << "印刷できません: " << job.request.printer << "\n";
        job.fail();
    }
}

// The paper and its printable area: --paper and --landscape, else the
// remembered printer settings; the whole sheet unless --printer names a
// queue.
PageSetup choosePage(Job& job) {
    const BatchRequest& r = job.request;
    const Paper& paper = r.paper.empty() ? PaperByCode(job.settings.ApliPSize) : *PaperByName(r.paper);
    bool landscape = r.paper.empty() && job.settings.ApliPOrient == kOrientLandscape;
    if (r.landscape) landscape = *r.landscape;
    const QPageSize size = PageSizeOf(paper);
    const auto orientation = landscape ? QPageLayout::Landscape : QPageLayout::Portrait;
    QMarginsF margins;
    if (!r.printer.empty()) {
        const QPrinterInfo info = QPrinterInfo::printerInfo(QString::fromStdString(r.printer));
        if (info.isNull()) {
            job.err << "プリンタが見つかりません: " << r.printer << "\n";
            job.fail();
        } else {
            QPrinter printer(info, QPrinter::HighResolution);
            printer.setPageSize(size);
            printer.setPageOrientation(orientation);
            margins = printer.pageLayout().margins(QPageLayout::Millimeter);
        }
    }
    return PageSetup{size, orientation, margins, paper.code};
}

// --groups: the table applied to the project. False, with the reason on
// `err`, when the table cannot be read or used.
bool applyGroups(Job& job) {
    const std::string& path = job.request.groupsPath;
    if (path.empty()) return true;
    if (const Status st = ApplyGroupsFile(job.project, path); !st) {
        job.err << "nchi-batch: 層名と地層名の表を使えません: " << path << ": " << FileErrorMessage(st.error) << "\n";
        return false;
    }
    return true;
}

// --write-groups: the project's table of layer names and strata.
void writeGroups(Job& job) {
    const std::string& path = job.request.writeGroupsPath;
    if (path.empty()) return;
    if (const Status st = WriteGroupsFile(path, job.project); !st) {
        reportWrite(job.err, st.error.path, st.error.description);
        job.fail();
    }
}

// Says once how many layer names and tests no named stratum takes.
void reportUnclassified(const Job& job) {
    if (const std::string text = UnclassifiedText(UnclassifiedOf(job.project, job.stats)); !text.empty())
        job.err << text << "\n";
}

// --from-delivery: the project of a new start with the usable borings of
// the delivered folder, its strata named by --groups or else by the
// proposal, saved as --save-project. kBatchFailed when no boring could be
// taken, kBatchUsage when the --groups table cannot be used (nothing is
// saved then).
int projectFromDelivery(Job& job) {
    const BatchRequest& r = job.request;
    Delivery delivery;
    if (const Status st = ReadDelivery(r.deliveryPath, delivery, job.progress); !st) {
        reportRead(job.err, st.error);
        return kBatchFailed;
    }
    if (!delivery.IndexProblem.empty())
        job.err << "索引が読めないため DATA フォルダのファイルを取り込みます: " << delivery.IndexProblem << "\n";
    const DeliveryChoice choice = ChooseBorings(delivery);
    if (const std::string text = LeftOutText(delivery, choice.LeftOut); !text.empty()) job.err << text << "\n";
    if (choice.Taken.empty()) {
        job.err << "取り込めるボーリングがありません: " << r.deliveryPath << "\n";
        return kBatchFailed;
    }
    // as a new project at start-up: the remembered settings stay, the figure and strata are new
    if (job.project.HeaderText.empty()) job.project.HeaderText = job.project.OwnerCaption;
    TakeDelivery(job.project, delivery, choice);
    if (!r.groupsPath.empty()) {
        // the table names the strata instead of the proposal, in its order
        ResetStrata(job.project);
        if (!applyGroups(job)) return kBatchUsage;
    }
    job.project.ProjectPath = QFileInfo(QString::fromStdString(r.saveProjectPath)).absoluteFilePath().toStdString();
    if (const Status st = WriteSettingsFile(r.saveProjectPath, job.project); !st) {
        reportWrite(job.err, st.error.path, st.error.description);
        job.fail();
    }
    return kBatchOk;
}

// The inputs of the liquefaction check: a blank groundwater depth from the
// boring's exchange file, then the tables and values of the command line
// over the project's. False (reported) when a table cannot be read or
// applied.
bool takeLiquefactionInputs(Job& job) {
    const BatchRequest& r = job.request;
    FillBlankWaterDepths(job.project);
    const auto apply = [&](const std::string& path, Status (*fn)(const CsvTable&, const std::string&, NchiProject&)) {
        if (path.empty()) return true;
        CsvTable table;
        Status st = ReadCsvTable(path, table);
        if (st) st = fn(table, path, job.project);
        if (!st) reportRead(job.err, st.error);
        return st.ok;
    };
    if (!apply(r.soilTablePath, ApplySoilTable) || !apply(r.groundwaterPath, ApplyGroundwaterTable)) return false;
    if (r.earthquakeType) job.project.EarthquakeType = *r.earthquakeType;
    if (r.khg) job.project.Khg = *r.khg;
    return true;
}

}  // namespace

int runBatch(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
             const std::string& programDir) {
    BatchRequest request;
    const std::string usage = ParseBatchArgs(args, request);
    if (!usage.empty()) {
        err << "nchi-batch: " << usage << "\n" << "使い方は nchi-batch --help で表示します。\n";
        return kBatchUsage;
    }
    if (request.help) {
        out << BatchUsageText();
        return kBatchOk;
    }
    if (request.version) {
        out << "nchi-batch " << NCHI_VERSION << "\n";
        return kBatchOk;
    }

    Job job{request, err, {}, {}, {}, {}, false, nullptr};
    StepLines stepLines(err);
    if (request.progress) job.progress = &stepLines;
    SetDefaults(job.settings, job.project);
    const auto applySwitches = [&] {
        // the switches given override the remembered ones
        for (const auto& [field, on] : request.switches) {
            const FieldRef ref = FieldInfoOf(field).ref(job.project, job.settings, 0);
            if (int* const* value = std::get_if<int*>(&ref)) **value = on;
        }
    };
    job.project.ProgramDir = programDir.empty() ? SettingsFolder(false) : programDir;
    const std::string iniPath =
        request.settingsPath.empty() ? job.project.ProgramDir + kSettingsFileName : request.settingsPath;
    if (!request.settingsPath.empty() || fileExists(iniPath)) {
        const Status st = ReadAppSettings(iniPath, job.settings, job.project);
        if (!st.ok || !fileExists(iniPath)) {
            reportRead(err, st.ok ? FileError{iniPath, QFileInfo::exists(QString::fromStdString(iniPath))
                                                           ? msg::kNotRegularFile
                                                           : msg::kNoSuchFile}
                                  : st.error);
            job.fail();
        }
    }
    if (request.region.asked()) {
        applySwitches();
        return RunRegionBatch(request, job.settings, job.project, choosePage(job).layout(), err, job.progress);
    }
    if (!request.deliveryPath.empty()) {
        if (const int status = projectFromDelivery(job); status != kBatchOk) return status;
        writeGroups(job);
        if (request.outputFiles.empty() && request.listPath.empty() && request.designValuesPath.empty() &&
            request.xlsxPath.empty() && request.liquefactionPath.empty() && !request.print) {
            job.stats = RunStatistics(job.project, job.settings.MaxData);
            reportUnclassified(job);
            return job.failed ? kBatchFailed : kBatchOk;
        }
    } else {
        if (const Status st = readProject(request.projectPath, job.project); !st) {
            reportRead(err, st.error);
            return kBatchFailed;
        }
        // Files named as on the machine the project was made on are looked for
        // beside the settings file; each replacement is named.
        const std::string folder = QFileInfo(QString::fromStdString(request.projectPath)).absolutePath().toStdString();
        for (const MovedFile& m : FindMovedProjectFiles(job.project, folder))
            err << "見つからないため同じ名前のファイルを使います: " << m.named << " → " << m.found << "\n";
        if (!applyGroups(job)) return kBatchUsage;
        writeGroups(job);
    }
    if (!takeLiquefactionInputs(job)) return kBatchUsage;
    // The figure and the sheet need a named stratum; the list is written
    // without one.
    const bool needsStrata = !request.outputFiles.empty() || request.print;
    if (needsStrata && NamedStrataCount(job.project) == 0) {
        err << kNoStrata << "\n";
        if (request.listPath.empty()) return kBatchFailed;
        job.fail();
    }
    const bool drawable = NamedStrataCount(job.project) > 0;

    task(job, std::string());
    if (job.progress)
        job.stats = *RunStatistics(job.project, job.settings.MaxData, *job.progress);  // never stopped
    else
        job.stats = RunStatistics(job.project, job.settings.MaxData);
    for (const FileError& e : job.stats.Problems) {
        reportRead(err, e);
        job.fail();
    }
    reportUnclassified(job);
    job.page = choosePage(job);
    applySwitches();

    for (const OutputKind& kind : Outputs())
        if (const auto file = request.outputFiles.find(kind.Id); drawable && file != request.outputFiles.end())
            writeOutput(job, kind, file->second);
    if (!request.designValuesPath.empty()) writeDesignValues(job);
    if (!request.liquefactionPath.empty()) writeLiquefaction(job);
    if (!request.xlsxPath.empty()) writeXlsx(job);
    if (!request.listPath.empty()) writeList(job);
    if (drawable && request.print) printAll(job);
    return job.failed ? kBatchFailed : kBatchOk;
}

}  // namespace nchi

// nchi-batch's options: one table the parser and the help text are built
// from. The paged outputs (render/output_registry.h) and the exports
// (batch/export_registry.h) give their own options, in the order of their
// registries.
#include "batch/batch.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <string_view>

#include "batch/export_registry.h"
#include "batch/option_values.h"
#include "core/analysis/seismic_code_tables.h"
#include "core/model/field_table.h"
#include "core/model/list_columns.h"
#include "core/base/number_format.h"
#include "core/base/strings.h"
#include "render/output_registry.h"
#include "render/printer_codes.h"

namespace nchi {

// Zero and leading zeros pass ("007" gives 7), so a caller that needs a lower bound checks it
// itself. Blanks are refused here: a caller that wants to allow them trims the text first, as
// --earthquake does and --threads does not. On false, out keeps the value it had.
bool ParseOptionCount(const std::string& text, int& out) {
    if (text.empty()) return false;
    size_t i = 0;
    long v = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
        v = v * 10 + (text[i] - '0');
        // Checked after each digit, not at the end, so that v cannot overflow however long the
        // text is: before a digit is added v is at most 1000000, after it at most 10000009.
        // "1000001" is refused at its seventh digit.
        if (v > 1000000) return false;
    }
    out = static_cast<int>(v);
    return true;
}

std::string TrimOptionValue(std::string_view text) {
    const size_t first = text.find_first_not_of(" \t");
    // A text that is empty or all blanks ends here; substr with npos as its start would throw.
    if (first == std::string_view::npos) return std::string();
    // The length runs from the first to the last character that is not blank: for "  ab " these
    // are at 2 and 3, so two characters are taken. Blanks inside the text stay.
    return std::string(text.substr(first, text.find_last_not_of(" \t") - first + 1));
}

// A path whose extension gives no format is refused, and an empty list of formats refuses every
// path. A caller for which an empty list means "no restriction" has to test for that first, as
// ParseBatchArgs does for the exports.
bool AllowsFormat(const std::vector<FileFormat>& formats, const std::string& path) {
    const std::optional<FileFormat> format = FileFormatOf(path);
    return format && std::find(formats.begin(), formats.end(), *format) != formats.end();
}

std::string FormatRefusal(const std::string& option, const std::vector<FileFormat>& formats, const std::string& path) {
    std::string list;
    for (FileFormat f : formats) {
        // Exactly two formats are joined with "か", three or more with spaces; the ending chosen
        // below has to go with the same count.
        if (!list.empty()) list += formats.size() == 2 ? " か " : " ";
        list += ExtensionOf(f);
    }
    return option + " のファイルの拡張子は " + list + (formats.size() <= 2 ? " です: " : " のいずれかです: ") + path;
}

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
    Section, // the geological section's borings
    Other,
};

// What an option does with its value (empty for a switch): the reason
// when the value is wrong, otherwise an empty text.
using TakeOption = std::function<std::string(BatchRequest&, const std::string&)>;

// An option of the command, in the order the help lists them.
struct BatchOption {
    // Kept without the two dashes; the help and the messages put them in front.
    std::string name;   // --name
    std::string value;  // the name of its value in the help; empty for a switch
    std::string help;   // lines after the first are indented to the description
    Place place;
    // Run by ParseBatchArgs once for every time the option is given, in the order of the command
    // line. It therefore can't rely on options that may come later; checks between options belong
    // at the end of ParseBatchArgs.
    TakeOption take;
};

// The switches of an output: an option of its own each, or one option
// listing the items of a group ("--depth-lines mean,fit"; "none" for no item).
void addSwitchOptions(const OutputKind& kind, std::vector<BatchOption>& options) {
    // The groups that already have their option, so that a group is added once, at the place of
    // its first switch.
    std::vector<std::string> groups;
    for (const OutputSwitch& sw : kind.Switches) {
        // A switch with choices takes one word and stores its position in BatchValues, so the
        // order of that list decides the number: with the values a, b, c the word "b" stores 1.
        if (!sw.Choices.empty()) {
            const FieldId field = sw.Field;
            // The callback captures copies, not the switch itself, because the registry of outputs
            // may change before the callback runs.
            const std::vector<std::string> values = sw.BatchValues;
            std::string names;
            for (const std::string& v : values) names += (names.empty() ? "" : "|") + v;
            options.push_back({sw.BatchName, "VALUE", sw.BatchHelp, Place::List,
                               [field, values, names, option = sw.BatchName](BatchRequest& r,
                                                                             const std::string& v) -> std::string {
                                   const auto at = std::find(values.begin(), values.end(), TrimOptionValue(v));
                                   if (at == values.end())
                                       return "--" + option + " には " + names + " のいずれかを指定してください: " + v;
                                   r.switches[field] = static_cast<int>(at - values.begin());
                                   return {};
                               }});
            continue;
        }
        // Without a group the switch becomes an option without a value. Giving it stores 1;
        // leaving it out stores nothing, so r.switches then has no entry from it.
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
        // Goes through all switches of the output again, since the members of a group need not
        // stand next to each other.
        for (const OutputSwitch& other : kind.Switches)
            if (other.BatchGroup == sw.BatchGroup) items.emplace_back(other.BatchName, other.Field);
        const std::string option = sw.BatchGroup;
        options.push_back({option, "LIST", sw.BatchHelp, Place::List,
                           [items, option](BatchRequest& r, const std::string& v) -> std::string {
                               // Every item of the group starts at 0, so a list says what is off
                               // as well as what is on: "mean,fit" sets those two to 1 and the
                               // other items to 0, and "none" leaves all of them at 0.
                               std::map<FieldId, int> chosen;
                               for (const auto& [name, field] : items) chosen[field] = 0;
                               const std::string list = TrimOptionValue(v);
                               // "none" counts only as the whole value. Within a list it is looked
                               // up like any other name, and refused if no item is called that.
                               if (list != "none") {
                                   for (const std::string& piece : splitText(list, ',')) {
                                       const std::string name = TrimOptionValue(piece);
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
                               // Copied to the request after the whole list has been accepted, so
                               // a list with an unknown name changes no switch.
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
        // The callback keeps the id and looks the output up again when it runs: a pointer to this
        // kind could dangle once the registry has changed.
        const std::string id = kind.Id;
        options.push_back({kind.BatchOption, "FILE", kind.BatchHelp, Place::Output,
                           [id](BatchRequest& r, const std::string& v) -> std::string {
                               const OutputKind* k = FindOutput(id);
                               // An output that has left the registry since the table was made is
                               // passed over without a message.
                               if (!k) return {};
                               // The extension is checked while the value is taken, so the later
                               // code that writes the file can count on one of the output's own
                               // formats.
                               if (!AllowsFormat(k->Formats, v)) return FormatRefusal("--" + k->BatchOption, k->Formats, v);
                               r.outputFiles[id] = v;
                               return {};
                           }});
        for (const OutputOption& o : kind.Options) {
            // Compared with everything collected so far, which includes the file options and
            // switches of the outputs before this one.
            if (std::any_of(options.begin(), options.end(), [&](const BatchOption& b) { return b.name == o.BatchName; }))
                continue;
            // These callbacks get r.tuning alone, not the whole request, so an option declared by
            // an output can't touch the other options.
            options.push_back({o.BatchName, o.ValueName, o.BatchHelp, Place::Output,
                               [take = o.Take](BatchRequest& r, const std::string& v) { return take(r.tuning, v); }});
        }
        addSwitchOptions(kind, options);
    }
    return options;
}

// The exports the help lists in a section: an option naming each one's
// file, followed by its own options.
void addExportOptions(ExportSection section, std::vector<BatchOption>& options) {
    for (const ExportKind& kind : Exports()) {
        if (kind.Section != section) continue;
        // The place decides the heading and the indent in the help. Exports of the region section
        // are indented like the options of --region.
        const Place place = section == ExportSection::Groups   ? Place::Groups
                            : section == ExportSection::Region ? Place::RegionOption
                                                               : Place::Output;
        options.push_back({kind.Option, "FILE", kind.Help, place,
                           [option = kind.Option](BatchRequest& r, const std::string& v) -> std::string {
                               const ExportKind* k = FindExport(option);
                               if (!k) return {};
                               // Stored before the check. Where NeedsName is not set, an empty
                               // value is accepted, and ParseBatchArgs then counts the export as
                               // not asked for.
                               ExportFileOf(r, *k) = v;
                               if (v.empty() && k->NeedsName) return "--" + option + " にファイルを指定してください";
                               return {};
                           }});
        // An option with Or set shares the help line of the option before it, so the order within
        // kind.Options matters.
        for (const ExportOption& o : kind.Options)
            options.push_back({o.Name, o.ValueName, o.Help, o.Or ? Place::ListOr : Place::List, o.Take});
    }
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
    // The order here is the order of the help. BatchUsageText writes a heading whenever the
    // section changes, so options of one section have to stay together, or their heading would
    // appear twice.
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
             // Stored in both places because --region may still follow on the command line: at
             // this point it isn't known whether the table serves a project or the statistics of a
             // region.
             r.groupsPath = v;
             r.region.GroupsPath = v;
             if (v.empty()) return "--groups にファイルを指定してください";
             return {};
         }});
    addExportOptions(ExportSection::Groups, options);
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
             // Parsed into a local circle, so that a wrong value leaves r.region.Within as it was.
             RegionCircle c;
             if (!ParseRegionCircle(v, c)) return "--within には 緯度,経度,半径(m) を指定してください: " + v;
             r.region.Within = c;
             return {};
         }},
        {"depth-max", "M", "中央深度が M (m) 以下の試験だけ", Place::RegionOption,
         [](R r, V v) -> std::string {
             const std::optional<double> m = parseNumber(TrimOptionValue(v));
             // Written as !(*m > 0) and not as *m <= 0 so that NaN, for which every comparison is
             // false, is refused too; isfinite then refuses infinity.
             if (!m || !(*m > 0) || !std::isfinite(*m)) return "--depth-max には正の数を指定してください: " + v;
             r.region.DepthMax = *m;
             return {};
         }},
        {"threads", "N", "読み込みのスレッド数 (既定: すべてのコア)", Place::RegionOption,
         [](R r, V v) -> std::string {
             int n = 0;
             if (!ParseOptionCount(v, n) || n < 1 || n > 1024) return "--threads には 1 から 1024 までの整数を指定してください: " + v;
             r.region.Threads = static_cast<unsigned>(n);
             return {};
         }},
    };
    options.insert(options.end(), region.begin(), region.end());
    addExportOptions(ExportSection::Region, options);
    const std::vector<BatchOption> outputs = outputOptions();
    options.insert(options.end(), outputs.begin(), outputs.end());
    addExportOptions(ExportSection::Outputs, options);
    const std::vector<BatchOption> rest = {
        {"soil-table", "FILE",
         "地層ごとの単位体積重量・細粒分含有率・粒径・塑性指数・洪積層の CSV ファイル\n"
         "(見出し 地層名,γt,γsat,Fc,D50,D10,Ip,洪積層; 層別設定の地層名ごとに1行、空欄は未入力)",
         Place::Inputs,
         [](R r, V v) -> std::string {
             r.soilTablePath = v;
             if (v.empty()) return "--soil-table にファイルを指定してください";
             return {};
         }},
        {"groundwater", "FILE",
         "孔ごとの地下水位と調査時水位 (GL-m) の CSV ファイル\n"
         "(見出し 番号,地下水位,調査時水位; 番号は 1〜20、調査時水位の列は省略可)",
         Place::Inputs,
         [](R r, V v) -> std::string {
             r.groundwaterPath = v;
             if (v.empty()) return "--groundwater にファイルを指定してください";
             return {};
         }},
        {"earthquake", "1|2", "レベル2地震動のタイプ (1 タイプI, 2 タイプII)", Place::Inputs,
         [](R r, V v) -> std::string {
             int type = 0;
             if (!ParseOptionCount(TrimOptionValue(v), type) || type < 1 || type > 2)
                 return "--earthquake には 1 か 2 を指定してください: " + v;
             r.earthquakeType = type;
             return {};
         }},
        {"khg", "VALUE", "液状化判定に用いる地盤面の設計水平震度 khgL (0 より大きく 2 以下; すべての孔に)", Place::Inputs,
         [](R r, V v) -> std::string {
             const std::optional<double> value = parseNumber(TrimOptionValue(v));
             // The range comes from the field table, the same rule that holds for the Khg field.
             // The message states the limits in words, so it has to be changed along with the
             // table.
             if (!value || !std::isfinite(*value) || !RefusalOf(FieldInfoOf(FieldId::Khg), *value).empty())
                 return "--khg には 0 より大きく 2 以下の数を指定してください: " + v;
             r.khg = *value;
             return {};
         }},
        {"region-class", "CLASS",
         "液状化判定の地域区分 (平成29年 A1 A2 B1 B2 C、平成24年 A B C)\n"
         "(khgL を孔ごとの地盤種別と地域別補正係数から求める; --khg がなければ)",
         Place::Inputs,
         [](R r, V v) -> std::string {
             const std::string c = TrimOptionValue(v);
             // The class is looked for in both editions, since --edition may come later on the
             // command line. Acceptance therefore means that some edition has the class, not that
             // the chosen one does. The comparison is exact: "a1" is refused.
             for (int edition : {kEdition2017, kEdition2012})
                 for (const RegionClassRow& row : RegionClassesOf(edition))
                     if (c == row.name) {
                         r.regionClass = c;
                         return {};
                     }
             return "--region-class には A1 A2 B1 B2 C（平成29年）か A B C（平成24年）を指定してください: " + v;
         }},
        {"edition", "2012|2017", "液状化判定の道路橋示方書 V 耐震設計編の版 (2017 平成29年, 2012 平成24年; 既定 2017)",
         Place::Inputs,
         [](R r, V v) -> std::string {
             const std::string e = TrimOptionValue(v);
             // Compared as text, so just these two spellings pass, with blanks around them
             // allowed; "02017" is refused.
             if (e != "2012" && e != "2017") return "--edition には 2012 か 2017 を指定してください: " + v;
             r.edition = e == "2012" ? kEdition2012 : kEdition2017;
             return {};
         }},
        {"section", "NAMES",
         "断面のボーリングを \"名1,名2,名3\" とボーリング名で順に指定します (--section-page と --section-dxf\n"
         "が描きます; なければプロジェクトの表示する断面)。--from-delivery では --save-project なしでも描け、\n"
         "保存する設定ファイルには断面として残ります。知らない名前、位置や孔口標高のないボーリングは\n"
         "その名前と理由を示して 2 で終了し、何も書き出しません",
         Place::Section,
         [](R r, V v) -> std::string {
             r.sectionNames = v;
             // The text is stored as given and split here only to see that it holds at least one
             // name. Whether the borings exist can't be known yet, as no project has been read.
             if (SectionNamesOf(v).empty()) return "--section にボーリング名をカンマで区切って指定してください";
             return {};
         }},
        {"paper", "NAME",
         "A3 A4 A5 B4 B5 Letter Legal Tabloid Ledger Statement Executive Folio Quarto\n"
         "(既定: 記憶されたプリンタ設定の用紙、なければ A4 縦)",
         Place::Paper,
         [](R r, V v) -> std::string {
             r.paper = v;
             // ChoosePage dereferences the result of PaperByName for this name without a test of
             // its own, so an unknown name has to be stopped here.
             if (!PaperByName(v)) return "用紙の名前が正しくありません: " + v;
             return {};
         }},
        {"landscape", "", "横向き", Place::Paper,
         [](R r, V) -> std::string {
             // r.landscape stays unset unless --landscape or --portrait is given, and ChoosePage
             // then decides from the settings. When both are given, the later one counts.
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
             // That a printer was named is checked in ParseBatchArgs after all options are taken,
             // because --printer may come after --print.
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

// Names have to match in full; there are no abbreviations. The pointer leads into the given vector
// and is good only as long as that vector lives unchanged.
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
        // What follows a lone "--" is an argument, not an option, even when it starts with a dash.
        if (a == "--") break;
        // A word without a leading dash, or a single "-", is an argument and can't be what the
        // parser refused.
        if (a.size() < 2 || a[0] != '-') continue;
        const size_t eq = a.find('=');
        // For "--paper=A4" the '=' is at 7, so five characters from position 2 give "paper".
        // Without '=' the count is npos and the name runs to the end of the word.
        const std::string_view name = std::string_view(a).substr(2, eq == std::string::npos ? eq : eq - 2);
        const BatchOption* o = a[1] == '-' ? findBatchOption(options, name) : nullptr;
        if (!o || (eq != std::string::npos && o->value.empty())) return "不明なオプションです: " + a;
        if (!o->value.empty() && eq == std::string::npos) {
            if (i + 1 == args.size()) return a + " に値がありません";
            // The next word is this option's value. Skipping it keeps a value that starts with a
            // dash from being reported as an unknown option.
            ++i;
        }
    }
    // Reached when this loop finds nothing wrong although the parser refused the arguments; the
    // message then names no argument.
    return "不明なオプションです";
}

bool underList(Place place) { return place == Place::List || place == Place::ListOr || place == Place::RegionOption; }

// One entry of the help: "  --name VALUE" padded to the description column.
std::string helpEntry(const std::vector<const BatchOption*>& alternatives) {
    // The first alternative decides the indent and the description column for the whole entry.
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
    // The first line follows the label, later ones as many blanks as the label is long. "
    // --within LAT,LON,RADIUS_M" has 29 characters and is padded to 33, so its description starts
    // in column 34.
    std::string entry;
    for (const std::string& line : splitText(help, '\n'))
        entry += (entry.empty() ? label : std::string(label.size(), ' ')) + line + "\n";
    return entry;
}

// BatchUsageText compares the returned pointers, not the texts, so places that belong under one
// heading have to share one return, as Region and RegionOption do. Output, List and ListOr share
// the default.
const char* sectionHeading(Place place) {
    switch (place) {
    case Place::Project: return "ボーリング交換用データの取り込み:";
    case Place::Groups: return "地層名のまとめ:";
    case Place::Region:
    case Place::RegionOption: return "地域の統計 (フォルダ内のすべてのボーリング交換用データ):";
    case Place::Paper: return "用紙:";
    case Place::Inputs: return "液状化判定の入力 (この実行に限り設定ファイルの値に代えて使います):";
    case Place::Section: return "地質断面図:";
    case Place::Other: return "その他:";
    default: return "出力:";
    }
}

}  // namespace

// Builds the text anew at each call from the same table ParseBatchArgs uses, so a newly registered
// output or export shows up in the help without a change here.
std::string BatchUsageText() {
    std::string text =
        "使い方: nchi-batch 設定ファイル.TVG [オプション]\n"
        "        nchi-batch --from-delivery DIR --save-project 設定ファイル.TVG [オプション]\n"
        "        nchi-batch --from-delivery DIR --section 名1,名2,… [--section-page S.pdf] [--section-dxf S.dxf]\n"
        "        nchi-batch --region DIR [--groups G.csv] [--region-stats S.csv] [--xlsx B.xlsx] [オプション]\n"
        "ヒストグラム設定ファイルと NCHISET.INI の設定から、指定された出力を書き出して終了します。\n";
    const std::vector<BatchOption> options = batchOptions();
    for (size_t i = 0; i < options.size(); ++i) {
        const char* heading = sectionHeading(options[i].place);
        // The first option gets a heading in any case; after it, one is written where the heading
        // differs from that of the option before.
        if (i == 0 || heading != sectionHeading(options[i - 1].place)) text += std::string("\n") + heading + "\n";
        // Gathers the ListOr options that directly follow into one entry. The inner loop moves i
        // past them, so that they don't get entries of their own.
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

// Works in three steps: Qt splits the arguments, each option's callback fills r, then the
// combinations are checked. An empty result means the request can be used, otherwise it is the
// message to show. After a refusal r may be partly filled and should not be used.
std::string ParseBatchArgs(const std::vector<std::string>& args, BatchRequest& r) {
    QCommandLineParser parser;
    // One table for the whole call: the parser is set up from it and the callbacks are found in
    // it, so each name the parser reports has its entry.
    const std::vector<BatchOption> options = batchOptions();
    for (const BatchOption& o : options)
        parser.addOption(QCommandLineOption(QString::fromStdString(o.name), QString::fromStdString(o.help),
                                            QString::fromStdString(o.value)));
    // The parser skips the first entry as the program name; without it the first real argument
    // would be lost.
    QStringList arguments{QStringLiteral("nchi-batch")};
    // each byte one character, so that names and titles come back with the
    // bytes they were given, also when they are not UTF-8
    for (const std::string& a : args) arguments << QString::fromLatin1(a.data(), static_cast<qsizetype>(a.size()));
    if (!parser.parse(arguments)) return batchRefusal(options, args);

    // The options in the order given, each with its value: the first
    // wrong value is the one reported, the last of a repeated option counts.
    std::map<QString, qsizetype> taken;
    // A repeated option appears in optionNames once for each use, and values(name) holds all its
    // values in order. taken counts the uses so far and so pairs them: in "--threads 2 --threads
    // 4" the first use takes index 0, the second index 1, and 4 is what remains.
    for (const QString& name : parser.optionNames()) {
        const QStringList values = parser.values(name);
        const qsizetype index = taken[name]++;
        // Undoes the Latin-1 conversion above, which gives the original bytes back. A switch has
        // no values and gets an empty text.
        const std::string value = index < values.size() ? values[index].toLatin1().toStdString() : std::string();
        if (const std::string problem = findBatchOption(options, name.toStdString())->take(r, value); !problem.empty())
            return problem;
    }
    // The checks of combinations don't matter when only a text is shown, so --help works without a
    // project. A wrong value has already been refused above, even beside --help.
    if (r.help || r.version) return std::string();
    const QStringList positional = parser.positionalArguments();
    // Set for the time of the --region check, which gets the whole request. It is cleared again
    // after that check and set anew further down, once it is certain that there is exactly one
    // argument.
    if (!positional.empty()) r.projectPath = positional[0].toLatin1().toStdString();
    {
        // --region: no project, its own outputs beside --xlsx and --depth-figure
        std::string others;
        // others ends up as the name of one option that doesn't go with --region, the first one
        // found, for the message. "depth" is passed over because --depth-figure also works on a
        // region. FindOutput gives a result here, as the ids were stored by callbacks that had
        // just found them.
        for (const auto& [id, file] : r.outputFiles)
            if (id != "depth" && others.empty()) others = "--" + FindOutput(id)->BatchOption;
        if (!r.listPath.empty() && others.empty()) others = "--list";
        if (!ExportFileOf(r, "design-values").empty() && others.empty()) others = "--design-values";
        if (r.print && others.empty()) others = "--print";
        if (const std::string problem = CheckRegionRequest(r, others); !problem.empty()) return problem;
        // A region request is complete here. The checks below are about a project, which it
        // doesn't have.
        if (r.region.asked()) return std::string();
        r.projectPath.clear();
    }
    // the exports of a project whose files have extensions of their own
    for (const ExportKind& kind : Exports())
        if (const std::string& file = ExportFileOf(r, kind);
            kind.Project && !file.empty() && !kind.Formats.empty() && !AllowsFormat(kind.Formats, file))
            return FormatRefusal("--" + kind.Option, kind.Formats, file);
    // A project made from a delivered set: either option leads here, and then each needs its own
    // conditions. r.projectPath stays empty on this path.
    if (!r.deliveryPath.empty() || !r.saveProjectPath.empty()) {
        if (r.deliveryPath.empty()) return "--save-project には --from-delivery で納品フォルダを指定してください";
        // the project made of a delivered set is saved, or only written out
        const auto exported = [&](const ExportKind& kind) { return kind.Project && !ExportFileOf(r, kind).empty(); };
        // A paged output, printing or an export of a project each gives the new project a use, so
        // --save-project is then not required.
        const bool written = !r.outputFiles.empty() || r.print || std::any_of(Exports().begin(), Exports().end(), exported);
        if (r.saveProjectPath.empty() && !written)
            return "--from-delivery には --save-project で保存先を指定してください";
        if (!positional.empty())
            return "--from-delivery と設定ファイルは一緒に指定できません: " + positional[0].toLatin1().toStdString();
        if (r.print && r.printer.empty()) return "--print には --printer でプリンタを指定してください";
        return std::string();
    }
    if (positional.empty()) return "ヒストグラム設定ファイルを指定してください";
    if (positional.size() > 1)
        return "ヒストグラム設定ファイルは一つだけ指定してください: " + positional[1].toLatin1().toStdString();
    // From here on there is exactly one positional argument, and the project comes from that
    // settings file.
    r.projectPath = positional[0].toLatin1().toStdString();
    if (r.print && r.printer.empty()) return "--print には --printer でプリンタを指定してください";
    const auto exported = [&](const ExportKind& kind) { return kind.Project && !ExportFileOf(r, kind).empty(); };
    // An export counts here only if it belongs to a project and has a file name. The message lists
    // the options from the registries, so it names what can be asked for at the moment.
    if (r.outputFiles.empty() && !r.print && std::none_of(Exports().begin(), Exports().end(), exported)) {
        std::string options;
        for (const OutputKind& kind : Outputs()) options += "--" + kind.BatchOption + ", ";
        for (const ExportKind& kind : Exports())
            if (kind.Project) options += "--" + kind.Option + ", ";
        return "出力を指定してください (" + options + "--print)";
    }
    return std::string();
}

}  // namespace nchi

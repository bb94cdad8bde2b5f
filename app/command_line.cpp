#include "app/command_line.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QStringList>
#include <algorithm>
#include <array>
#include <cctype>
#include <string_view>

#include "core/base/version.h"

namespace nchi {

namespace {

// The options of the program, in the order the help lists them.
struct NchiOption {
    const char* name;       // --name
    const char* shortName;  // -x, or nullptr
    const char* value;      // the name of its value; nullptr for a switch
    const char* help;       // nullptr: not listed (Qt's own option)
};
constexpr std::array<NchiOption, 3> kNchiOptions{{
    {"version", "v", nullptr, "バージョンを表示します"},
    {"help", "h", nullptr, "この説明"},
    // the platform Qt draws on, handed on to Qt (the same as QT_QPA_PLATFORM)
    {"platform", nullptr, "NAME", nullptr},
}};
// The help's first column: the file kinds and the options, then two spaces.
constexpr size_t kHelpLabelWidth = 11;

const NchiOption* findNchiOption(std::string_view name) {
    for (const NchiOption& o : kNchiOptions)
        if (name == o.name || (o.shortName && name == o.shortName)) return &o;
    return nullptr;
}

QCommandLineOption qtOption(const NchiOption& o) {
    QStringList names{QString::fromUtf8(o.name)};
    if (o.shortName) names << QString::fromUtf8(o.shortName);
    QCommandLineOption option(names, QString::fromUtf8(o.help ? o.help : ""),
                              QString::fromUtf8(o.value ? o.value : ""));
    if (!o.help) option.setFlags(QCommandLineOption::HiddenFromHelp);
    return option;
}

// Qt's parser tells only in English what it refused. The message names the
// first argument it refuses: an unknown option (a word after one dash is a
// name, as Qt's own -platform), a switch given a value, or an option whose
// value is missing.
std::string nchiRefusal(const std::vector<std::string>& args) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--") break;
        if (a.size() < 2 || a[0] != '-') continue;
        const size_t start = a[1] == '-' ? 2 : 1;
        const size_t eq = a.find('=', start);
        const std::string_view name = std::string_view(a).substr(start, eq == std::string::npos ? eq : eq - start);
        const NchiOption* o = findNchiOption(name);
        if (!o || (eq != std::string::npos && !o->value)) return "不明なオプションです: " + a;
        if (o->value && eq == std::string::npos) {
            if (i + 1 == args.size()) return a + " に値がありません";
            ++i;
        }
    }
    return "不明なオプションです";
}

}  // namespace

CommandLine ParseCommandLine(const std::vector<std::string>& args) {
    QCommandLineParser parser;
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    for (const NchiOption& o : kNchiOptions) parser.addOption(qtOption(o));
    QStringList arguments{QStringLiteral("nchi")};
    // each byte one character, so that a name comes back with the bytes it
    // was given, also when they are not UTF-8 (a file named on Windows)
    for (const std::string& a : args) arguments << QString::fromLatin1(a.data(), static_cast<qsizetype>(a.size()));
    if (!parser.parse(arguments)) return {CommandLine::Action::Usage, {}, nchiRefusal(args), {}};

    CommandLine cl;
    // the last of --version and --help counts
    for (const QString& name : parser.optionNames()) {
        const std::string_view option = findNchiOption(name.toStdString())->name;
        if (option == "version") cl.action = CommandLine::Action::Version;
        if (option == "help") cl.action = CommandLine::Action::Help;
    }
    cl.platform = parser.value(QStringLiteral("platform")).toLatin1().toStdString();
    const QStringList files = parser.positionalArguments();
    if (files.size() > 1)
        return {CommandLine::Action::Usage, {}, "ファイルは一つだけ指定してください: " + files[1].toLatin1().toStdString(), {}};
    if (!files.empty()) cl.file = files.front().toLatin1().toStdString();
    return cl;
}

std::string UsageLine() {
    std::string line = "使い方: nchi [ファイル.TVG|ファイル.NCH|ファイル.CLM]";
    for (const NchiOption& o : kNchiOptions)
        if (o.help) line += std::string(" | --") + o.name;
    return line;
}

std::string HelpText() {
    std::string text = UsageLine() +
                       "\n\n"
                       "Ｎ値の統計処理。ファイルを指定すると開きます:\n"
                       "  .TVG など  ヒストグラム設定ファイル（「開く」と同じ）\n"
                       "  .NCH       Ｎ値データ\n"
                       "  .CLM       地層区分\n";
    for (const NchiOption& o : kNchiOptions) {
        if (!o.help) continue;
        std::string label = std::string("--") + o.name;
        if (o.value) label += std::string(" ") + o.value;
        label.resize(std::max(label.size(), kHelpLabelWidth), ' ');
        text += "  " + label + o.help + "\n";
    }
    return text;
}

std::string VersionText() { return std::string("nchi ") + kVersion + "\n"; }

}  // namespace nchi

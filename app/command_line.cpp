#include "app/command_line.h"

namespace nchi {

CommandLine ParseCommandLine(const std::vector<std::string>& args) {
    CommandLine cl;
    std::vector<std::string> files;
    bool options = true;
    for (const std::string& a : args) {
        if (options && a == "--") {
            options = false;
        } else if (options && (a == "--version" || a == "-v")) {
            cl.action = CommandLine::Action::Version;
        } else if (options && (a == "--help" || a == "-h")) {
            cl.action = CommandLine::Action::Help;
        } else if (options && a.size() > 1 && a[0] == '-') {
            return {CommandLine::Action::Usage, {}, "不明なオプションです: " + a};
        } else {
            files.push_back(a);
        }
    }
    if (files.size() > 1) return {CommandLine::Action::Usage, {}, "ファイルは一つだけ指定してください: " + files[1]};
    if (!files.empty()) cl.file = files.front();
    return cl;
}

std::string UsageLine() { return "使い方: nchi [ファイル.TVG|ファイル.NCH|ファイル.CLM] | --version | --help"; }

std::string HelpText() {
    return UsageLine() +
           "\n\n"
           "Ｎ値の統計処理。ファイルを指定すると開きます:\n"
           "  .TVG など  ヒストグラム設定ファイル（「開く」と同じ）\n"
           "  .NCH       Ｎ値データ\n"
           "  .CLM       地層区分\n"
           "  --version  バージョンを表示します\n"
           "  --help     この説明\n";
}

std::string VersionText() { return std::string("nchi ") + NCHI_VERSION + "\n"; }

}  // namespace nchi

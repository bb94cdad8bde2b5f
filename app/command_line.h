// The command line of the windows program: nchi [FILE] | --version | --help.
#pragma once

#include <string>
#include <vector>

namespace nchi {

struct CommandLine {
    enum class Action { Run, Version, Help, Usage };
    Action action = Action::Run;
    std::string file;     // Run: the file to open, empty for a new project
    std::string problem;  // Usage: what is wrong
    std::string platform; // Run: the Qt platform named by -platform, empty for the usual one
};

// Reads the arguments (without the program name). "--" ends the options.
// Of Qt's own options only -platform NAME is taken (and handed on to Qt).
CommandLine ParseCommandLine(const std::vector<std::string>& args);

// The one-line usage and the --help text.
std::string UsageLine();
std::string HelpText();
// The --version text.
std::string VersionText();

}  // namespace nchi

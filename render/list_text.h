// The list text file: the N-values by stratum or by boring with the
// statistics of every stratum and an optional summary, comma- or
// space-separated, written in CP932 with CR LF line ends.
#pragma once

#include <array>
#include <string>

#include "core/app_settings.h"
#include "core/fileio.h"
#include "core/list_columns.h"
#include "core/progress.h"
#include "core/project.h"
#include "core/statistics.h"

namespace nchi {

struct ListOptions {
    std::string Title;      // the first line, written as it is (may be empty)
    int SortType = 0;       // 0 by stratum, 1 by boring
    int Style = 0;          // 0 comma-separated, 1 space-separated
    int NType = 2;          // 0 "25/30", 1 "25","/","30", 2 converted to 30 cm
    ListColumnFlags Columns = DefaultListColumns();       // chosen columns, by column number
    ListColumnOrder OrderLayer = DefaultOrderByStratum();  // column order by stratum
    ListColumnOrder OrderHole = DefaultOrderByBoring();    // column order by boring
    int ExpMaxMin = 0;
    int ExpVcoef = 0;
    int ExpSummary = 1;
    int TypicalN = 0;
    int StDevMode = 1;
    int TabDcml = 2;
};

// The remembered options: the settings of NCHISET.INI and the project's
// deviation mode and N - s/2 switch. An empty remembered title gives the
// default title.
ListOptions ListOptionsFrom(const AppSettings& settings, const NchiProject& project);

struct ListText {
    std::string Text;          // the whole file, UTF-8, lines ended by CR LF
    std::string LastListLine;  // the last line of the list part (before the summary); empty when nothing was listed
};

// Builds the text of the list file from a statistics run of the project.
ListText BuildListText(const ListOptions& options, const NchiProject& project, const StatisticsResult& stats);

// Writes the list file. `lastListLine` (optional) receives the last line of
// the list part, which is empty when nothing was listed. When the progress
// (optional) stops the work, nothing is written and the status is cancelled.
Status WriteListFile(const std::string& path, const ListOptions& options, const NchiProject& project,
                     const StatisticsResult& stats, std::string* lastListLine = nullptr,
                     Progress* progress = nullptr);

}  // namespace nchi

// What the list file, the printed N-value list and the workbook are
// written with: one snapshot of the remembered settings and the project's
// options, made by ListOptionsFrom. A caller changes in its copy only what
// its user chose for this one output (the export window's choices, the
// options of nchi-batch).
#pragma once

#include <string>

#include "core/model/app_settings.h"
#include "core/model/list_columns.h"
#include "core/model/project.h"

namespace nchi {

struct ListOptions {
    std::string Title;      // the list file's first line, written as it is (may be empty)
    int SortType = 0;       // 0 by stratum, 1 by boring (the list file and 一覧)
    int Style = 0;          // the list file: 0 comma-separated, 1 space-separated
    int NType = 2;          // 0 "25/30", 1 "25","/","30", 2 converted to 30 cm
    ListColumnFlags Columns = DefaultListColumns();       // chosen columns, by column number
    ListColumnOrder OrderLayer = DefaultOrderByStratum();  // column order by stratum
    ListColumnOrder OrderHole = DefaultOrderByBoring();    // column order by boring
    int ExpMaxMin = 0;
    int ExpVcoef = 0;
    int ExpSummary = 1;
    int TypicalN = 0;       // 1: the N - s/2 lines
    int StDevMode = 1;      // 0 population (σ), 1 sample (ｓ)
    int TabDcml = 2;        // decimals of the statistics (DecimalFormatOf)
    std::string OwnerCaption = kDefaultOwnerCaption;  // printed on the pages
    int MaxData = 200;      // rows read of each N-value file (the workbook's データ)
};

// The remembered options: the settings of NCHISET.INI and the project's
// deviation mode, N - s/2 switch and caption. An empty remembered title
// gives the default title.
ListOptions ListOptionsFrom(const AppSettings& settings, const NchiProject& project);

}  // namespace nchi

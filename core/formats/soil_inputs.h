// The inputs of the liquefaction check a user gives as CSV tables: the soil
// values of the named strata (地層名,γt,γsat,Fc,D50,D10,Ip,洪積層) and the
// groundwater depths of the borings (番号,地下水位,調査時水位). nchi-batch applies them over the
// project's own values for one run (--soil-table, --groundwater); the same
// tables can be written from a project.
#pragma once

#include <string>

#include "core/base/csv_table.h"
#include "core/base/fileio.h"
#include "core/model/project.h"
#include "core/base/table_columns.h"

namespace nchi {

// Puts the soil values of each row into the named strata of that name (all
// of them when two share it): γt and γsat (kN/m3), Fc (%), D50 and D10 (mm),
// Ip (a number or NP) and 洪積層 (1, 0, or blank: as the name says), each
// within the limits of its field, as the windows and the project file take
// them (FieldInfoOf; RefusalOf says why a value is not). A blank cell leaves
// the value blank (the default unit weights, no Fc …). The heading is
// 地層名,γt,γsat,Fc,D50,D10,Ip,洪積層, or its first five (a table of earlier
// versions: D10, Ip and 洪積層 are left as they are). Fails, naming the line
// and field, on another heading, a stratum not named in the project, a
// stratum listed twice, a value refused, or a row of more fields than the
// heading; the project is then unchanged.
Status ApplySoilTable(const CsvTable& table, const std::string& path, NchiProject& project);

// Puts each row's depths (GL-m, −50 to 200; blank: none) into the boring
// slot of its number (1 to 20): 地下水位 the design level, 調査時水位 the
// level when the tests were made (a column that may be left out). Fails
// like ApplySoilTable on another heading, a number out of range or listed
// twice, a depth refused.
Status ApplyGroundwaterTable(const CsvTable& table, const std::string& path, NchiProject& project);

// The soil table: a row per named stratum, its name and values as the
// shortest decimals that read back the same (blank where none is given).
TableSpec<StratumSetting> SoilTable();

// The tables of a project in the same form (UTF-8; CP932 is the writer's
// business): every named stratum, every boring slot that names a file.
std::string SoilTableText(const NchiProject& project, const TableSpec<StratumSetting>& table);
std::string SoilTableText(const NchiProject& project);
std::string GroundwaterTableText(const NchiProject& project);

// A row of the groundwater table: a boring slot (from 0) and what it holds.
struct GroundwaterRow {
    size_t Slot;
    const BoringSlot* Boring;
};
// The groundwater table: the slot's number (from 1) and its depth as the
// shortest decimal that reads back the same (blank where none is given).
TableSpec<GroundwaterRow> GroundwaterTable();
std::string GroundwaterTableText(const NchiProject& project, const TableSpec<GroundwaterRow>& table);

}  // namespace nchi

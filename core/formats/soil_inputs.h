// The inputs of the liquefaction check a user gives as CSV tables: the soil
// values of the named strata (地層名,γt,γsat,Fc,D50) and the groundwater
// depth of the borings (番号,地下水位). nchi-batch applies them over the
// project's own values for one run (--soil-table, --groundwater); the same
// tables can be written from a project.
#pragma once

#include <string>

#include "core/base/csv_table.h"
#include "core/base/fileio.h"
#include "core/model/project.h"
#include "core/base/table_spec.h"

namespace nchi {

// Puts the soil values of each row into the named strata of that name (all
// of them when two share it): γt and γsat (kN/m3), Fc (%), D50 (mm), each
// within the limits of its field, as the windows take them (FieldInfoOf:
// γt, γsat and Fc 0 to 100, D50 0 to 1000); a blank cell leaves the value blank (the default
// unit weights, no Fc, no D50). Fails, naming the line and field, on a
// header other than 地層名,γt,γsat,Fc,D50, a stratum not named in the project, a
// stratum listed twice, a value that is no number or out of range, or a
// row of more fields than the header; the project is then unchanged.
Status ApplySoilTable(const CsvTable& table, const std::string& path, NchiProject& project);

// Puts each row's depth (GL-m, 0 or more; blank: none) into the boring slot
// of its number (1 to 20). Fails like ApplySoilTable on a header other than
// 番号,地下水位, a number out of range or listed twice, a depth
// that is no number or negative.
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

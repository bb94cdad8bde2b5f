/*
 * Refuses every region workbook: writes nothing and returns a failure naming the path.
 */
#include "render/region_workbook.h"

namespace nchi {

Status WriteRegionWorkbook(const std::string& path, const Region&, const RegionStatistics&, const NchiProject&,
                           const AppSettings&, Progress*) {
    return Status::failure(path, "未対応");
}

}  // namespace nchi

// nchi-batch --region DIR: the statistics by stratum of every boring
// exchange file under a folder, written as the table per stratum, the list
// of files, the workbook, the depth figure and the map.
#pragma once

#include <QPageLayout>
#include <optional>
#include <ostream>
#include <string>

#include "core/model/app_settings.h"
#include "core/base/progress.h"
#include "core/model/project.h"
#include "core/region/region.h"

namespace nchi {

struct BatchRequest;

// What the command line asks of a region.
struct RegionRequest {
    std::string Folder;       // --region
    std::string GroupsPath;   // --groups: the strata from a table of layer names
    std::string StrataPath;   // --strata: the strata's settings from a project
    std::optional<RegionCircle> Within;
    std::optional<double> DepthMax;
    unsigned Threads = 0;     // 0: every core

    bool asked() const { return !Folder.empty(); }
};

// Reads "LAT,LON,RADIUS_M" (degrees, degrees, metres); false when it is not that.
bool ParseRegionCircle(const std::string& text, RegionCircle& circle);

// Why the options of a region do not go together; empty when they do.
// `otherOutputs` names the first output of a project asked for beside
// --region ("--figure"), empty when none.
std::string CheckRegionRequest(const BatchRequest& request, const std::string& otherOutputs);

// Runs the command on the region: the settings and the page (paper,
// orientation) are those of NCHISET.INI and the command line, the depth
// figure's switches applied. Returns the exit status: 0 when at least one
// boring was read and every output written, 1 otherwise.
int RunRegionBatch(const BatchRequest& request, const AppSettings& settings, const NchiProject& defaults,
                   const QPageLayout& page, std::ostream& err, Progress* progress);

}  // namespace nchi

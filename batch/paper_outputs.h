// nchi-batch's paper outputs: the paged outputs of the registry
// (render/output_registry.h: the figure, the sheet, the depth figure, the
// pages of tables) written as files or printed, on the page the command
// line and the remembered printer settings choose.
#pragma once

#include <string>

#include "batch/batch_run.h"
#include "render/output_registry.h"

namespace nchi {

// The paper and its printable area: --paper and --landscape, else the
// remembered printer settings; the whole sheet unless --printer names a
// queue (a queue not found is reported and fails the job).
PageSetup ChoosePage(BatchJob& job);

// One paged output in the file the command line names for it.
void WritePagedOutput(BatchJob& job, const OutputKind& kind, const std::string& path);

// Sends every page of every output to the --printer queue.
void PrintAllOutputs(BatchJob& job);

}  // namespace nchi

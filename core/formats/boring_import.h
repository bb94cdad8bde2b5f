// Reading N-values and layers from the boring-log files of other programs
// (.BOR, .GAN). Their first line tells the layout; they are never written.
#pragma once

#include <string>
#include <string_view>

#include "core/base/fileio.h"

namespace nchi {

struct BoringLog;
struct LayerTable;

enum class BoringLogLayout { None, Tpj, Gtj };

// "TPJ Ge201" -> Tpj; "GTJ Ge201" and "GTJ Ge201 2002" -> Gtj.
BoringLogLayout boringLogLayoutOf(std::string_view firstLine);

// `text` is the whole decoded file, first line included. Only three
// increments of a test are taken; negative values become 0.
Status ReadBoringLogNValues(std::string_view text, const std::string& path, BoringLog& log);
// Fills the layers of a cleared table.
Status ReadBoringLogLayers(std::string_view text, const std::string& path, LayerTable& table);

}  // namespace nchi

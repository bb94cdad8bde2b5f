// Reading the values of nchi-batch's options (batch/options.cpp), shared
// by the options the exports declare.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "render/output_files.h"

namespace nchi {

// A whole number of digits only, at most a million; false otherwise.
bool ParseOptionCount(const std::string& text, int& out);

// The text without the blanks (spaces, tabs) around it.
std::string TrimOptionValue(std::string_view text);

// Whether the file's extension is one of `formats`.
bool AllowsFormat(const std::vector<FileFormat>& formats, const std::string& path);

// "--sheet のファイルの拡張子は .pdf か .png です: F", or with more formats
// "... .pdf .svg .png .bmp のいずれかです: F".
std::string FormatRefusal(const std::string& option, const std::vector<FileFormat>& formats, const std::string& path);

}  // namespace nchi

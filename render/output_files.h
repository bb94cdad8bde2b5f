// Files of a paged output: all pages in one PDF file, or a picture (PNG,
// BMP) or SVG file of each page. The preview windows and nchi-batch write
// their files through here.
#pragma once

#include <QPageLayout>
#include <optional>
#include <string>
#include <vector>

#include "core/base/progress.h"
#include "render/paged_output.h"

namespace nchi {

enum class FileFormat { Pdf, Svg, Png, Bmp };

// The format a file name's extension names (upper or lower case).
std::optional<FileFormat> FileFormatOf(const std::string& path);
// ".pdf", ".svg", ".png", ".bmp"
const char* ExtensionOf(FileFormat format);

struct FileRequest {
    std::string Path;
    FileFormat Format = FileFormat::Pdf;
    int Dpi = 150;                    // pictures
    std::optional<QPageLayout> Page = std::nullopt;  // the paper of every page; default: the output's own
    Progress* progress = nullptr;     // hears each page; may stop the writing
};

struct FileResult {
    std::vector<std::string> Written;  // the files written, in page order
    std::vector<std::string> Failed;   // the files that could not be written
    PageOutcome Drawn = PageOutcome::Drawn;  // Empty when a page drew nothing
    bool Cancelled = false;  // stopped through the progress: nothing written
    bool ok() const { return Failed.empty() && !Cancelled; }
};

// The names of the picture files of an output's pages: the path itself, or
// F-1.png, F-2.png, ... beside it.
std::vector<std::string> PictureFileNames(const PagedOutput& output, const std::string& path);

// Writes the output as asked. A PDF file holds every page drawn for
// PageTarget::Paper on the page's printable area. An SVG file covers the
// printable area, drawn for paper. A PNG or BMP picture shows the whole
// sheet of paper at Dpi with the page drawn for PageTarget::Picture on its
// printable area. The context's target is set for each format. Every file is
// written under a temporary name beside it and replaces an earlier file only
// once complete (the picture files of a request all at the end), so a
// failure or a stop through the request's progress leaves the earlier files
// as they were and nothing of the request behind.
FileResult WriteOutputFile(PagedOutput& output, const PageContext& context, const FileRequest& request);

}  // namespace nchi

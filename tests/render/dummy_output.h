// A paged output of two pages registered by the tests the way a new output
// is: one class and one OutputKind. Page p draws one black box
// x = 30p - 20 ... 30p mm, y = 10 ... 30 mm from the top-left corner of the
// printable area (page 1: x 10...30, page 2: x 40...60), on A5 landscape
// with 10 mm margins.
#pragma once

#include <QPageSize>
#include <memory>
#include <vector>

#include "render/output_registry.h"

namespace nchi::test {

inline QPageLayout dummyPaper() {
    return QPageLayout(QPageSize(QPageSize::A5), QPageLayout::Landscape, QMarginsF(10, 10, 10, 10),
                       QPageLayout::Millimeter);
}

class DummyOutput final : public PagedOutput {
public:
    // What each pass was drawn for, in order.
    struct Pass {
        int page;
        PageTarget target;
        int dpi;
    };
    std::shared_ptr<std::vector<Pass>> passes = std::make_shared<std::vector<Pass>>();

    int pageCount() const override { return 2; }
    QPageLayout pageLayout(int) const override { return dummyPaper(); }
    PageOutcome drawPage(DrawSurface& surface, int page, const PageContext& context) override {
        passes->push_back({page, context.Target, context.PictureDpi});
        if (context.ClearFirst) surface.Cls();
        surface.SetScaleMode(kScaleMillimetres);
        const float left = 30.0f * static_cast<float>(page) - 20.0f;
        surface.FilledBox(left, 10, left + 20, 30, kBlack);
        return PageOutcome::Drawn;
    }
    QString jobName(int page) const override { return QStringLiteral("ダミー %1").arg(page); }
};

inline OutputKind dummyOutputKind() {
    return OutputKind{
        .Id = "dummy",
        .Title = "ダミー",
        .MenuCaption = "ダミー(&D)",
        .MenuName = "mnuDummy",
        .ToolKey = "ダミー",
        .ToolTip = "[印刷]-[ダミー]",
        .ToolIcon = ":/icons/table.svg",
        .BatchOption = "dummy",
        .BatchHelp = "二つの箱 (.pdf は全ページを1ファイル、.png はページごと)",
        .Options = {},
        .Formats = {FileFormat::Pdf, FileFormat::Png},
        .Switches = {},
        .Make = [](const OutputInput&) -> std::unique_ptr<PagedOutput> { return std::make_unique<DummyOutput>(); },
    };
}

// Registers the dummy output for the life of the object.
struct DummyRegistration {
    DummyRegistration() { RegisterOutput(dummyOutputKind()); }
    ~DummyRegistration() { UnregisterOutput("dummy"); }
    DummyRegistration(const DummyRegistration&) = delete;
    DummyRegistration& operator=(const DummyRegistration&) = delete;
};

}  // namespace nchi::test

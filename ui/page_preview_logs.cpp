// The previews that offer the borings' logs: a list of the project's
// borings under the buttons; choosing one opens its log.
#include <QComboBox>
#include <QLabel>
#include <filesystem>

#include "render/fonts.h"
#include "ui/boring_log_window.h"
#include "ui/page_preview_window.h"
#include "ui/ui_text.h"
#include "ui/window_commands.h"

namespace nchi {

namespace {
constexpr const char* kLogLinkFace = "ＭＳ ゴシック";
constexpr double kLogLinkPoints = 9;
}  // namespace

// Runs after the rows above have set pictureTop_ and before sizeToPaper, which takes pictureTop_
// off the picture's height. Without logs to offer, c_.BoringLogs stays unset and
// fillBoringLogLinks returns at once.
void PagePreviewWindow::buildBoringLogLinks() {
    if (!preview_.OffersBoringLogs) return;
    const QFont font = fontFor(kLogLinkFace, kLogLinkPoints);
    auto* label = new QLabel(QStringLiteral("柱状図:"), this);
    label->setFont(font);
    label->adjustSize();
    label->move(6, pictureTop_ + 4);
    c_.BoringLogs = new QComboBox(this);
    c_.BoringLogs->setObjectName(QStringLiteral("BoringLogs"));
    c_.BoringLogs->setFont(font);
    c_.BoringLogs->setToolTip(QStringLiteral("選んだボーリングの柱状図を開きます"));
    c_.BoringLogs->move(label->x() + label->width() + 6, pictureTop_ + 1);
    fillBoringLogLinks();
    connect(c_.BoringLogs, &QComboBox::activated, this, [this](int index) {
        const int slot = c_.BoringLogs->itemData(index).toInt();
        // The prompt entry carries -1 and opens nothing.
        if (slot < 0) return;
        Guarded(this, QStringLiteral("柱状図の表示"),
                [&] { OpenBoringLog(this, st_.project(), st_.settings(), stats_(), slot); });
        // Back to the prompt; activated answers only the user's choice, so this does not call the
        // handler again.
        c_.BoringLogs->setCurrentIndex(0);
    });
    // With a label 12 high and a box 20 high, the picture starts 24 lower.
    pictureTop_ += std::max(label->height(), c_.BoringLogs->height()) + 4;
}

// Also called by refresh(), so the list is rebuilt from the project as it then stands.
void PagePreviewWindow::fillBoringLogLinks() {
    if (!c_.BoringLogs) return;
    Guarded(this, QStringLiteral("柱状図の一覧"), [this] {
        const NchiProject& p = st_.project();
        const StatisticsResult& stats = stats_();
        c_.BoringLogs->clear();
        c_.BoringLogs->addItem(QStringLiteral("ボーリングを選ぶ…"), -1);
        for (int f = 0; f < kSlotCount; ++f) {
            const BoringSlot& slot = p.Borings[static_cast<size_t>(f)];
            // Skipped slots make rows and slots differ, so each entry carries its slot: with only
            // slots 0 and 2 in use, row 2 reads "3: …" and holds 2.
            if (slot.NFile.empty() && slot.ClmFile.empty()) continue;
            std::string name = stats.BoringName[static_cast<size_t>(f)];
            if (name.empty())
                name = std::filesystem::path(slot.NFile.empty() ? slot.ClmFile : slot.NFile).filename().string();
            c_.BoringLogs->addItem(QStringLiteral("%1: %2").arg(f + 1).arg(qs(name)), f);
        }
        // The first fill must set this height before buildBoringLogLinks adds it to pictureTop_.
        c_.BoringLogs->adjustSize();
    });
}

}  // namespace nchi

#include "core/orv_items.h"

#include "core/fields.h"
#include "core/text.h"

namespace nchi {

StratumItems DefaultStratumItems() {
    return {"粘性土", "砂質土", "礫混り土", "軟岩", "中硬岩", "硬岩", "移動層", "不動層", "移動岩塊", "基岩"};
}

Status ReadStratumItems(const std::string& path, StratumItems& items) {
    if (!fileExists(path)) {
        const StratumItems defaults = DefaultStratumItems();
        const Status w = WriteStratumItems(path, defaults);
        if (!w) {
            items = defaults;  // the folder is not writable: offer the names anyway
            return w;
        }
    }
    std::string text;
    const Status st = readTextFile(path, text);
    items.fill(std::string());
    if (!st) return st;
    FieldReader in(text, path);
    for (size_t i = 0; i < items.size() && !in.atEnd(); ++i)
        if (!in.readText(items[i])) return in.status();
    return Status::success();
}

Status WriteStratumItems(const std::string& path, const StratumItems& items) {
    FieldWriter w;
    for (const std::string& name : items)
        if (!name.empty()) w.text(name).endLine();
    if (!w.valid()) return Status::failure(path, msg::kQuoteInText);
    return writeTextFile(path, w.str());
}

bool PromoteStratumItem(StratumItems& items, const std::string& name) {
    // names are equal as shown; an equal entry moves up as it was read
    const std::string shown = standardText(name);
    if (name.empty() || standardText(items[0]) == shown) return false;
    // the file has no escape for a double quote: such a name cannot be kept
    if (name.find('"') != std::string::npos) return false;
    size_t last = items.size() - 1;  // entries 0..last-1 move down one place
    std::string promoted = name;
    for (size_t j = 1; j <= items.size() - 2; ++j) {
        if (standardText(items[j]) == shown) {
            last = j;
            promoted = items[j];
            break;
        }
    }
    for (size_t i = last; i >= 1; --i) items[i] = items[i - 1];
    items[0] = std::move(promoted);
    return true;
}

}  // namespace nchi

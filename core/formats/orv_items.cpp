#include "core/formats/orv_items.h"

#include "core/base/fields.h"
#include "core/base/recent_list.h"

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
    // the file has no escape for a double quote: such a name cannot be kept
    if (name.find('"') != std::string::npos) return false;
    // the last entry is not searched: an equal one drops out and the name
    // goes in front as typed
    return MoveToFront(items, name, items.size() - 1);
}

}  // namespace nchi

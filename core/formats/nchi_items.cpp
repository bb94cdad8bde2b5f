/*
 * Keeps the lists on disk as one flat run of texts, where position alone tells which list an entry
 * belongs to; that is why empty entries are written too.
 */
#include "core/formats/nchi_items.h"

#include <algorithm>

#include "core/base/fields.h"
#include "core/base/recent_list.h"

namespace nchi {

Status ReadItemLists(const std::string& path, ItemLists& lists) {
    for (auto& l : lists) l.fill(std::string());
    if (!fileExists(path)) return Status::success();
    std::string text;
    Status st = readTextFile(path, text);
    if (!st) return st;
    FieldReader in(text, path);
    // The running index splits into list and place: e = 13 gives list 1, entry 3.
    for (int e = 0; e < kItemListCount * kItemListLength && !in.atEnd(); ++e) {
        std::string& entry = lists[static_cast<size_t>(e / kItemListLength)][static_cast<size_t>(e % kItemListLength)];
        if (!in.readText(entry)) return in.status();
    }
    return Status::success();
}

bool AnyItem(const ItemLists& lists) {
    for (const auto& l : lists)
        for (const auto& e : l)
            if (!e.empty()) return true;
    return false;
}

std::string ItemListsText(const ItemLists& lists) {
    FieldWriter w;
    for (const auto& l : lists)
        for (const auto& e : l) w.text(e).endLine();
    // An empty result stands for a text that cannot be stored; WriteItemLists turns it into a
    // failure before the file is touched.
    return w.valid() ? w.str() : std::string();
}

Status WriteItemLists(const std::string& path, const ItemLists& lists) {
    if (!AnyItem(lists)) return Status::success();
    const std::string text = ItemListsText(lists);
    if (text.empty()) return Status::failure(path, msg::kQuoteInText);
    return writeTextFile(path, text);
}

bool PromoteItem(ItemList& list, const std::string& text) {
    return MoveToFront(list, text, list.size());
}

}  // namespace nchi

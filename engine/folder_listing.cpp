#include "engine/folder_listing.hpp"

#include <algorithm>
#include <cstdint>

#include "host/collation.hpp"
#include "host/patterns.hpp"
#include "host/text.hpp"

namespace ravelin::engine {

KeyedEntry keyed(ListedFile entry) {
    std::string key = host::collation_key(entry.name);
    return {std::move(key), std::move(entry)};
}

bool in_order(const KeyedEntry& x, const KeyedEntry& y) {
    if (const int c = x.key.compare(y.key); c != 0) return c < 0;
    if (x.entry.name != y.entry.name) return x.entry.name < y.entry.name;
    return x.entry.host_name < y.entry.host_name;
}

host::Error list_folder(host::FileSystem& fs, const std::string& folder_path,
                        std::string_view pattern, std::string_view hidden_path,
                        FolderListing& out) {
    host::Result<std::vector<host::DirEntry>> listed = fs.list(folder_path);
    std::vector<host::DirEntry>& found = listed.value;
    const host::Error e = listed.error;
    out.files.clear();
    out.subfolders.clear();
    if (e != host::err::ok) return e;
    std::string hidden_name;
    if (hidden_path.size() > folder_path.size()) {
        const std::string folder(hidden_path.substr(0, hidden_path.rfind(host::kSeparator) + 1));
        if (const host::Result<std::string> real_folder = fs.resolve(folder); real_folder.ok()) {
            const host::Result<std::string> real_list = fs.resolve(folder_path);
            if (real_list.ok() && real_list.value == real_folder.value)
                hidden_name = hidden_path.substr(folder.size());
        }
    }
    std::vector<KeyedEntry> files;
    files.reserve(found.size());
    std::vector<KeyedEntry> folders;
    for (auto& d : found) {
        if (d.is_folder && !d.hidden && d.renamable) {
            folders.push_back(keyed({std::move(d.name), {}, true, false}));
            continue;
        }
        if (d.is_folder || d.hidden) continue;
        if (!hidden_name.empty() && host::equal_ignoring_case(d.name, hidden_name)) continue;
        if (!host::matches_pattern(d.name, pattern)) continue;
        files.push_back(keyed({std::move(d.name), std::move(d.host_name), d.renamable, false}));
    }
    // Sorted by number, so that a sort of many thousand names moves four bytes, not three
    // strings.
    const auto order_of = [&](const std::vector<KeyedEntry>& v) {
        std::vector<uint32_t> order(v.size());
        for (uint32_t i = 0; i < order.size(); ++i) order[i] = i;
        std::sort(order.begin(), order.end(),
                  [&](uint32_t x, uint32_t y) { return in_order(v[x], v[y]); });
        return order;
    };
    out.files.reserve(files.size());
    for (const uint32_t i : order_of(files)) out.files.push_back(std::move(files[i].entry));
    for (const uint32_t i : order_of(folders))
        out.subfolders.push_back(std::move(folders[i].entry.name));
    return host::err::ok;
}

}  // namespace ravelin::engine

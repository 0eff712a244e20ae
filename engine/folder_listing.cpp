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

namespace {

// The list's order over a name's key, its name and its host spelling.
bool in_order(std::string_view x_key, std::string_view x_name, std::string_view x_host,
              std::string_view y_key, std::string_view y_name, std::string_view y_host) {
    if (const int c = x_key.compare(y_key); c != 0) return c < 0;
    if (x_name != y_name) return x_name < y_name;
    return x_host < y_host;
}

// An entry's host spelling (empty: its name).
const std::string& shown(const host::DirEntry& d) {
    return d.host_name.empty() ? d.name : d.host_name;
}

// Entries of a folder's listing picked by their places in it, each with its sort key.
struct Picked {
    std::vector<uint32_t> at;
    std::vector<std::string> keys;

    void add(uint32_t place, std::string_view name) {
        at.push_back(place);
        keys.push_back(host::collation_key(name));
    }
    // The places in list order. Sorted by number, so that a sort of many thousand names moves
    // four bytes, not strings.
    [[nodiscard]] std::vector<uint32_t> in_list_order(const std::vector<host::DirEntry>& all) {
        std::vector<uint32_t> order(at.size());
        for (uint32_t i = 0; i < order.size(); ++i) order[i] = i;
        std::sort(order.begin(), order.end(), [&](uint32_t x, uint32_t y) {
            const host::DirEntry& a = all[at[x]];
            const host::DirEntry& b = all[at[y]];
            return in_order(keys[x], a.name, shown(a), keys[y], b.name, shown(b));
        });
        std::vector<std::string>().swap(keys);  // done with: gone before the list is made
        for (uint32_t& o : order) o = at[o];
        return order;
    }
};

}  // namespace

bool in_order(const KeyedEntry& x, const KeyedEntry& y) {
    return in_order(x.key, x.entry.name, x.entry.shown_name(), y.key, y.entry.name,
                    y.entry.shown_name());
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
    // What is listed stays where it was read until it takes its place in the list: a folder
    // of a million names is not copied on its way.
    Picked files, folders;
    files.at.reserve(found.size());
    files.keys.reserve(found.size());
    for (uint32_t i = 0; i < found.size(); ++i) {
        host::DirEntry& d = found[i];
        if (d.is_folder && !d.hidden && d.renamable) {
            folders.add(i, d.name);
            continue;
        }
        if (d.is_folder || d.hidden) continue;
        if (!hidden_name.empty() && host::equal_ignoring_case(d.name, hidden_name)) continue;
        if (!host::matches_pattern(d.name, pattern)) continue;
        files.add(i, d.name);
        // The list keeps a host spelling only where it differs from the name.
        if (d.host_name == d.name) std::string().swap(d.host_name);
    }
    const std::vector<uint32_t> file_order = files.in_list_order(found);
    std::vector<uint32_t>().swap(files.at);
    out.files.reserve(file_order.size());
    for (const uint32_t i : file_order) {
        host::DirEntry& d = found[i];
        out.files.push_back({std::move(d.name), std::move(d.host_name), d.renamable, false});
    }
    for (const uint32_t i : folders.in_list_order(found))
        out.subfolders.push_back(std::move(found[i].name));
    return host::err::ok;
}

}  // namespace ravelin::engine

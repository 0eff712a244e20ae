#include "ui/file_list.hpp"

#include <algorithm>

#include "host/patterns.hpp"
#include "host/text.hpp"

namespace ravelin::ui {

namespace {

bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

// -1, 0 or 1 for a < b, a == b, a > b, without regard to case and with digit runs by value.
int compare_natural(std::string_view a, std::string_view b) {
    std::size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        if (is_digit(a[i]) && is_digit(b[j])) {
            std::size_t ie = i, je = j;
            while (ie < a.size() && is_digit(a[ie])) ++ie;
            while (je < b.size() && is_digit(b[je])) ++je;
            std::size_t is = i, js = j;
            while (is + 1 < ie && a[is] == '0') ++is;
            while (js + 1 < je && b[js] == '0') ++js;
            const std::size_t la = ie - is, lb = je - js;
            if (la != lb) return la < lb ? -1 : 1;
            if (const int c = a.substr(is, la).compare(b.substr(js, lb)); c != 0)
                return c < 0 ? -1 : 1;
            i = ie;
            j = je;
            continue;
        }
        const auto ca = host::lower_char(static_cast<unsigned char>(a[i]));
        const auto cb = host::lower_char(static_cast<unsigned char>(b[j]));
        if (ca != cb) return ca < cb ? -1 : 1;
        ++i;
        ++j;
    }
    if (i < a.size()) return 1;
    if (j < b.size()) return -1;
    return 0;
}

// A key whose plain byte order is the list order up to ties: small letters, and each run of
// digits as a mark that sorts where a digit would, its length without leading zeros, and the
// digits. Sorting by keys spares the comparisons the work of folding letters again and again.
std::string sort_key(std::string_view name) {
    std::string key;
    key.reserve(name.size() + 4);
    for (std::size_t i = 0; i < name.size();) {
        if (!is_digit(name[i])) {
            key += static_cast<char>(host::lower_char(static_cast<unsigned char>(name[i])));
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < name.size() && is_digit(name[end])) ++end;
        std::size_t start = i;
        while (start + 1 < end && name[start] == '0') ++start;
        const std::size_t length = end - start;
        key += '0';
        key += static_cast<char>((length >> 8) & 0xFF);
        key += static_cast<char>(length & 0xFF);
        key.append(name.substr(start, length));
        i = end;
    }
    return key;
}

}  // namespace

bool list_order_less(std::string_view a, std::string_view b) {
    if (const int c = compare_natural(a, b); c != 0) return c < 0;
    return a < b;
}

host::Error refresh(FileList& list, host::FileSystem& fs, std::string_view hidden_path) {
    std::vector<host::DirEntry> found;
    const host::Error e = fs.list(list.path, found);
    list.entries.clear();
    list.subfolders.clear();
    if (e != host::err::ok) return e;
    std::string hidden_name;
    if (hidden_path.size() > list.path.size()) {
        std::string real_folder;
        const std::string folder(hidden_path.substr(0, hidden_path.rfind(host::kSeparator) + 1));
        if (fs.resolve(folder, real_folder) == host::err::ok) {
            std::string real_list;
            if (fs.resolve(list.path, real_list) == host::err::ok && real_list == real_folder)
                hidden_name = hidden_path.substr(folder.size());
        }
    }
    struct Keyed {
        std::string key;
        FileListEntry entry;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(found.size());
    std::vector<Keyed> folders;
    for (auto& d : found) {
        if (d.is_folder && !d.hidden && d.renamable) {
            std::string key = sort_key(d.name);
            folders.push_back({std::move(key), {std::move(d.name), {}, true, false}});
            continue;
        }
        if (d.is_folder || d.hidden) continue;
        if (!hidden_name.empty() && host::equal_ignoring_case(d.name, hidden_name)) continue;
        if (!host::matches_pattern(d.name, list.pattern)) continue;
        std::string key = sort_key(d.name);
        keyed.push_back(
            {std::move(key), {std::move(d.name), std::move(d.host_name), d.renamable, false}});
    }
    const auto in_order = [](const Keyed& x, const Keyed& y) {
        if (x.key != y.key) return x.key < y.key;
        if (x.entry.name != y.entry.name) return x.entry.name < y.entry.name;
        return x.entry.host_name < y.entry.host_name;
    };
    std::sort(keyed.begin(), keyed.end(), in_order);
    std::sort(folders.begin(), folders.end(), in_order);
    list.entries.reserve(keyed.size());
    for (auto& k : keyed) list.entries.push_back(std::move(k.entry));
    for (auto& k : folders) list.subfolders.push_back(std::move(k.entry.name));
    return host::err::ok;
}

}  // namespace ravelin::ui

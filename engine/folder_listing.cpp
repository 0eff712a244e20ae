#include "engine/folder_listing.hpp"

#include <algorithm>
#include <cstdint>

#include "host/text/collation.hpp"
#include "host/text/patterns.hpp"
#include "host/text/text.hpp"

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

// Entries picked from a folder's listing, each by its place among those picked and with its
// sort key (the keys one after the other in one buffer).
struct Picked {
    std::vector<uint32_t> at;
    std::vector<uint32_t> key_ends;
    std::string keys;

    void add(uint32_t place, std::string_view name) {
        at.push_back(place);
        host::append_collation_key(name, keys);
        key_ends.push_back(static_cast<uint32_t>(keys.size()));
    }
    [[nodiscard]] std::string_view key(std::size_t i) const {
        const std::size_t from = i == 0 ? 0 : key_ends[i - 1];
        return std::string_view(keys).substr(from, key_ends[i] - from);
    }
    // The places in list order; names(place, name, shown) gives a place's name and host
    // spelling. Sorted by number, so that a sort of many thousand names moves a few bytes, not
    // strings: each place goes with the twelve bytes of its key after the part every key
    // shares, as two numbers whose order is the bytes' order, and only places equal in those
    // are compared whole.
    template <class Names>
    [[nodiscard]] std::vector<uint32_t> in_list_order(const Names& names) {
        struct Sorted {
            uint64_t high;
            uint32_t low;
            uint32_t place;
        };
        const std::string_view first = at.empty() ? std::string_view() : key(0);
        std::size_t shared = first.size();
        for (std::size_t k = 1; k < at.size() && shared > 0; ++k) {
            const std::string_view other = key(k);
            shared = std::min(shared, other.size());
            std::size_t i = 0;
            while (i < shared && other[i] == first[i]) ++i;
            shared = i;
        }
        // Bytes i.. of a key (0 past its end), big end first.
        const auto word = [](std::string_view k, std::size_t i) {
            uint64_t w = 0;
            for (std::size_t j = 0; j < 8; ++j, ++i)
                w = (w << 8) | (i < k.size() ? static_cast<unsigned char>(k[i]) : 0U);
            return w;
        };
        std::vector<Sorted> order(at.size());
        for (uint32_t i = 0; i < order.size(); ++i) {
            const std::string_view k = key(i);
            order[i] = {word(k, shared), static_cast<uint32_t>(word(k, shared + 8) >> 32), i};
        }
        std::sort(order.begin(), order.end(), [&](const Sorted& x, const Sorted& y) {
            if (x.high != y.high) return x.high < y.high;
            if (x.low != y.low) return x.low < y.low;
            std::string_view a_name, a_shown, b_name, b_shown;
            names(at[x.place], a_name, a_shown);
            names(at[y.place], b_name, b_shown);
            return in_order(key(x.place), a_name, a_shown, key(y.place), b_name, b_shown);
        });
        std::string().swap(keys);  // done with: gone before the list is made
        std::vector<uint32_t>().swap(key_ends);
        std::vector<uint32_t> places(order.size());
        for (std::size_t i = 0; i < order.size(); ++i) places[i] = at[order[i].place];
        return places;
    }
};

// Puts the entries in the order given (order[k]: the place of the entry that goes to k), in
// place; order is used up.
void reorder(std::vector<ListedFile>& entries, std::vector<uint32_t>& order) {
    for (uint32_t k = 0; k < order.size(); ++k) {
        if (order[k] == k) continue;
        ListedFile first = std::move(entries[k]);
        uint32_t j = k;
        while (order[j] != k) {
            const uint32_t next = order[j];
            entries[j] = std::move(entries[next]);
            order[j] = j;
            j = next;
        }
        entries[j] = std::move(first);
        order[j] = j;
    }
}

}  // namespace

bool in_order(const KeyedEntry& x, const KeyedEntry& y) {
    return in_order(x.key, x.entry.name, x.entry.shown_name(), y.key, y.entry.name,
                    y.entry.shown_name());
}

host::Error list_folder(host::FileSystem& fs, const std::string& folder_path,
                        std::string_view pattern, std::string_view hidden_path,
                        FolderListing& out) {
    out.files.clear();
    out.subfolders.clear();
    std::string hidden_name;
    if (hidden_path.size() > folder_path.size()) {
        const std::string folder(hidden_path.substr(0, hidden_path.rfind(host::kSeparator) + 1));
        if (const host::Result<std::string> real_folder = fs.resolve(folder); real_folder.ok()) {
            const host::Result<std::string> real_list = fs.resolve(folder_path);
            if (real_list.ok() && real_list.value() == real_folder.value())
                hidden_name = hidden_path.substr(folder.size());
        }
    }
    // The entries are taken from the host's own listing one by one and made list entries at
    // once, in the folder's order, then put in list order where they are: a folder of a
    // million names is not copied on its way.
    Picked files, folders;
    std::vector<ListedFile> listed;
    std::vector<std::string> folder_names;
    const auto begin = [&](std::size_t count) {
        files.at.reserve(count);
        files.key_ends.reserve(count);
        listed.reserve(count);
        // Room for the keys at once (a key is rarely much longer than its name, and names are
        // rarely longer than a few dozen bytes; room not written to costs no memory), so that
        // the buffer is seldom copied while it grows.
        files.keys.reserve(72 * count + 6 * 256 + 1);
    };
    const auto visit = [&](const host::DirEntryView& d) {
        if (d.is_folder && !d.hidden && d.renamable) {
            folders.add(static_cast<uint32_t>(folder_names.size()), d.name);
            folder_names.emplace_back(d.name);
            return;
        }
        if (d.is_folder || d.hidden) return;
        if (!hidden_name.empty() && host::utf8::equal_ignoring_case(d.name, hidden_name)) return;
        if (!host::matches_pattern(d.name, pattern)) return;
        files.add(static_cast<uint32_t>(listed.size()), d.name);
        listed.push_back({std::string(d.name), d.renamable, false});
    };
    if (const host::Error e = fs.list_each(folder_path, begin, visit); e != host::err::ok) return e;
    std::vector<uint32_t> file_order =
        files.in_list_order([&](uint32_t place, std::string_view& name, std::string_view& shown) {
            name = listed[place].name;
            shown = listed[place].shown_name();
        });
    std::vector<uint32_t>().swap(files.at);
    reorder(listed, file_order);
    out.files = std::move(listed);
    const std::vector<uint32_t> folder_order =
        folders.in_list_order([&](uint32_t place, std::string_view& name, std::string_view& shown) {
            name = shown = folder_names[place];
        });
    out.subfolders.reserve(folder_order.size());
    for (const uint32_t i : folder_order) out.subfolders.push_back(std::move(folder_names[i]));
    return host::err::ok;
}

host::Error FolderEntries::read(host::FileSystem& fs, const std::string& folder_path) {
    names_.clear();
    entries_.clear();
    const auto begin = [&](std::size_t count) { entries_.reserve(count); };
    const auto visit = [&](const host::DirEntryView& d) {
        names_.append(d.name);
        entries_.push_back(
            {static_cast<uint32_t>(names_.size()),
             static_cast<uint8_t>((d.is_folder ? kFolder : 0) | (d.is_link ? kLink : 0) |
                                  (d.renamable ? kRenamable : 0))});
    };
    const host::Error e = fs.list_each(folder_path, begin, visit);
    if (e != host::err::ok) {
        names_.clear();
        entries_.clear();
    }
    return e;
}

FolderEntries::Entry FolderEntries::operator[](std::size_t i) const {
    const uint32_t from = i == 0 ? 0 : entries_[i - 1].end;
    const Kept& k = entries_[i];
    return {std::string_view(names_).substr(from, k.end - from), (k.marks & kFolder) != 0,
            (k.marks & kLink) != 0, (k.marks & kRenamable) != 0};
}

}  // namespace ravelin::engine

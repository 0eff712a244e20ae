/*
 * Splits each path after its last slash, so that a folder shared by several records is stored once
 * and a record holds only numbers. push_back stores both paths through keep, and text joins folder
 * and name again. The indices and offsets handed out stay valid until release empties everything
 * together.
 */
#include "journal/records.hpp"

#include <limits>

namespace ravelin::journal {

Records::Text Records::keep(std::string_view path) {
    Text t;
    const std::size_t slash = path.rfind('/');
    // A text that is no path of a folder and a name (a refused record's mark) stands whole.
    if (slash != std::string_view::npos && slash + 1 < std::numeric_limits<uint32_t>::max()) {
        const std::string_view folder = path.substr(0, slash + 1);
        // The folder used last is compared first, which spares a string and a hash lookup.
        if (last_folder_ == kWhole || *folders_[last_folder_] != folder) {
            const auto [it, made] = folder_ids_.try_emplace(std::string(folder),
                                                            static_cast<uint32_t>(folders_.size()));
            // The new index equals the old size of folders_, so the push must follow each
            // insertion, and only then.
            if (made) folders_.push_back(&it->first);
            last_folder_ = it->second;
        }
        t.folder = last_folder_;
        path.remove_prefix(slash + 1);
    }
    t.at = names_.size();
    t.size = static_cast<uint32_t>(path.size());
    names_.append(path);
    return t;
}

std::string Records::text(const Text& t) const {
    const std::string_view name = std::string_view(names_).substr(t.at, t.size);
    if (t.folder == kWhole) return std::string(name);
    const std::string& folder = *folders_[t.folder];
    std::string out;
    out.reserve(folder.size() + name.size());
    out.append(folder).append(name);
    return out;
}

void Records::push_back(std::string_view alt, std::string_view neu, uint64_t start) {
    Item item;
    item.alt = keep(alt);
    item.neu = keep(neu);
    item.start = start;
    items_.push_back(item);
}

void Records::release() {
    std::vector<Item>().swap(items_);
    std::string().swap(names_);
    std::vector<const std::string*>().swap(folders_);
    std::unordered_map<std::string, uint32_t>().swap(folder_ids_);
    // Left as it was, this index would make keep read from the emptied folders_.
    last_folder_ = kWhole;
}

}  // namespace ravelin::journal

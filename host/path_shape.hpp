#pragma once
// Whether a rename's new path names a file of the old path's folder in the same way: the folder
// part written with the same number of names, none of them empty, "." or "..". Anything typed
// can reach a rename; a separator in it ("/d//x", "x/../y") must never turn a name into a path
// that the lookup without regard to case would still take for the old folder.

#include <cstddef>
#include <string_view>

namespace ravelin::host {

// A path taken apart name by name from position from, as both hosts (the real and the dry one) do:
// empty names and "." dropped, ".." taking back the name before it (by name: the program never
// walks through links upwards). names (a vector of strings or of views into path) gets the
// names; the answer is whether the path names a folder (it ends in the separator, "." or "..").
template <typename Names>
bool split_names(std::string_view path, std::size_t from, Names& names) {
    names.clear();
    bool names_folder = !path.empty() && path.back() == '/';
    for (std::size_t pos = from; pos <= path.size();) {
        std::size_t end = path.find('/', pos);
        if (end == std::string_view::npos) end = path.size();
        const std::string_view name = path.substr(pos, end - pos);
        pos = end + 1;
        if (name.empty()) continue;
        if (name == "." || name == "..") {
            if (name == ".." && !names.empty()) names.pop_back();
            if (end == path.size()) names_folder = true;
            continue;
        }
        names.emplace_back(name);
    }
    return names_folder;
}

[[nodiscard]] bool same_folder_shape(std::string_view old_path, std::string_view new_path);

}  // namespace ravelin::host

#pragma once
// Whether a rename's new path names a file of the old path's folder in the same way: the folder
// part written with the same number of names, none of them empty, "." or "..". Anything typed
// can reach a rename; a separator in it ("/d//x", "x/../y") must never turn a name into a path
// that the lookup without regard to case would still take for the old folder.

#include <cstddef>
#include <string>
#include <string_view>

#include "host/file_system.hpp"

namespace ravelin::host {

// The last name of a path: what follows its last separator (the whole path when it has none;
// "" when it ends in one).
[[nodiscard]] inline std::string_view last_name(std::string_view path) {
    const std::size_t p = path.rfind(kSeparator);
    return p == std::string_view::npos ? path : path.substr(p + 1);
}

// The last name of a path that may end in a separator, as a folder's path does: "/a/b/" and
// "/a/b" both give "b"; "/" gives "".
[[nodiscard]] inline std::string_view last_name_of_folder(std::string_view path) {
    if (path.size() > 1 && path.back() == kSeparator) path.remove_suffix(1);
    return last_name(path);
}

// Ends a folder's path in the separator, unless it does already ("" becomes "/").
inline void with_separator(std::string& path) {
    if (path.empty() || path.back() != kSeparator) path += kSeparator;
}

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

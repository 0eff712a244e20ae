#include "host/path_shape.hpp"

#include <cstddef>
#include <optional>

#include "host/file_system.hpp"

namespace ravelin::host {

namespace {

// The number of names in the folder part of a full path (the part up to its last separator),
// or nothing when one of them is empty, "." or "..". A trailing separator is the path's own.
std::optional<std::size_t> folder_names(std::string_view path) {
    if (path.size() > 1 && path.back() == kSeparator) path.remove_suffix(1);
    const std::size_t last = path.rfind(kSeparator);
    if (last == std::string_view::npos || path.front() != kSeparator) return std::nullopt;
    const std::string_view folder = path.substr(1, last == 0 ? 0 : last - 1);
    if (folder.empty()) return 0;
    std::size_t count = 0;
    std::size_t from = 0;
    while (true) {
        const std::size_t to = folder.find(kSeparator, from);
        const std::string_view name = folder.substr(from, to - from);
        if (name.empty() || name == "." || name == "..") return std::nullopt;
        ++count;
        if (to == std::string_view::npos) return count;
        from = to + 1;
    }
}

}  // namespace

bool same_folder_shape(std::string_view old_path, std::string_view new_path) {
    const std::optional<std::size_t> a = folder_names(old_path);
    const std::optional<std::size_t> b = folder_names(new_path);
    return a && b && *a == *b;
}

}  // namespace ravelin::host

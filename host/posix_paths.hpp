#pragma once
// What the parts of the Linux file system share about program paths and names; not for use
// outside host/.

#include <cstddef>
#include <string_view>

#include "host/file_system.hpp"
#include "host/text.hpp"

namespace ravelin::host::posix {

inline constexpr std::size_t kMaxNameBytes = 255;

// The line every name typed in a dialog has to pass before it reaches the disk.
inline bool valid_new_name(std::string_view name) {
    if (name.empty() || name == "." || name == "..") return false;
    if (name.find(kSeparator) != std::string_view::npos) return false;
    return !has_control_character(name);  // NUL, CR, LF and the other controls
}

// Whether a program path is written plainly: absolute, not the root, with no empty, "." or
// ".." names, so that the host reads it name by name exactly as given.
inline bool plainly_written(std::string_view path) {
    if (path.size() < 2 || path.front() != kSeparator) return false;
    if (path.find('\0') != std::string_view::npos) return false;
    std::string_view body = path;
    if (body.back() == kSeparator) body.remove_suffix(1);
    if (body.size() < 2) return false;
    if (body.find("//") != std::string_view::npos || body.find("/./") != std::string_view::npos ||
        body.find("/../") != std::string_view::npos)
        return false;
    return !body.ends_with("/.") && !body.ends_with("/..");
}

}  // namespace ravelin::host::posix

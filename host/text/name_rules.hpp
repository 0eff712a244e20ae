#pragma once
// Which names a file system can hold and which paths are written plainly: the rules the real
// host and the dry host both apply before a rename. Not for use outside host/.
//
// FAT (vfat, msdos, exfat; through FUSE fusefat and exfat-fuse) cannot hold " * : < > ? \ |
// nor a name ending in a dot or a blank: vfat refuses or silently changes such a name, and
// fusefat answers "not found" to such a rename and loses the file. Control characters and the
// separator are refused on every file system already (valid_new_name).

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "host/file_system.hpp"
#include "host/text/text.hpp"

namespace ravelin::host {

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

// The new last name of a rename from old_path to new_path (a folder may be named with a
// trailing '/', and then the new name may carry one too), checked, and its host spelling: 5
// when there is none or it is not valid, name_too_long (5 as well) when it is too long.
struct NewName {
    std::string_view folder_part;  // new_path up to its last '/', included
    std::string_view name;         // a view into new_path
    std::string host;
};
[[nodiscard]] inline Error new_name_of(std::string_view old_path, std::string_view new_path,
                                       NewName& out) {
    if (old_path.size() > 1 && old_path.back() == kSeparator && new_path.size() > 1 &&
        new_path.back() == kSeparator)
        new_path.remove_suffix(1);
    const std::size_t slash = new_path.rfind(kSeparator);
    if (slash == std::string_view::npos) return err::invalid_argument;
    out.folder_part = new_path.substr(0, slash + 1);
    out.name = new_path.substr(slash + 1);
    if (!valid_new_name(out.name)) return err::invalid_argument;
    out.host.assign(out.name);
    if (out.host.size() > kMaxNameBytes) return err::name_too_long;
    return err::ok;
}

// The last name of a text file's path, checked alike by every host: a path ending in '/' names
// a folder (75), one without a folder is not found (76), a name no file may have is refused (5).
// slash receives where the last name begins, less one.
[[nodiscard]] inline Error text_file_name(std::string_view path, std::size_t& slash,
                                          std::string_view& name) {
    if (path.empty()) return err::path_not_found;
    if (path.back() == kSeparator) return err::path_access_error;  // a folder
    slash = path.rfind(kSeparator);
    if (slash == std::string_view::npos) return err::path_not_found;
    name = path.substr(slash + 1);
    return valid_new_name(name) ? err::ok : err::invalid_argument;
}

// Whether a file system of this type (as the mount table names it: "vfat", "fuse.fusefat")
// is of the FAT kind. fuseblk (a FUSE server on a block device: exfat-fuse, ntfs-3g) counts as
// FAT: it cannot be told apart, and refusing a name loses nothing.
[[nodiscard]] bool fat_kind(std::string_view type);

// Whether a file system of the FAT kind refuses a new name (only plain ASCII characters are
// looked at).
[[nodiscard]] bool fat_refuses(std::string_view name);

// Whether a file system of this type holds plain ASCII names only: fusefat refuses every other
// name it is to make, and a rename to one fails and loses the file.
[[nodiscard]] bool ascii_names_only(std::string_view type);

// The names the file system an open file or folder lies on cannot hold: told by its magic
// number (statfs), for FUSE by the type the mount table gives the device (/proc/self/mountinfo).
// none when it cannot be told.
enum class NameLimits : uint8_t { none, fat, fat_ascii_only };
[[nodiscard]] NameLimits name_limits_of(int fd);

// Whether a file system with these limits refuses a new name.
[[nodiscard]] inline bool limits_refuse(NameLimits limits, std::string_view name) {
    if (limits == NameLimits::none) return false;
    return fat_refuses(name) || (limits == NameLimits::fat_ascii_only && !is_plain_ascii(name));
}

}  // namespace ravelin::host

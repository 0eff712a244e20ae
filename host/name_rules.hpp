#pragma once
// Which names a file system can hold: the one rule the real host and the dry host both apply
// before a rename. Not for use outside host/.
//
// FAT (vfat, msdos, exfat; through FUSE fusefat and exfat-fuse) cannot hold " * : < > ? \ |
// nor a name ending in a dot or a blank: vfat refuses or silently changes such a name, and
// fusefat answers "not found" to such a rename and loses the file. Control characters and the
// separator are refused on every file system already (valid_new_name).

#include <string_view>

namespace ravelin::host {

// Whether a file system of this type (as the mount table names it: "vfat", "fuse.fusefat")
// is of the FAT kind. fuseblk (a FUSE server on a block device: exfat-fuse, ntfs-3g) counts as
// FAT: it cannot be told apart, and refusing a name loses nothing.
[[nodiscard]] bool fat_kind(std::string_view type);

// Whether a file system of the FAT kind refuses a new name (Windows-1252 or host bytes: only
// plain ASCII characters are looked at).
[[nodiscard]] bool fat_refuses(std::string_view name);

// Whether the file system an open file or folder lies on is of the FAT kind: told by its magic
// number (statfs), for FUSE by the type the mount table gives the device (/proc/self/mountinfo).
// False when it cannot be told.
[[nodiscard]] bool on_fat(int fd);

}  // namespace ravelin::host

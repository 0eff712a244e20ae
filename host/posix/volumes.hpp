#pragma once
// The host's mount table as the drive list shows it.

#include <string>
#include <vector>

namespace ravelin::host {

// Mount points of real file systems, each ending in '/', root first; the
// kernel's own views and the run-time tmpfs mounts are left out.
std::vector<std::string> mounted_volumes();

// The type of the file system a host path (UTF-8, a folder or file that exists) lies on, as the
// mount table names it ("ext4", "fuse.fusefat", ...); "" when it cannot be told.
std::string file_system_type(const std::string& host_path);

// Whether a folder on that file system may be renamed without losing what it holds: fusefat
// drops a renamed folder's entries.
[[nodiscard]] bool folder_renames_keep_contents(const std::string& host_path);

}  // namespace ravelin::host

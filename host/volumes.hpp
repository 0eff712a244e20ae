#pragma once
// The host's mount table as the drive list shows it.

#include <string>
#include <vector>

namespace ravelin::host {

// Mount points of real file systems (Windows-1252), each ending in '/', root first; the
// kernel's own views and the run-time tmpfs mounts are left out.
std::vector<std::string> mounted_volumes();

}  // namespace ravelin::host

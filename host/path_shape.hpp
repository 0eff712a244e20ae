#pragma once
// Whether a rename's new path names a file of the old path's folder in the same way: the folder
// part written with the same number of names, none of them empty, "." or "..". Anything typed
// can reach a rename; a separator in it ("/d//x", "x/../y") must never turn a name into a path
// that the lookup without regard to case would still take for the old folder.

#include <string_view>

namespace ravelin::host {

[[nodiscard]] bool same_folder_shape(std::string_view old_path, std::string_view new_path);

}  // namespace ravelin::host

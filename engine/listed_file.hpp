#pragma once
// One entry of the file list, as the window shows it and a run works through it.

#include <string>

namespace ravelin::engine {

// One entry of the file list as a run sees it.
struct ListedFile {
    std::string name;       // as listed (Windows-1252; '?' for characters without a form)
    std::string host_name;  // as the host spells it, for display
    bool renamable = true;  // false: the name can never be processed
    bool selected = false;
};

}  // namespace ravelin::engine

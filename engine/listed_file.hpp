#pragma once
// One entry of the file list, as the window shows it and a run works through it.

#include <string>

namespace ravelin::engine {

// One entry of the file list as a run sees it.
struct ListedFile {
    std::string name;  // as listed (Windows-1252; '?' for characters without a form)
    // As the host spells it, for display; empty where that is the name itself (a plain ASCII
    // name), so that a large folder holds each such name once.
    std::string host_name;
    bool renamable = true;  // false: the name can never be processed
    bool selected = false;

    // The name as the host spells it.
    [[nodiscard]] const std::string& shown_name() const {
        return host_name.empty() ? name : host_name;
    }
};

}  // namespace ravelin::engine

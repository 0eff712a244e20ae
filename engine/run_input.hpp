#pragma once
// What a run is given when it begins, as a value: nothing of it refers into the window.

#include <optional>
#include <string>
#include <vector>

#include "engine/actions.hpp"
#include "engine/listed_file.hpp"
#include "engine/rules.hpp"

namespace ravelin::engine {

struct RunInput {
    // The file list as the run begins, selection marks included: the folder run renames the
    // selected entries and numbers by the place in the whole list. A copy of the window's list,
    // sharing its entries: the window's later changes never reach it.
    ListedFiles files;
    // The action, parsed once from its code; none for a code without a rule.
    std::optional<Action> action;
    // Its parameters, the shortening side included.
    ActionParams params;
    // The folder the files are in, ending in the separator.
    std::string folder;
    // The folder the tree walk starts at: the browser's.
    std::string start_folder;
    // The folder of the undo journal and the logbooks (the program's), ending in the separator.
    std::string journal_folder;
    // The file list's pattern: a chain pass lists each folder by it, as the list would.
    std::string pattern = "*.*";
};

}  // namespace ravelin::engine

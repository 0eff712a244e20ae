#pragma once
/// \file
/// The order in which the renames of one folder are carried out when a new name is the old
/// name of another file of the same run. A name another file gives up is free once that file
/// has moved: the renames of a chain go from its free end backwards (renumbering 1..9 to 2..10
/// renames 9 first), and a cycle (a <-> b) goes through a temporary name. Each step is one
/// plain rename in the folder, so that one journal record describes it and an undo that runs
/// the records backwards gives every name back, whichever step a kill stopped at.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ravelin::engine::replace {

// One planned rename in the folder: the file's name and the name it is to get.
struct PlannedRename {
    std::string old_name;
    std::string new_name;
};

enum class StepKind : uint8_t {
    direct,          // old name -> new name
    to_temporary,    // old name -> temporary name (the first step of a cycle)
    from_temporary,  // temporary name -> new name (its last step)
};

struct RenameStep {
    std::size_t pair = 0;  // index of the planned rename this step belongs to
    StepKind kind = StepKind::direct;
    std::string from;
    std::string to;
};

enum class OrderRefusal : uint8_t {
    none,
    taken,  // the new name stays taken: by a file not in the run, one that keeps its name, one
            // whose own rename is refused, or one earlier in the list that wants it too
};

struct RenameOrder {
    std::vector<RenameStep> steps;
    std::vector<OrderRefusal> refused;  // one per planned rename
};

// The key two names of a folder clash under (the host's rule: equal without regard to case).
using NameKey = std::string (*)(std::string_view);
[[nodiscard]] std::string default_name_key(std::string_view name);

// The steps for the planned renames of one folder. others are the folder's names that take no
// part (they stay). A planned rename whose new name equals its old one is no step and keeps
// its name taken; a change of case only is a direct step. The order depends only on the input,
// so that the plan and the run come out alike.
[[nodiscard]] RenameOrder order_renames(const std::vector<PlannedRename>& planned,
                                        const std::vector<std::string>& others,
                                        NameKey key = default_name_key);

}  // namespace ravelin::engine::replace

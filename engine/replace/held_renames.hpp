#pragma once
/// \file
/// The renames "Suchen und Ersetzen" decides for one folder, held back until the folder's last
/// file is named, then handed on in the order that frees each target first (see
/// rename_order.hpp): a chain from its free end, a cycle through a temporary name. A rename the
/// order refuses comes last, as a plain step, so that the host refuses it as it refuses any
/// rename into a name that is taken; the plan and the run take the same steps.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/replace/rename_order.hpp"

namespace ravelin::engine::replace {

class HeldRenames {
  public:
    struct Step {
        uint32_t tag = 0;  // the run's, as given to hold
        uint8_t how = 0;
        StepKind kind = StepKind::direct;
        std::string from;  // names in the folder
        std::string to;
        std::string_view old_name;  // the file's name before the run (valid until take's next call)
    };

    // A rename of the folder's file old_name to new_name (a name that changes).
    void hold(std::string_view old_name, std::string_view new_name, uint32_t tag, uint8_t how);
    [[nodiscard]] bool empty() const { return held_.empty(); }
    // Whether a held rename's new name is another held one's old name: only then does the order
    // need the folder's other names.
    [[nodiscard]] bool needs_order() const;
    // The steps, in their order; others are the folder's names (those of the held renames may be
    // among them). The held renames go.
    [[nodiscard]] std::vector<Step> take(const std::vector<std::string>& others);

  private:
    struct Held {
        uint32_t tag;
        uint8_t how;
    };
    std::vector<PlannedRename> held_;
    std::vector<Held> tags_;
    // Whether the renames held need an order, once asked (the question builds a map of names).
    mutable std::optional<bool> needs_order_;
    std::vector<PlannedRename> taken_;  // the last take's, which its steps' old names view
};

}  // namespace ravelin::engine::replace

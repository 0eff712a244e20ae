#pragma once
// A plan in words: one row per entry of a run's plan, in the order the run takes them, with the
// old name, the new name and what happens in German; the counts; the choice to show only the
// rows that will not be done. The preview window shows it, the batch mode prints it.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/plan.hpp"

namespace ravelin::engine {

// What happens to one entry, in German.
[[nodiscard]] std::string fate_text(const OutcomeView& outcome);
// Why the host refused a rename of a file (or folder), in the same words ("geht nicht: ...").
[[nodiscard]] std::string refusal_text(host::Error error, bool is_folder = false);
// "n werden umbenannt, m bleiben, k gehen nicht".
[[nodiscard]] std::string counts_text(const Plan& plan);

// The names of one entry as a row shows them. start_folder: the tree mode shows each path below
// it; "" shows the last names.
class RowNames {
  public:
    explicit RowNames(std::string start_folder);
    [[nodiscard]] std::string old_name(const OutcomeView& outcome) const;
    [[nodiscard]] std::string new_name(std::string_view new_name) const;
    // A path below the start folder, or its last name.
    [[nodiscard]] std::string shown(std::string_view path) const;
    [[nodiscard]] const std::string& start_folder() const { return start_folder_; }

  private:
    std::string start_folder_;  // with the separator at its end, or ""
};

// The chain note of a plan (PlanRows::chain_note), made from the entries told one by one in
// the order the run takes them: it keeps the folders the chain worked on and a count.
class ChainNote {
  public:
    explicit ChainNote(const RowNames& names) : names_(names) {}
    void entry(const OutcomeView& outcome);
    [[nodiscard]] std::string text() const;

  private:
    const RowNames& names_;
    std::string folders_;      // the chain's folders, as the note names them
    std::string last_folder_;  // the folder part of the entry told last before the first left
    bool any_before_ = false;  // an entry came before the first one left
    std::size_t left_ = 0;     // the entries outside the chain
};

class PlanRows {
  public:
    // start_folder: the tree mode shows each path below it; "" shows the last names.
    PlanRows(const Plan& plan, std::string start_folder);

    [[nodiscard]] const Plan& plan() const { return plan_; }
    // The rows shown, after the filter.
    [[nodiscard]] std::size_t rows() const;
    [[nodiscard]] FileOutcome outcome(std::size_t row) const;
    [[nodiscard]] std::string old_name(std::size_t row) const;
    [[nodiscard]] std::string new_name(std::size_t row) const;
    [[nodiscard]] std::string what(std::size_t row) const { return fate_text(outcome(row)); }
    [[nodiscard]] bool not_done(std::size_t row) const {
        return plan_.entries.fate(index(row)) == FileFate::not_done;
    }
    // The counts; in the tree mode's numbering and shortening also the chain note below them.
    [[nodiscard]] std::string counts() const;
    // What a chain pass works on (the tree mode's numbering and shortening), when it leaves
    // folders holding files: the chain's folders holding its files and how many it leaves;
    // "" for any other plan.
    [[nodiscard]] std::string chain_note() const;

    // Shows only the rows that will not be done, or all of them again.
    void set_only_not_done(bool only);
    [[nodiscard]] bool only_not_done() const { return only_not_done_; }

  private:
    // The plan's row shown in a row.
    [[nodiscard]] std::size_t index(std::size_t row) const {
        return only_not_done_ ? not_done_rows_[row] : row;
    }
    const Plan& plan_;
    RowNames names_;
    bool only_not_done_ = false;
    std::vector<uint32_t> not_done_rows_;  // the plan's rows that will not be done
};

}  // namespace ravelin::engine

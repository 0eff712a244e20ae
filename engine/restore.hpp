#pragma once
// The restore: renames every file of the undo journal back, the last rename first, and deletes
// the journal. A record whose file already has its old name (and whose new name is absent) is
// done: a restore started again after one killed or ended part way, or a run killed between a
// record and its rename, lists nothing for it.

#include <string>
#include <vector>

#include "engine/run_context.hpp"
#include "journal/records.hpp"

namespace ravelin::engine {

struct RestoreReport {
    // A journal was found and worked through (the window then shows the restored state).
    bool restored = false;
    // Every record was worked through (the journal is removed next, which may fail): the
    // window reads its list again.
    bool worked_through = false;
    // The restore ended on an error; its message has been shown.
    bool aborted = false;
    // The program is ending: the window is left as it is.
    bool program_ending = false;
    // The old full paths of the files that could not be renamed back, in the order tried.
    std::vector<std::string> not_restored;
    // Why each of them could not, in words, in the same order.
    std::vector<std::string> reasons;
};

// walked, when given, receives the journal's records once they have been worked through (in
// place of their being freed), first to last: a caller that tells them needs no copy of its own.
[[nodiscard]] RestoreReport restore(RunContext& ctx, journal::Records* walked = nullptr);

}  // namespace ravelin::engine

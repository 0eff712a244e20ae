#pragma once
// The plan of a run: how every file (and every folder the tree's case actions rename) would come
// out, made by the run's own code over a dry host (host/dry_file_system.hpp), so that every rule
// that depends on what came before (a name taken by an earlier file, chains, the tree walk's
// folder renames, the chain passes' numbering) comes out as in the run. Nothing on the disk
// changes and the window is left as it is.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/outcome.hpp"
#include "engine/run_context.hpp"

namespace ravelin::engine {

struct Plan {
    std::vector<FileOutcome> entries;  // in the order the run takes them
    int32_t renamed = 0;
    int32_t unchanged = 0;
    int32_t not_done = 0;
    // What the run would report (its list of files not processed, its count).
    RunReport report;
    // False when the program began to end while the plan was made: it is incomplete.
    bool complete = true;
};

// Collects a run's outcomes into a plan.
class PlanSink final : public OutcomeSink {
  public:
    explicit PlanSink(Plan& plan) : plan_(plan) {}
    void entry(const FileOutcome& outcome) override;

  private:
    Plan& plan_;
};

// Reads the file list of a folder as the window would show it (its pattern, its order, none
// selected), over the given file system: the chain passes move the list from folder to folder.
using ListFolder = std::function<host::Error(host::FileSystem& fs, const std::string& folder,
                                             std::vector<ListedFile>& out)>;

// Makes the plan of the run that Start would make now with this context: in the tree mode the
// walk (and its chain passes), otherwise the folder run over the entries the window's list
// shows. The run sees copies of the settings and of the tree state, a journal and logbooks of
// its own over the dry host and a view that asks nothing; of ctx.ports only keep_responsive and
// files_done are used, so the window stays responsive and can show how far the plan is.
//
// look, when given, is shown the dry host once the run over it has ended, before it is gone:
// what the plan predicts (the folders as the run leaves them, the journal it wrote) can be read
// there.
using PlanLook = std::function<void(host::FileSystem& dry)>;
[[nodiscard]] Plan make_plan(const RunContext& ctx, const ListFolder& list_folder,
                             const PlanLook& look = {});

}  // namespace ravelin::engine

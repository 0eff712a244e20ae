#pragma once
// The batch mode: a run (or the undo of the newest run) without a window. It builds the run's
// request from the options as the window's menus and input dialog build it from their controls
// (the same limits, engine/action_limits.hpp), lists the folder as the file list shows it, and
// asks the engine for the plan, the run or the restore (engine/run_request.hpp), with the same
// history steps around them; messages go to standard error. So the batch mode writes the same
// journal, history and logbooks as the window, in the same folder, and reads the same settings.
//
// Output: one line per renamed file (old and new name, a tab between them; below ORDNER in the
// tree mode), UTF-8, on standard output; every file not done with its reason on standard error.
// Names are escaped so that they read back exactly; with --null the same as NUL-separated
// records (app/batch_output.hpp).

#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

#include "app/batch_options.hpp"
#include "engine/plan.hpp"
#include "host/clock.hpp"
#include "host/file_system.hpp"
#include "host/posix/instance_lock.hpp"
#include "host/program_folders.hpp"

namespace ravelin::app {

inline constexpr int kExitDone = 0;        // every selected file done or left unchanged
inline constexpr int kExitNotAllDone = 1;  // some not done (or nothing to take back)
inline constexpr int kExitJournal = 3;     // the undo journal could not be written
inline constexpr int kExitRunning = 4;     // another copy runs, or the guard cannot hold

// The single-instance guard of the batch mode: the window's marker, held locked while the batch
// works and removed afterwards, so that a window started meanwhile shows its notice, and a
// batch started while a window (or another batch) runs is refused.
class BatchGuard {
  public:
    BatchGuard(host::FileSystem& fs, std::string program_folder);  // with '/'
    ~BatchGuard();
    BatchGuard(const BatchGuard&) = delete;
    BatchGuard& operator=(const BatchGuard&) = delete;

    // False when another copy holds the marker, or when the marker cannot be written or locked
    // (the batch would then run unguarded); message then holds why (UTF-8, a whole line).
    [[nodiscard]] bool take(std::string& message);

  private:
    host::FileSystem& fs_;
    std::string path_;
    host::InstanceLock lock_;
};

// The text the batch mode prints when another copy runs (UTF-8).
[[nodiscard]] std::string already_running_text();

struct BatchStreams {
    std::ostream& out;
    std::ostream& err;
    bool progress = false;  // how far the run is, every half second on err
    bool null = false;      // NUL-separated records instead of lines (app/batch_output.hpp)
};

// Prints the entries of a run or a plan (renamed: old and new name on out; not done: the name
// and why on err; unchanged: nothing) and returns the exit status they give: 3 when the journal
// could not be written (journal_failed, or an entry says so), else 1 when an entry is not done or
// the window's list of files not processed holds something (listed), else 0. A plan without
// entries names the files its report lists.
[[nodiscard]] int print_outcomes(const engine::Plan& plan, const std::string& start_folder,
                                 BatchStreams s, bool journal_failed = false, bool listed = false);

// Carries out a parsed request with the program's folders. Returns the exit status.
[[nodiscard]] int run_batch(const BatchRequest& request, const host::ProgramFolders& folders,
                            host::FileSystem& fs, host::Clock& clock, BatchStreams streams);

// main()'s entry: parses args (those after the program's name), finds the program's folders
// from the executable's place and runs. Prints wrong usage with a pointer to --help (status 2).
[[nodiscard]] int batch_main(const std::vector<std::string>& args);

}  // namespace ravelin::app

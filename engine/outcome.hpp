#pragma once
// How one file (or folder) of a run comes out: what the plan shows before a run and what the
// run reports afterwards, entry by entry, in the order the run takes them.

#include <cstdint>
#include <string>
#include <string_view>

#include "host/errors.hpp"

namespace ravelin::engine {

enum class FileFate : uint8_t {
    renamed,    // the name changes
    unchanged,  // the rule leaves the name as it is
    not_done,   // the name would change, or the rule refused it, but the run leaves it
};

// Why an entry is not done.
enum class NotDoneReason : uint8_t {
    none,
    rule_refused,         // the rule gives no name (a text that cannot be applied, ...)
    name_taken,           // another entry has the new name, also in other capitals
    would_hide,           // the new name begins with a dot and the old one did not
    own_file,             // one of the program's own files or folders
    not_renamable,        // the name holds a control character, which no journal line may hold
    too_long,             // too long for the file system
    folder_part_differs,  // the new path leaves the folder
    host_error,           // the rename failed with `error`
    journal_not_written,  // the undo journal could not be written: nothing further is renamed
    program_ending,       // the program was ended before this entry
    folder_replaced,      // the folder was swapped for a link or removed meanwhile
    outside_chain,        // a folder of the tree that a chain pass does not work on
    folder_read_only,     // the folder takes no renames (read-only mount, no write permission,
                          // the folder immutable or append-only)
    file_locked,          // the entry itself is immutable or append-only
    // From here on: the rule of "Suchen und Ersetzen" refused the new name, each of its reasons
    // a value of its own (engine/replace_action.hpp).
    replace_refused = 64,
};

struct FileOutcome {
    std::string path;      // the old full path
    std::string new_name;  // the new last name ("" when the rule gives none)
    bool is_folder = false;
    FileFate fate = FileFate::unchanged;
    NotDoneReason reason = NotDoneReason::none;
    host::Error error = host::err::ok;
};

// The same, as the run tells it: views into the run's own strings, valid for the call only.
// A sink keeps what it needs.
struct OutcomeView {
    OutcomeView(std::string_view path, std::string_view new_name, bool is_folder = false,
                FileFate fate = FileFate::unchanged, NotDoneReason reason = NotDoneReason::none,
                host::Error error = host::err::ok)
        : path(path),
          new_name(new_name),
          is_folder(is_folder),
          fate(fate),
          reason(reason),
          error(error) {}
    // NOLINTNEXTLINE(google-explicit-constructor): an outcome held is told as any other
    OutcomeView(const FileOutcome& o)
        : OutcomeView(o.path, o.new_name, o.is_folder, o.fate, o.reason, o.error) {}

    [[nodiscard]] FileOutcome owned() const {
        return {std::string(path), std::string(new_name), is_folder, fate, reason, error};
    }

    std::string_view path;
    std::string_view new_name;
    bool is_folder;
    FileFate fate;
    NotDoneReason reason;
    host::Error error;
};

// Why the host refused a rename, as the plan and the batch name it: by the error's cause
// where it has one (`error` keeps the number).
[[nodiscard]] constexpr NotDoneReason reason_of(host::Error e) {
    if (e == host::err::file_exists) return NotDoneReason::name_taken;
    if (host::same_cause(e, host::err::name_too_long)) return NotDoneReason::too_long;
    if (host::same_cause(e, host::err::folder_read_only) ||
        host::same_cause(e, host::err::read_only_file_system))
        return NotDoneReason::folder_read_only;
    if (host::same_cause(e, host::err::file_locked)) return NotDoneReason::file_locked;
    return NotDoneReason::host_error;
}

// Receives every entry a run handles, in order. Optional: a run without one records nothing.
//
// An entry is told as soon as its turn has come: after the batch of renames it belongs to has
// been carried out (a few hundred to a few thousand renames), a rename once it is made, so that
// the first entries are told long before the run's last rename. The run keeps nothing of what
// it tells, and the views are valid for the call only: a sink may show or print each entry at
// once and keep nothing (its own counts aside), or keep what it needs compactly, as PlanSink
// keeps a plan's rows in an OutcomeList.
class OutcomeSink {
  public:
    virtual ~OutcomeSink() = default;
    virtual void entry(const OutcomeView& outcome) = 0;
};

}  // namespace ravelin::engine

#pragma once
// What went wrong when the undo journal, the history or a logbook could not do its part: the
// error number a message shows and which step failed. The journals show nothing themselves:
// they give their failures back, and the caller decides what the user is told
// (engine/messages.hpp holds the texts).

#include <cstdint>
#include <string>
#include <vector>

#include "host/errors.hpp"

namespace ravelin::journal {

enum class JournalFailure : uint8_t {
    none,
    write_record,    // the undo journal could not take a record: nothing further is renamed
    delete_journal,  // the journal of the run before could not be deleted, nor moved into the
                     // history: the run appends to it
    sync_history,    // a journal moved into the history, but the sync of a folder failed: the
                     // move stands, the disk may not know of it yet
    create_logbook,  // a logbook could not be made with its heading
    write_logbook,   // a logbook could not take its lines, or its folder could not be looked at
};

struct [[nodiscard]] JournalError {
    host::Error error = host::err::ok;
    JournalFailure failed = JournalFailure::none;
    std::string logbuch{};  // the logbook a write_logbook failure is of
    [[nodiscard]] bool ok() const { return failed == JournalFailure::none; }
};

// The failures of one call, in the order they came: each is told in its turn.
using JournalErrors = std::vector<JournalError>;

}  // namespace ravelin::journal

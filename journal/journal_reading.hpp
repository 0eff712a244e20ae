#pragma once
// Reading a journal's bytes before they are trusted: which records they hold from the start,
// where the first bytes that are no record begin, and whether they are the journal the counts
// kept for it describe.
//
// A record is two lines, the full path a file had and the one the run gave it, in the same
// folder; a line ends in CR LF (a journal with LF alone, as an editor may leave it, reads as the
// same records). Only the records before the first damage are readable: after bytes that are no
// record, nothing tells which line begins a record.

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "journal/journal_count.hpp"
#include "journal/undo_journal.hpp"

namespace ravelin::journal {

struct JournalReading {
    Records records{};  // the readable records, when asked for
    uint32_t readable = 0;          // how many records are readable
    uint64_t readable_end = 0;      // where the last readable record ends
    uint64_t size = 0;              // the journal's bytes
    uint64_t size_with_cr_lf = 0;   // its bytes had every line ended in CR LF
    // After the readable records: bytes that are no record, or only a last record cut off
    // (a line without its end, or a record without its second line), as a power cut in the
    // middle of a batch's write leaves it before the batch's renames are made.
    bool damaged = false;
    bool cut_tail = false;

    // Whether the journal is whole: no damage, and, when a count is known, its records and bytes
    // are the count's (its bytes as written, or with LF ends alone). A last record cut off is no
    // damage without a count, or with one that counted it: its rename was never made, and the
    // restore reports the cut.
    [[nodiscard]] bool whole(const std::optional<JournalCount>& count) const;
};

// Reads the bytes; the records themselves only when keep_records.
[[nodiscard]] JournalReading read_journal(std::string_view bytes, bool keep_records);

}  // namespace ravelin::journal

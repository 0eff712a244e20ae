#pragma once
// A journal's size as kept beside it: its records and its bytes.

#include <cstdint>

namespace ravelin::journal {

// What a journal held when the run that wrote it ended (or what its name in the history says).
struct JournalCount {
    uint32_t records = 0;
    uint64_t bytes = 0;
    bool operator==(const JournalCount&) const = default;
};

}  // namespace ravelin::journal

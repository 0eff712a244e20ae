#pragma once
/// \file
/// What a journal's mark says (see host::OpenFile::set_mark: kept with the journal's file, not
/// among its bytes, so that the journal's bytes stay exactly as they are and the mark moves
/// with it into the history and back). Its lines (CR LF):
///
///   ravelin-marken 1                     the first line
///   lauf <offset> <device> <inode> <folder>
///                                        a run's first record begins at offset; it worked in
///                                        folder, the folder of that identity ("- -": unknown)
///   fertig <offset>                      every record before offset belongs to a batch whose
///                                        renames were all made or refused, and have reached
///                                        the disk (it may lag behind the batches that
///                                        did: never ahead of them)
///   zurueck                              a restore of this journal has begun
///
/// A record written for a rename that was then refused is marked in the journal itself, within
/// its format: its second line is overwritten with as many separators (a path that holds two
/// separators in a row names no file), and the run's end cuts such records back all at once.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "host/file_system.hpp"

namespace ravelin::journal {

struct RunMarks {
    struct Start {
        uint64_t offset = 0;
        bool known = false;  // whether the identity and folder are
        host::FolderIdentity id{};
        std::string folder;
    };
    bool present = false;       // whether the journal has a mark at all
    std::vector<Start> starts;  // in the journal's order
    uint64_t finished = 0;
    bool restore_begun = false;

    // The run a record at offset belongs to, or null when no run's start is marked before it.
    [[nodiscard]] const Start* start_of(uint64_t offset) const;
    [[nodiscard]] std::string text() const;
};

[[nodiscard]] RunMarks parse_marks(std::string_view text);

// Whether a record's new path is the mark of a refused rename, and that mark for a path.
[[nodiscard]] inline bool is_refused_mark(std::string_view neu) {
    return neu.find("//") != std::string_view::npos;
}
[[nodiscard]] inline std::string refused_mark(std::size_t length) {
    return std::string(length, '/');
}

}  // namespace ravelin::journal

#include "journal/journal_reading.hpp"

#include <cstring>

#include "host/file_system.hpp"
#include "host/text.hpp"

namespace ravelin::journal {

namespace {

// A line of a record: a full path, ending in a name, with no control character (a name holding
// one is never renamed, so never recorded).
bool is_path_line(std::string_view line) {
    if (line.size() < 2 || line.front() != host::kSeparator || line.back() == host::kSeparator)
        return false;
    for (const char c : line) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x20 || b == 0x7F) return false;
    }
    return true;
}

std::string_view folder_of(std::string_view path) {
    return path.substr(0, path.rfind(host::kSeparator) + 1);
}

// A line of the journal's own framing between two records, passed over by the reader. The
// journal has none of its own yet: every line belongs to a record.
bool is_mark_line(std::string_view /*line*/) {
    return false;
}

}  // namespace

bool JournalReading::whole(const std::optional<JournalCount>& count) const {
    if (damaged) return false;
    if (!count) return true;
    return !cut_tail && count->records == readable &&
           (count->bytes == size || count->bytes == size_with_cr_lf);
}

JournalReading read_journal(std::string_view bytes, bool keep_records) {
    JournalReading r;
    r.size = bytes.size();
    r.size_with_cr_lf = bytes.size();
    const char* const begin = bytes.data();
    const char* const end = begin + bytes.size();
    if (keep_records) {
        std::size_t lines = 0;
        for (const char* at = begin;
             (at = static_cast<const char*>(
                  std::memchr(at, '\n', static_cast<std::size_t>(end - at)))) != nullptr;
             ++at)
            ++lines;
        r.records.reserve(lines / 2 + 1);
    }
    std::string_view alt;  // the first line of the record being read
    bool has_alt = false;
    uint64_t alt_start = 0;
    for (const char* at = begin; at < end;) {
        const auto* nl =
            static_cast<const char*>(std::memchr(at, '\n', static_cast<std::size_t>(end - at)));
        if (nl == nullptr) {
            // A last line without its end was cut off: its record is not whole.
            r.cut_tail = true;
            has_alt = false;
            break;
        }
        std::string_view line(at, static_cast<std::size_t>(nl - at));
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        else
            ++r.size_with_cr_lf;
        const auto line_start = static_cast<uint64_t>(at - begin);
        at = nl + 1;
        if (!has_alt) {
            if (is_mark_line(line)) continue;
            if (!is_path_line(line)) {
                r.damaged = true;
                break;
            }
            alt = line;
            alt_start = line_start;
            has_alt = true;
            continue;
        }
        // A rename changes only the last name: both lines name the same folder.
        if (!is_path_line(line) || !host::equal_ignoring_case(folder_of(alt), folder_of(line))) {
            r.damaged = true;
            break;
        }
        has_alt = false;
        ++r.readable;
        r.readable_end = static_cast<uint64_t>(at - begin);
        if (keep_records) r.records.push_back({std::string(alt), std::string(line), alt_start});
    }
    if (has_alt && !r.damaged) r.cut_tail = true;  // a record without its second line
    return r;
}

}  // namespace ravelin::journal

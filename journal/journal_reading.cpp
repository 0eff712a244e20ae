#include "journal/journal_reading.hpp"

#include "journal/run_marks.hpp"

#include <cstdint>
#include <cstring>

#include "host/file_system.hpp"
#include "host/text/case_folding.hpp"
#include "host/text/stored_line.hpp"
#include "host/text/text.hpp"

namespace ravelin::journal {

namespace {

// Whether a byte below 0x20 is among the eight of x (a borrow runs only from such a byte on).
constexpr bool has_control_byte(uint64_t x) {
    constexpr uint64_t kSpaces = 0x2020202020202020ULL;
    constexpr uint64_t kHigh = 0x8080808080808080ULL;
    return ((x - kSpaces) & ~x & kHigh) != 0;
}

// A line of a record: a full path, ending in a name, with no control character (a name holding
// one is never renamed, so never recorded). Looked at eight bytes at a time: a journal may hold
// a million records.
bool is_path_line(std::string_view line) {
    if (line.size() < 2 || line.front() != host::kSeparator || line.back() == host::kSeparator)
        return false;
    std::size_t i = 0;
    for (; i + 8 <= line.size(); i += 8) {
        uint64_t word = 0;
        std::memcpy(&word, line.data() + i, sizeof word);
        if (has_control_byte(word)) return false;
    }
    for (; i < line.size(); ++i)
        if (static_cast<unsigned char>(line[i]) < 0x20) return false;
    return true;
}

// The text a stored line holds: the line itself when it is plain ASCII (the common case, no
// copy), else its text as the stored form gives it back, in buffer.
std::string_view text_of(std::string_view line, std::string& buffer) {
    if (host::is_plain_ascii(line)) return line;
    buffer = host::utf8::decode_stored_line(line);
    return buffer;
}

std::string_view folder_of(std::string_view path) {
    return path.substr(0, path.rfind(host::kSeparator) + 1);
}

bool same_folder(std::string_view alt, std::string_view neu) {
    const std::string_view a = folder_of(alt);
    const std::string_view b = folder_of(neu);
    return a == b || host::utf8::equal_ignoring_case(a, b);
}

// A line of the journal's own framing between two records, passed over by the reader. The
// journal has none of its own: every line belongs to a record (its marks are kept with the
// file, not in it).
bool is_mark_line(std::string_view /*line*/) {
    return false;
}

// The second line of a refused rename's record as the run marks it: '/' over the path it
// replaced, also where a power cut kept only the mark's beginning (no path is written with
// "//").
bool is_refused_line(std::string_view line) {
    return is_refused_mark(line);
}

// A new path that names no file: a folder path with its separator at the end.
bool is_empty_name_line(std::string_view line) {
    return line.size() >= 2 && line.back() == host::kSeparator &&
           is_path_line(line.substr(0, line.size() - 1));
}

}  // namespace

bool JournalReading::whole(const std::optional<JournalCount>& count) const {
    if (damaged) return false;
    if (!count) return true;
    // A last record cut off is whole only as it was counted (a run killed in a power cut).
    return count->records == readable &&
           (count->bytes == size || (!cut_tail && count->bytes == size_with_cr_lf));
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
    std::string_view alt;  // the text of the first line of the record being read
    std::string alt_buffer;
    std::string line_buffer;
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
        std::string_view stored(at, static_cast<std::size_t>(nl - at));
        if (!stored.empty() && stored.back() == '\r')
            stored.remove_suffix(1);
        else
            ++r.size_with_cr_lf;
        const auto line_start = static_cast<uint64_t>(at - begin);
        at = nl + 1;
        if (!has_alt) {
            if (is_mark_line(stored)) continue;
            const std::string_view line = text_of(stored, alt_buffer);
            if (!is_path_line(line)) {
                r.damaged = true;
                break;
            }
            alt = line;
            alt_start = line_start;
            has_alt = true;
            continue;
        }
        // A refused rename's record, its new path overwritten with '/' where the run marked it,
        // or one a kill left before that whose new name is empty (a name blanks alone made): it
        // stands for no rename (the restore passes it over) and counts for none.
        // The mark is written over the stored bytes.
        if (is_refused_line(stored)) {
            has_alt = false;
            r.readable_end = static_cast<uint64_t>(at - begin);
            if (keep_records) r.records.push_back(alt, stored, alt_start);
            continue;
        }
        const std::string_view line = text_of(stored, line_buffer);
        if (is_empty_name_line(line)) {
            has_alt = false;
            r.readable_end = static_cast<uint64_t>(at - begin);
            if (keep_records) r.records.push_back(alt, line, alt_start);
            continue;
        }
        // A rename changes only the last name: both lines name the same folder.
        if (!is_path_line(line) || !same_folder(alt, line)) {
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

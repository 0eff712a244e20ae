/*
 * Writes a journal's marks as text and parses them back. parse_marks takes each line apart from
 * the front with take_word and take_number, and stops at the first line it cannot read, keeping
 * what came before. start_of then looks up the run for a record's offset.
 */
#include "journal/run_marks.hpp"

#include <algorithm>
#include <charconv>

namespace ravelin::journal {

namespace {

constexpr std::string_view kHeader = "ravelin-marken 1";

// Reads digits only; a number too large for 64 bits fails. The text advances only on success: "12
// 7" gives 12 and leaves " 7".
bool take_number(std::string_view& text, uint64_t& out) {
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    if (ec != std::errc() || end == text.data()) return false;
    text.remove_prefix(static_cast<std::size_t>(end - text.data()));
    return true;
}

bool take_word(std::string_view& text, std::string_view word) {
    if (!text.starts_with(word)) return false;
    text.remove_prefix(word.size());
    return true;
}

}  // namespace

const RunMarks::Start* RunMarks::start_of(uint64_t offset) const {
    const Start* found = nullptr;
    // Relies on starts being in ascending order, so the last match is the nearest: with starts at
    // 0 and 300, offset 299 gives the first and 300 the second.
    for (const Start& s : starts)
        if (s.offset <= offset) found = &s;
    return found;
}

std::string RunMarks::text() const {
    std::string t = std::string(kHeader) + "\r\n";
    for (const Start& s : starts) {
        t += "lauf " + std::to_string(s.offset) + " ";
        if (s.known)
            t += std::to_string(s.id.device) + " " + std::to_string(s.id.inode) + " " + s.folder;
        else
            t += "- - ";
        t += "\r\n";
    }
    if (finished > 0) t += "fertig " + std::to_string(finished) + "\r\n";
    if (restore_begun) t += "zurueck\r\n";
    return t;
}

RunMarks parse_marks(std::string_view text) {
    RunMarks m;
    std::size_t at = text.find("\r\n");
    if (at == std::string_view::npos || text.substr(0, at) != kHeader) return m;
    m.present = true;
    at += 2;
    while (at < text.size()) {
        const std::size_t end = text.find("\r\n", at);
        // A last line without its CR LF is dropped, since its number may be cut short: "fertig 12"
        // could be the beginning of "fertig 1200".
        if (end == std::string_view::npos) break;
        std::string_view line = text.substr(at, end - at);
        at = end + 2;
        uint64_t offset = 0;
        if (take_word(line, "lauf ")) {
            RunMarks::Start s;
            if (!take_number(line, s.offset) || !take_word(line, " ")) break;
            uint64_t device = 0;
            uint64_t inode = 0;
            if (take_word(line, "- - ")) {
                s.known = false;
            } else if (take_number(line, device) && take_word(line, " ") &&
                       take_number(line, inode) && take_word(line, " ")) {
                s.known = true;
                s.id = {device, inode};
            } else {
                break;
            }
            // The folder is the whole rest of the line, so spaces in it survive.
            s.folder.assign(line);
            m.starts.push_back(std::move(s));
        } else if (take_word(line, "fertig ") && take_number(line, offset) && line.empty()) {
            // The largest offset wins, so a repeated line cannot move the finished point back.
            m.finished = std::max(m.finished, offset);
        } else if (line == "zurueck") {
            m.restore_begun = true;
        } else {
            break;
        }
    }
    return m;
}

}  // namespace ravelin::journal

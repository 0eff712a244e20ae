// The counts kept for undo.log, and the check of undo.log against them before it is trusted.

#include <algorithm>
#include <charconv>

#include "host/text/text.hpp"
#include "journal/history.hpp"

namespace ravelin::journal {

namespace {

constexpr std::string_view kCountLine = "zahl ";

// The last line of the facts that is a count: its count, or none ("zahl -", a line cut off).
std::optional<JournalCount> last_count(std::string_view facts) {
    const std::size_t at = facts.rfind(kCountLine);
    if (at == std::string_view::npos || (at > 0 && facts[at - 1] != '\n')) return std::nullopt;
    std::string_view line = facts.substr(at + kCountLine.size());
    if (!line.ends_with("\r\n") || line.find('\n') != line.size() - 1) return std::nullopt;
    line.remove_suffix(2);
    JournalCount c;
    const char* end = line.data() + line.size();
    auto [p, ec] = std::from_chars(line.data(), end, c.records);
    if (ec != std::errc() || p == end || *p != ' ') return std::nullopt;
    auto [q, ec2] = std::from_chars(p + 1, end, c.bytes);
    if (ec2 != std::errc() || q != end) return std::nullopt;
    return c;
}

}  // namespace

std::optional<JournalCount> History::kept_count(const HistoryEntry& entry) const {
    if (!entry.has_facts) return std::nullopt;
    const host::Result<std::string> facts = fs_.read_text(facts_path(entry.number));
    if (!facts.ok()) return std::nullopt;
    return last_count(facts.value());
}

host::Error History::set_count(const HistoryEntry& entry,
                               const std::optional<JournalCount>& count) {
    if (!entry.has_facts) return host::err::ok;  // nowhere to keep it: the bytes tell alone
    if (kept_count(entry) == count) return host::err::ok;
    // One line in one write: a line cut off is no count.
    const std::string line = count ? host::cat(kCountLine, std::to_string(count->records), " ",
                                               std::to_string(count->bytes), "\r\n")
                                   : host::cat(kCountLine, "-\r\n");
    return fs_.append_text(facts_path(entry.number), line).error;
}

void History::keep_count(const JournalCount& count) {
    const host::Result<std::vector<HistoryEntry>> listed = entries_in_folder();
    if (!listed.ok() || !undo_log_present()) return;
    const std::vector<HistoryEntry>& all = listed.value();
    const std::size_t owner = owner_of_undo_log(all);
    if (owner == all.size()) return;  // undo.log stands alone: no run to keep it for
    // A count not written, or lost in a power cut, leaves the journal to be judged by its
    // bytes alone: the failure is not told, and the folder is not synced for it.
    (void)set_count(all[owner], count);
}

std::optional<JournalCount> History::undo_log_count() const {
    const std::vector<HistoryEntry> all = runs_in_folder();
    const std::size_t owner = owner_of_undo_log(all);
    return owner < all.size() ? kept_count(all[owner]) : std::nullopt;
}

UndoLogCheck History::check_undo_log(bool keep_records) const {
    UndoLogCheck check;
    check.present = undo_log_present();
    if (!check.present) return check;
    const std::vector<HistoryEntry> all = runs_in_folder();
    if (const std::size_t owner = owner_of_undo_log(all); owner < all.size()) {
        check.number = all[owner].number;
        check.count = kept_count(all[owner]);
    }
    const host::Result<std::string> bytes = fs_.read_text(undo_log_path());
    check.error = bytes.error;
    if (bytes.ok()) check.reading = read_journal(bytes.value(), keep_records);
    return check;
}

std::string History::aside_name(uint32_t number) const {
    const std::string path = path_of(number, "_beschaedigt.log");
    return path.substr(program_folder_.size());
}

host::Result<std::string> History::keep_aside(const UndoLogCheck& check) {
    host::Result<std::string> bytes = fs_.read_text(undo_log_path());
    if (!bytes.ok()) return {bytes.error};
    std::string folder_path = folder();
    folder_path.pop_back();
    // One there already is no failure; one that cannot be made fails the open below.
    (void)fs_.make_folder(folder_path);
    // The copy is whole on the disk under its own name before undo.log is cut back; a name
    // taken already (a run number used again) gets a second number.
    const std::string temporary = path_of(check.number, "_beschaedigt.tmp");
    // One a kill left behind goes first; should it stay, the copy is not made (below).
    (void)fs_.remove(temporary);
    host::Opened copy = fs_.open_append(temporary);
    host::Error e = copy.error;
    if (e == host::err::ok && !copy.created) e = host::err::file_exists;
    if (e == host::err::ok) e = copy.file->append(bytes.value()).error;
    if (e == host::err::ok) e = copy.file->sync();
    copy.file.reset();
    std::string name = aside_name(check.number);
    for (int n = 2; e == host::err::ok; ++n) {
        e = fs_.move(temporary, program_folder_ + name);
        if (e != host::err::file_exists || n > 99) break;
        e = host::err::ok;
        name = path_of(check.number, host::cat("_beschaedigt_", std::to_string(n), ".log"))
                   .substr(program_folder_.size());
    }
    if (e != host::err::ok) {
        (void)fs_.remove(temporary);  // best effort: the next prune removes what stays
        return {e};
    }
    if (e = fs_.sync_folder(folder()); e != host::err::ok) return {e};
    // The count no longer holds once undo.log is cut back; it goes first, so that a cut journal
    // is never measured against it.
    if (e = forget_undo_log_counts(fs_, program_folder_); e != host::err::ok) return {e};
    if (e = fs_.truncate(undo_log_path(), check.reading.readable_end); e != host::err::ok)
        return {e};
    host::Opened cut = fs_.open_append(undo_log_path());
    if (!cut.ok()) return {cut.error};
    if (e = cut.file->sync(); e != host::err::ok) return {e};
    return {host::err::ok, std::move(name)};
}

host::Error forget_undo_log_counts(host::FileSystem& fs, const std::string& program_folder) {
    History h(fs, program_folder);
    const host::Result<std::vector<HistoryEntry>> listed = h.entries_in_folder();
    if (!listed.ok()) return host::err::ok;  // no history, no count
    const std::vector<HistoryEntry>& all = listed.value();
    const std::size_t owner = History::owner_of_undo_log(all);
    if (owner == all.size()) return host::err::ok;
    return h.set_count(all[owner], std::nullopt);
}

}  // namespace ravelin::journal

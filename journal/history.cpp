#include "journal/history.hpp"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <utility>

#include "host/text/stored_line.hpp"
#include "host/text/text.hpp"
#include "host/text/text_reader.hpp"
#include "journal/program_files.hpp"

namespace ravelin::journal {

namespace {

// First line of a facts file; parse_facts rejects a file whose first line differs in any
// character.
constexpr std::string_view kFactsHeader = "ravelin-verlauf 1";
constexpr std::size_t kDigits = 8;

// Pads to at least eight digits, so 42 gives "00000042"; a number above 99999999 simply grows
// longer, and the buffer has room for the ten digits of the largest uint32_t.
std::string number_text(uint32_t n) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%08u", n);
    return buffer;
}

bool ends_with(std::string_view s, std::string_view tail) {
    return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}

// Reads a decimal number at the front of text; false when there is none.
template <typename T>
bool take_number(std::string_view& text, T& out) {
    // from_chars skips no blanks and reports a value too large for T as an error, so such a name
    // part counts as no number and text stays uncut.
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    if (ec != std::errc() || end == text.data()) return false;
    text.remove_prefix(static_cast<std::size_t>(end - text.data()));
    return true;
}

// "_R_B" followed by tail, as the name of a journal or of a count holds them.
bool parse_counts(std::string_view rest, std::string_view tail, JournalCount& out) {
    if (rest.size() <= tail.size() || rest[0] != '_' || !ends_with(rest, tail)) return false;
    rest.remove_prefix(1);
    if (!take_number(rest, out.records) || rest.empty() || rest[0] != '_') return false;
    rest.remove_prefix(1);
    return take_number(rest, out.bytes) && rest == tail;
}

}  // namespace

// The newest entry that is not set aside, or null.
const HistoryEntry* newest_undoable(const std::vector<HistoryEntry>& all) {
    // Relies on ascending numbers, as entries_in_folder sorts them. The pointer goes into the
    // caller's vector and is dead once that vector grows or is erased from.
    for (auto it = all.rbegin(); it != all.rend(); ++it)
        if (!it->set_aside()) return &*it;
    return nullptr;
}

std::string facts_text(const RunFacts& facts) {
    std::string out = host::cat(kFactsHeader, "\r\n");
    for (const std::string* field :
         {&facts.when, &facts.action, &facts.texts, &facts.folder, &facts.mode}) {
        host::utf8::append_stored_line(out, *field);
        out.append("\r\n");
    }
    return out;
}

// The header and all five fields must be there, though a field may be an empty line; lines after
// the mode are ignored.
std::optional<RunFacts> parse_facts(const std::string& text) {
    host::TextReader reader(text);
    std::string header;
    if (reader.read_line(header) != host::err::ok || header != kFactsHeader) return std::nullopt;
    RunFacts facts;
    for (std::string* field : {&facts.when, &facts.action, &facts.texts, &facts.folder})
        if (reader.read_line(*field) != host::err::ok) return std::nullopt;
    if (reader.read_line(facts.mode) != host::err::ok) return std::nullopt;
    return facts;
}

History::History(host::FileSystem& fs, std::string program_folder, HistoryLimits limits)
    : fs_(fs), program_folder_(std::move(program_folder)), limits_(limits) {}

// No separator is put between the two names, so program_folder_ has to end in one already. The
// result ends in one too, and file names are appended to it directly.
std::string History::folder() const {
    return host::cat(program_folder_, program_files::history_folder,
                     std::string(1, host::kSeparator));
}

std::string History::undo_log_path() const {
    return host::cat(program_folder_, program_files::undo_journal);
}

std::string History::path_of(uint32_t number, std::string_view tail) const {
    return host::cat(folder(), number_text(number), tail);
}

std::string History::facts_path(uint32_t number) const {
    return host::cat(folder(), number_text(number), ".txt");
}

std::vector<HistoryEntry> History::entries() const {
    std::vector<HistoryEntry> all = runs_in_folder();
    // undo.log is the newest run's journal; when that run's facts are missing, or the newest
    // run already has its journal here, it stands for a run of its own.
    if (undo_log_present()) {
        const HistoryEntry* top = newest_undoable(all);
        if (top == nullptr || !top->journal_name.empty()) {
            HistoryEntry current;
            current.number = all.empty() ? 1 : all.back().number + 1;
            all.push_back(current);
        }
    }
    return all;
}

// Returns all.size() when no run qualifies. Whether undo.log exists is not looked at here; callers
// check that themselves.
std::size_t History::owner_of_undo_log(const std::vector<HistoryEntry>& all) {
    const HistoryEntry* top = newest_undoable(all);
    return top != nullptr && top->journal_name.empty() ? static_cast<std::size_t>(top - all.data())
                                                       : all.size();
}

std::vector<HistoryEntry> History::runs_in_folder() const {
    host::Result<std::vector<HistoryEntry>> listed = entries_in_folder();
    if (!listed.ok()) return {};
    return std::move(listed.value());
}

host::Result<std::vector<HistoryEntry>> History::entries_in_folder() const {
    const host::Result<std::vector<host::DirEntry>> listed = fs_.list(folder());
    if (!listed.ok()) return {listed.error};
    std::vector<HistoryEntry> all;
    for (const host::DirEntry& d : listed.value()) {
        if (d.is_folder || d.name.size() < kDigits + 4) continue;
        std::string_view rest = d.name;
        uint32_t number = 0;
        if (!take_number(rest, number) || number == 0) continue;
        HistoryEntry parsed;
        parsed.number = number;
        if (rest == ".txt") {
            parsed.has_facts = true;
        } else if (rest == "_unlesbar.log") {
            parsed.set_aside_name = d.name;
        } else if (JournalCount c; parse_counts(rest, ".log", c)) {
            parsed.records = c.records;
            parsed.bytes = c.bytes;
            parsed.journal_name = d.name;
        } else {
            continue;
        }
        auto it = std::find_if(all.begin(), all.end(),
                               [&](const HistoryEntry& e) { return e.number == number; });
        if (it == all.end()) {
            all.push_back(parsed);
        } else if (parsed.has_facts) {
            it->has_facts = true;
        } else if (parsed.set_aside()) {
            it->set_aside_name = parsed.set_aside_name;
        } else if (it->journal_name.empty()) {
            it->journal_name = parsed.journal_name;
            it->records = parsed.records;
            it->bytes = parsed.bytes;
        }
    }
    std::sort(all.begin(), all.end(),
              [](const HistoryEntry& a, const HistoryEntry& b) { return a.number < b.number; });
    return {host::err::ok, std::move(all)};
}

bool History::undo_log_absent() const {
    const host::Result<std::string> found = fs_.find(undo_log_path(), /*include_hidden=*/true);
    if (found.ok()) return host::utf8::to_upper(found.value()) != program_files::undo_journal_upper;
    return found.error == host::err::file_not_found || found.error == host::err::path_not_found;
}

bool History::undo_log_present() const {
    const host::Result<std::string> found = fs_.find(undo_log_path(), /*include_hidden=*/true);
    return found.ok() && host::utf8::to_upper(found.value()) == program_files::undo_journal_upper;
}

// A journal in the folder goes before a set-aside one, and undo.log is given only to its owner.
// The owner is matched by number because entry may be a copy from outside the list. An empty
// string means the run has no journal.
std::string History::journal_path(const HistoryEntry& entry,
                                  const std::vector<HistoryEntry>& all) const {
    if (!entry.journal_name.empty()) return folder() + entry.journal_name;
    if (entry.set_aside()) return folder() + entry.set_aside_name;
    const std::size_t owner = owner_of_undo_log(all);
    if (owner < all.size() && all[owner].number == entry.number && undo_log_present())
        return undo_log_path();
    return {};
}

host::Result<RunFacts> History::read_facts(const HistoryEntry& entry) const {
    if (!entry.has_facts) return {host::err::file_not_found};
    const host::Result<std::string> text = fs_.read_text(facts_path(entry.number));
    if (!text.ok()) return {text.error};
    std::optional<RunFacts> facts = parse_facts(text.value());
    if (!facts) return {host::err::past_end_of_file};
    return {host::err::ok, std::move(*facts)};
}

MovedIn History::move_in(const RunFacts& new_run) {
    MovedIn moved;
    std::string& found = moved.found;
    std::string folder_path = folder();
    folder_path.pop_back();
    // One there already is no failure; one that cannot be made fails the reading below.
    (void)fs_.make_folder(folder_path);
    host::Result<std::string> looked_up = fs_.find(undo_log_path(), /*include_hidden=*/true);
    host::Error e = looked_up.error;
    if (looked_up.ok()) found = std::move(looked_up).value();
    if (e == host::err::file_not_found || e == host::err::path_not_found) {
        e = host::err::ok;
        found.clear();
    }
    // Without a reading of the folder, no number is known to be free: the journal stays.
    host::Result<std::vector<HistoryEntry>> listed = entries_in_folder();
    const host::Error listing = listed.error;
    std::vector<HistoryEntry> all;
    if (listed.ok()) all = std::move(listed.value());
    const bool moving = e == host::err::ok && found == program_files::undo_journal;
    if (moving) e = listing;
    if (moving && e == host::err::ok) {
        // The journal belongs to the newest run, unless that one has its journal here already;
        // its size goes into its name, for the limits.
        const std::size_t at = owner_of_undo_log(all);
        if (at == all.size()) {
            HistoryEntry current;
            current.number = all.empty() ? 1 : all.back().number + 1;
            all.push_back(current);
        }
        HistoryEntry& owner = all[at];
        if (const std::optional<JournalCount> count = kept_count(owner)) {
            // Kept when its run ended: the journal is not read.
            owner.records = count->records;
            owner.bytes = count->bytes;
        } else if (const host::Result<std::string> read = fs_.read_text(undo_log_path());
                   read.ok()) {
            // A run that never ended (killed) kept no count: its journal tells.
            owner.records = read_journal(read.value(), /*keep_records=*/false).readable;
            owner.bytes = read.value().size();
        }
        const std::string name =
            host::cat(number_text(owner.number), "_", std::to_string(owner.records), "_",
                      std::to_string(owner.bytes), ".log");
        e = fs_.move(undo_log_path(), folder() + name);
        if (e == host::err::ok) {
            owner.journal_name = name;
            // The journal's new place reaches the disk before the run's first record: a power
            // cut never leaves the old journal lost between both folders. A failed sync is
            // told; the move stands.
            for (const std::string& synced : {folder(), program_folder_})
                if (const host::Error s = fs_.sync_folder(synced); s != host::err::ok)
                    moved.failures.push_back({s, JournalFailure::sync_history});
        }
    }
    if (e != host::err::ok) {
        moved.failures.push_back({e, JournalFailure::delete_journal});
        return moved;
    }

    if (listing != host::err::ok) return moved;  // nothing to move, and no history to keep

    // Runs that left nothing to take back are forgotten; their numbers are not used again.
    // One whose files cannot go is listed again by the next run, which tries once more.
    const uint32_t next = all.empty() ? 1 : all.back().number + 1;
    std::erase_if(all, [&](const HistoryEntry& entry) {
        if (!entry.journal_name.empty() || entry.set_aside()) return false;
        (void)forget(entry);
        return true;
    });

    // The new run's facts appear whole or not at all.
    HistoryEntry run;
    run.number = next;
    const std::string temporary = host::cat(folder(), number_text(run.number), ".tmp");
    if (fs_.write_text(temporary, facts_text(new_run)) == host::err::ok &&
        fs_.move(temporary, facts_path(run.number)) == host::err::ok)
        run.has_facts = true;
    else
        (void)fs_.remove(temporary);  // best effort: the next prune removes what stays
    all.push_back(run);
    prune(all);
    return moved;
}

void History::prune(std::vector<HistoryEntry>& all) {
    // The newest run with a journal, and every run after it, always stay.
    std::size_t keep_from = all.size();
    for (std::size_t i = all.size(); i-- > 0;)
        if (!all[i].journal_name.empty()) {
            keep_from = i;
            break;
        }
    std::size_t runs = all.size();
    uint64_t bytes = 0;
    for (const HistoryEntry& e : all) bytes += e.bytes;
    std::size_t i = 0;
    for (; i < keep_from && (runs > limits_.runs || bytes > limits_.bytes); ++i) {
        // What cannot go stays in the folder, where the next prune finds it again.
        (void)forget(all[i]);
        --runs;
        bytes -= all[i].bytes;
    }
    all.erase(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(i));

    // Facts a kill left half written.
    const host::Result<std::vector<host::DirEntry>> listing = fs_.list(folder());
    if (!listing.ok()) return;
    for (const host::DirEntry& d : listing.value())
        if (!d.is_folder && ends_with(d.name, ".tmp"))
            (void)fs_.remove(folder() + d.name);  // best effort: no run reads them
}

host::Error History::forget(const HistoryEntry& entry) {
    // The journal first: facts without it are a run with nothing to take back. A file that
    // cannot go stops the rest, so that nothing goes before what it stands beside.
    const auto gone = [this](const std::string& path) {
        const host::Error e = fs_.remove(path);
        return e == host::err::file_not_found ? host::err::ok : e;
    };
    host::Error e = host::err::ok;
    if (!entry.journal_name.empty()) e = gone(folder() + entry.journal_name);
    if (e == host::err::ok && entry.set_aside()) e = gone(folder() + entry.set_aside_name);
    if (e == host::err::ok && entry.has_facts) e = gone(facts_path(entry.number));
    return e;
}

void History::bring_back_newest() {
    // Only where the newest run's journal lies in the folder is undo.log looked for.
    const std::vector<HistoryEntry> all = runs_in_folder();
    const HistoryEntry* top = newest_undoable(all);
    if (top == nullptr || top->journal_name.empty() || undo_log_present()) return;
    // Its count goes with it, kept before it moves.
    if (set_count(*top, JournalCount{top->records, top->bytes}) != host::err::ok) return;
    // Not moved, or the move lost in a power cut, it is still the newest journal in the
    // history, and the next restore brings it back. So no sync either.
    (void)fs_.move(folder() + top->journal_name, undo_log_path());
}

void History::settle() {
    if (undo_log_present()) return;
    const std::vector<HistoryEntry> all = entries();
    for (auto it = all.rbegin(); it != all.rend(); ++it) {
        if (it->set_aside()) continue;
        if (it->journal_name.empty()) {
            // Its facts go before the journal of the run before comes back: while they stand,
            // undo.log is taken for this run's journal and measured against its count, and the
            // run before could no longer be taken back. Failing, the next restore tries again.
            if (forget(*it) != host::err::ok) return;
            continue;
        }
        if (set_count(*it, JournalCount{it->records, it->bytes}) != host::err::ok) return;
        // Not moved (or lost in a power cut), it stays the newest journal in the history: the
        // next restore brings it back (bring_back_newest).
        (void)fs_.move(folder() + it->journal_name, undo_log_path());
        return;
    }
}

void History::set_aside_newest() {
    // Uses entries, so that an undo.log standing for a run of its own also has an owner and a free
    // number to be set aside under.
    const std::vector<HistoryEntry> all = entries();
    const std::size_t owner = owner_of_undo_log(all);
    if (owner == all.size() || !undo_log_present()) return;
    // Only after this move is the place free for settle to bring back the next older journal; the
    // set-aside run keeps its facts.
    if (fs_.move(undo_log_path(), host::cat(folder(), number_text(all[owner].number),
                                            "_unlesbar.log")) == host::err::ok)
        settle();
}

bool History::holds_run() const {
    // An undo.log without a whole record has nothing to take back.
    // Any bytes are shown, whole records or damage the user is told of; so is an empty journal
    // whose count says it held records.
    if (undo_log_present()) {
        const host::Result<std::string> bytes = fs_.read_text(undo_log_path());
        if (!bytes.ok() || !bytes.value().empty()) return true;
        const std::vector<HistoryEntry> all = runs_in_folder();
        const std::size_t owner = owner_of_undo_log(all);
        if (owner < all.size()) {
            const std::optional<JournalCount> count = kept_count(all[owner]);
            if (count && count->records > 0) return true;
        }
    }
    const std::vector<HistoryEntry> all = entries();
    return std::any_of(all.begin(), all.end(),
                       [](const HistoryEntry& e) { return !e.journal_name.empty(); });
}

}  // namespace ravelin::journal

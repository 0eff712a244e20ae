#include "journal/logbook.hpp"

#include <algorithm>
#include <array>
#include <cstdio>
#include <utility>

#include "host/text/stored_line.hpp"
#include "host/text/text.hpp"

namespace ravelin::journal {

using namespace std::string_view_literals;

namespace {

// Nothing in the program reads a logbook back; a TAB between the fields keeps the columns
// apart for the eye and for any spreadsheet the user opens it with.
constexpr std::string_view kSeparator = "\t";
constexpr std::string_view kLineEnd = "\r\n";

constexpr std::string_view kHeading =
    "[Auflistung der veränderten Dateien mit den Originaldateinamen]"sv;

// The eight logbooks that every entry makes sure of; "länge8.log" gets no entries, so only
// the start-up creates it.
constexpr std::array<std::string_view, 8> kChecked = {
    logbuch::leerzeichen, logbuch::davor,  logbuch::angehängt,        logbuch::löschen,
    logbuch::vornhinten,  logbuch::normal, logbuch::unterverzeichnis, logbuch::zahldavor,
};

// The order in which "alle" deletes them.
constexpr std::array<std::string_view, 10> kRemoveAllOrder = {
    logbuch::angehängt,  logbuch::davor,    logbuch::leerzeichen,      logbuch::löschen,
    logbuch::vornhinten, logbuch::normal,   logbuch::unterverzeichnis, logbuch::zahldavor,
    logbuch::länge8,     logbuch::ersetzen,
};

// Whether a logbook is one of those every entry makes sure of.
bool checked(std::string_view logbuch) {
    for (const std::string_view name : kChecked)
        if (name == logbuch) return true;
    return false;
}

// One line of a logbook: the four fields, then CR LF.
std::string line(std::string_view a, std::string_view b, std::string_view c, std::string_view d) {
    std::string out =
        host::utf8::encode_stored_line(host::cat(a, kSeparator, b, kSeparator, c, kSeparator, d));
    out.append(kLineEnd);
    return out;
}

}  // namespace

Logbooks::Logbooks(host::FileSystem& fs, std::string program_folder, host::Clock& clock)
    : fs_(fs), program_folder_(std::move(program_folder)), clock_(clock) {}

void Logbooks::begin_run(const std::string& program_folder) {
    if (program_folder != program_folder_) {
        // What was found in the folder before tells nothing of this one.
        program_folder_ = program_folder;
        all_found_.reset();
    }
    in_run_ = true;
    synced_ = true;
    lines_in_run_ = 0;
    open_.reset();
}

JournalErrors Logbooks::end_run() {
    JournalErrors failures = flush_entries();
    // One sync per run brings the run's lines to the disk. A failed one is not told: the
    // lines were written, and a logbook is a list for the eye, which nothing reads back.
    if (open_ && synced_ == false) (void)open_->sync();
    in_run_ = false;
    open_.reset();
    return failures;
}

JournalErrors Logbooks::flush_entries() {
    JournalErrors failures;
    if (pending_.empty()) return failures;
    std::string bytes = std::exchange(pending_, {});
    std::vector<std::size_t> ends = std::exchange(pending_ends_, {});
    if (!make_sure_of(pending_name_, failures)) return failures;
    // Several lines go in one write, untold when it fails: then each goes on its own (as a
    // single line does at once), each failure told.
    if (ends.size() > 1 && write_lines(pending_name_, bytes).ok()) return failures;
    for (std::size_t i = 0, from = 0; i < ends.size(); from = ends[i++])
        if (JournalError e =
                write_lines(pending_name_, std::string_view(bytes).substr(from, ends[i] - from));
            !e.ok())
            failures.push_back(std::move(e));
    return failures;
}

JournalError Logbooks::create(const std::string& logbuch) {
    const std::string header =
        host::cat(host::utf8::encode_stored_line(kHeading), kLineEnd,
                  line("[Datum]", "[Zeit]", "[Pfad und Originalname]", "[geändert in ........]"sv));
    const host::Error e = fs_.append_text(program_folder_ + logbuch, header).error;
    if (e == host::err::ok) return {};
    return {e, JournalFailure::create_logbook, logbuch};
}

// Whether the stamp of the program's folder shows that the logbooks found there last time
// are all still there: nothing was added, removed or renamed in it since.
bool Logbooks::unchanged_since_check() {
    if (!all_found_) return false;
    const host::Result<host::FolderStamp> now = fs_.folder_stamp(program_folder_);
    return now.ok() && now.value().same_as(*all_found_);
}

void Logbooks::remember_check() {
    all_found_.reset();
    const host::Result<host::FolderStamp> now = fs_.folder_stamp(program_folder_);
    if (now.ok() && now.value().settled) all_found_ = now.value();
}

JournalError Logbooks::log_neu(const std::string& logbuch) {
    return create(logbuch);
}

bool Logbooks::make_sure_of(const std::string& logbuch, JournalErrors& failures) {
    // The eight logbooks are made sure of before every write; a run writes one per batch of
    // files, so the folder's stamp spares the lookups while nothing in it has changed.
    if (!unchanged_since_check()) {
        // Something in the folder changed: the logbook kept open may be gone or replaced.
        open_.reset();
        bool all_there = true;
        // A logbook beyond the eight (that of "Suchen und Ersetzen") is made on its first entry.
        std::array<std::string_view, kChecked.size() + 1> names{};
        std::copy(kChecked.begin(), kChecked.end(), names.begin());
        const std::size_t count = checked(logbuch) ? kChecked.size() : kChecked.size() + 1;
        names[kChecked.size()] = logbuch;
        for (std::size_t i = 0; i < count; ++i) {
            const std::string_view name = names[i];
            const host::Error e =
                fs_.find(program_folder_ + std::string(name), /*include_hidden=*/false).error;
            if (e == host::err::ok) continue;
            if (e == host::err::file_not_found || e == host::err::path_not_found) {
                // A failure is told; the other logbooks are still made sure of.
                if (JournalError made = create(std::string(name)); !made.ok()) {
                    failures.push_back(std::move(made));
                    all_there = false;
                }
                continue;
            }
            // The folder cannot even be looked at: these entries are lost, the run goes on.
            all_found_.reset();
            failures.push_back({e, JournalFailure::write_logbook, logbuch});
            return false;
        }
        if (all_there)
            remember_check();
        else
            all_found_.reset();
    }
    return true;
}

JournalErrors Logbooks::append_entry(const std::string& logbuch, const std::string& alt,
                                     const std::string& neu) {
    // Date and time are written as text once per minute.
    const host::LocalDateTime now = clock_.now();
    const bool same_minute = stamp_valid_ && now.minute == stamp_.minute &&
                             now.hour == stamp_.hour && now.day == stamp_.day &&
                             now.month == stamp_.month && now.year == stamp_.year;
    if (!same_minute) {
        char text[48];
        std::snprintf(text, sizeof text, "%02d:%02d", now.hour, now.minute);
        zeit_ = text;
        std::snprintf(text, sizeof text, "%02d.%02d.%04d", now.day, now.month, now.year);
        datum_ = text;
        stamp_ = now;
        stamp_valid_ = true;
    }

    // Within a run the lines wait for the end of their batch (flush_entries), one write; the
    // first lines of a run go one by one, so that a run of a few files finds its logbook at
    // every line.
    JournalErrors failures;
    const bool waits = in_run_ && ++lines_in_run_ > kOneByOne;
    std::string& entry = waits ? pending_ : entry_;
    if (waits && !pending_.empty() && pending_name_ != logbuch) failures = flush_entries();
    if (!waits) entry_.clear();
    // The line is stored as one text: Windows-1252 where it has that form (plain ASCII, the
    // common line, is its own).
    const std::size_t at = entry.size();
    entry.append(datum_).append(kSeparator).append(zeit_).append(kSeparator);
    entry.append(alt).append(kSeparator).append(neu);
    if (!host::is_plain_ascii(std::string_view(entry).substr(at))) {
        line_.assign(entry, at);
        entry.resize(at);
        host::utf8::append_stored_line(entry, line_);
    }
    entry.append(kLineEnd);
    if (waits) {
        if (pending_name_ != logbuch) pending_name_ = logbuch;
        pending_ends_.push_back(pending_.size());
        return failures;
    }
    if (!make_sure_of(logbuch, failures)) return failures;
    if (JournalError e = write_lines(logbuch, entry_); !e.ok()) failures.push_back(std::move(e));
    return failures;
}

JournalError Logbooks::write_lines(const std::string& logbuch, std::string_view lines) {
    // Within a run the logbook stays open from one write to the next.
    if (open_ && open_name_ != logbuch) open_.reset();
    host::Error e = host::err::ok;
    bool created = false;
    if (!open_) {
        host::Opened opened = fs_.open_append(program_folder_ + logbuch);
        e = opened.error;
        open_ = std::move(opened.file);
        created = opened.created;
    }
    if (open_name_ != logbuch) open_name_ = logbuch;
    // A failed append has cut its bytes back itself: the logbook holds whole lines only, and
    // one made just for this entry goes again.
    if (e == host::err::ok) e = open_->append(lines).error;
    if (e != host::err::ok || !in_run_) open_.reset();
    if (e == host::err::ok) {
        synced_ = false;
        return {};
    }
    // Best effort: a logbook made for these lines alone goes again; left, it is an empty
    // logbook, which the next entry makes sure of as any other.
    if (created) (void)fs_.remove(program_folder_ + logbuch);
    return {e, JournalFailure::write_logbook, logbuch};
}

void Logbooks::remove(std::string_view logbuch) {
    const host::Result<std::string> looked_up =
        fs_.find(program_folder_ + std::string(logbuch), /*include_hidden=*/false);
    if (!looked_up.ok()) return;
    const std::string& found = looked_up.value();
    if (host::utf8::to_upper(found) != host::utf8::to_upper(logbuch)) return;
    // Names are case-sensitive here: the entry that was found is the one to delete.
    // A logbook that cannot be deleted (write-protected, in use) is left as it is and nothing
    // is shown: the user asked for no confirmation either, and the shut-down runs this too,
    // where a message would only hold up leaving the program.
    (void)fs_.remove(program_folder_ + found);
}

void Logbooks::remove_all() {
    for (const std::string_view name : kRemoveAllOrder) remove(name);
}

}  // namespace ravelin::journal

/*
 * Turns a plan's outcomes into the German words and shortened names that its rows show. fate_text
 * picks the sentence for one outcome, going from its fate to its reason and, for a rename the host
 * refused, to the error. PlanRows maps a shown row to a row of the plan and has RowNames shorten
 * the paths and ChainNote sum up a chain pass. PlanRows refers to the plan without copying it and
 * collects the rows not done once, when it is made, so the plan must outlive it and stay
 * unchanged.
 */
#include "engine/plan_texts.hpp"

#include <algorithm>
#include <string_view>
#include <utility>

#include "engine/replace_action.hpp"
#include "host/path_shape.hpp"
#include "host/text/text.hpp"

namespace ravelin::engine {

using namespace std::string_view_literals;

namespace {

// The replace action's own words come first, and the switch is reached only when it has none for
// this reason. The cases that break, and a replace_refused without a text, end at the bare "geht
// nicht", so the result is never empty.
std::string_view reason_text(NotDoneReason reason) {
    if (const std::string_view t = replace_reason_text(reason); !t.empty()) return t;
    switch (reason) {
        case NotDoneReason::none:
        case NotDoneReason::replace_refused:  // told above
            break;
        case NotDoneReason::rule_refused:
            return "geht nicht: die Regel ergibt keinen Namen"sv;
        case NotDoneReason::name_taken:
            return "geht nicht: Name schon vergeben (auch anders geschrieben)"sv;
        case NotDoneReason::would_hide:
            return "geht nicht: würde versteckt (Punkt am Anfang)"sv;
        case NotDoneReason::own_file:
            return "geht nicht: eine Datei des Programms"sv;
        case NotDoneReason::not_renamable:
            return "geht nicht: Zeichen, die das Rückgängig nicht fasst"sv;
        case NotDoneReason::too_long:
            return "geht nicht: neuer Name zu lang"sv;
        case NotDoneReason::folder_part_differs:
            return "geht nicht: läge in einem anderen Ordner"sv;
        case NotDoneReason::host_error:
            break;  // in the words of its error: see host_error_text
        case NotDoneReason::journal_not_written:
            return "geht nicht: Rückgängig-Liste nicht schreibbar"sv;
        case NotDoneReason::program_ending:
            return "geht nicht: Programm wird beendet"sv;
        case NotDoneReason::folder_replaced:
            return "geht nicht: Ordner inzwischen ersetzt"sv;
        case NotDoneReason::outside_chain:
            return "nicht bearbeitet: Ordner außerhalb der Ordnerkette"sv;
        case NotDoneReason::folder_read_only:
            return "geht nicht: Ordner schreibgeschützt"sv;
        case NotDoneReason::file_locked:
            return "geht nicht: Datei gesperrt"sv;
    }
    return "geht nicht"sv;
}

// A rename the host refused, in the words of its error's number (the number itself is for the
// journal's and the program's messages).
std::string host_error_text(host::Error e) {
    // The number is compared, not the error itself, so errors that share a number share their
    // words. Only an error not listed here shows its number.
    switch (host::number(e)) {
        case host::number(host::err::invalid_argument):
            return std::string("geht nicht: ungültiger Name"sv);
        case host::number(host::err::overflow):
            return std::string("geht nicht: Überlauf"sv);
        case host::number(host::err::subscript_out_of_range):
            return std::string("geht nicht: Index außerhalb des Bereichs"sv);
        case host::number(host::err::type_mismatch):
            return std::string("geht nicht: Typen unverträglich"sv);
        case host::number(host::err::file_not_found):
            return std::string("geht nicht: Datei nicht gefunden"sv);
        case host::number(host::err::io_error):
            return std::string("geht nicht: Fehler beim Lesen oder Schreiben"sv);
        case host::number(host::err::disk_full):
            return std::string("geht nicht: Datenträger voll"sv);
        case host::number(host::err::past_end_of_file):
            return std::string("geht nicht: über das Dateiende hinaus gelesen"sv);
        case host::number(host::err::device_unavailable):
            return std::string("geht nicht: Gerät nicht verfügbar"sv);
        case host::number(host::err::permission_denied):
            return std::string("geht nicht: keine Berechtigung"sv);
        case host::number(host::err::disk_not_ready):
            return std::string("geht nicht: Datenträger nicht bereit"sv);
        case host::number(host::err::rename_across_disks):
            return std::string("geht nicht: anderer Datenträger"sv);
        case host::number(host::err::path_access_error):
            return std::string("geht nicht: kein Zugriff auf Pfad oder Datei"sv);
        case host::number(host::err::path_not_found):
            return std::string("geht nicht: Ordner nicht gefunden"sv);
        default:
            return host::cat("geht nicht: unbekannter Fehler (Nummer "sv,
                             std::to_string(host::number(e)), ")");
    }
}

}  // namespace

// The error is read only when the reason is host_error; with another reason it has no effect on
// the words.
std::string fate_text(const OutcomeView& o) {
    switch (o.fate) {
        case FileFate::renamed:
            return std::string(o.is_folder ? "Ordner wird umbenannt"sv : "wird umbenannt"sv);
        case FileFate::unchanged:
            return std::string("bleibt, wie er ist"sv);
        case FileFate::not_done:
            break;
    }
    // A rename the host refused says why in words: the reason its error's cause gives (a name
    // that is there is a name taken), else the words of its number.
    const NotDoneReason reason =
        o.reason == NotDoneReason::host_error ? reason_of(o.error) : o.reason;
    // A folder of the tree immutable or append-only is a folder locked.
    if (reason == NotDoneReason::file_locked && o.is_folder)
        return std::string("geht nicht: Ordner gesperrt"sv);
    // If reason_of found nothing more exact, the reason is still host_error and the error's number
    // chooses the words.
    if (reason != NotDoneReason::host_error) return std::string(reason_text(reason));
    return host_error_text(o.error);
}

// The path and new name can stay empty because fate_text reads neither of them.
std::string refusal_text(host::Error error, bool is_folder) {
    return fate_text({"", "", is_folder, FileFate::not_done, NotDoneReason::host_error, error});
}

// The numbers are the plan's own totals, so showing only the rows not done does not change them.
std::string counts_text(const Plan& plan) {
    return host::cat(std::to_string(plan.renamed), " werden umbenannt, ",
                     std::to_string(plan.unchanged), " bleiben, ", std::to_string(plan.not_done),
                     " gehen nicht");
}

namespace {

// The folder part of a path, with its separator ("" for a path without one).
std::string_view folder_part(std::string_view path) {
    const std::size_t slash = path.rfind(host::kSeparator);
    // The separator stays with the folder part, so its size is also where the last name begins:
    // with / as separator, "a/b.txt" gives "a/", and the name starts at 2.
    return slash == std::string_view::npos ? std::string_view() : path.substr(0, slash + 1);
}

}  // namespace

// The separator at the end makes the prefix test in shown stop at a folder's border: "/a/b/" does
// not match "/a/bc/x". An empty start folder stays empty, which selects the last names.
RowNames::RowNames(std::string start_folder) : start_folder_(std::move(start_folder)) {
    if (!start_folder_.empty() && start_folder_.back() != host::kSeparator)
        start_folder_ += host::kSeparator;
}

std::string RowNames::shown(std::string_view path) const {
    // The path must be longer than the start folder, so the start folder itself gets its last name
    // instead of an empty text. With "/a/" as start folder, "/A/b/c.txt" is shown as "b/c.txt".
    if (!start_folder_.empty() && path.size() > start_folder_.size() &&
        host::utf8::equal_ignoring_case(path.substr(0, start_folder_.size()), start_folder_))
        return std::string(path.substr(start_folder_.size()));
    return std::string(host::last_name_of_folder(path));
}

std::string RowNames::old_name(const OutcomeView& o) const {
    if (start_folder_.empty()) return std::string(o.path.substr(folder_part(o.path).size()));
    return shown(o.path);
}

std::string RowNames::new_name(std::string_view n) const {
    // A last name as it is; a path (the tree's case actions change the folders too) as the old
    // one is shown.
    return n.find(host::kSeparator) == std::string_view::npos ? std::string(n) : shown(n);
}

// Entries must come in the run's order, because the first one outside the chain ends the
// collecting of folders.
void ChainNote::entry(const OutcomeView& o) {
    // The pass tells its files folder by folder, down the chain; the folders it left follow.
    if (o.fate == FileFate::not_done && o.reason == NotDoneReason::outside_chain) {
        ++left_;
        return;
    }
    if (left_ > 0) return;
    const std::string_view folder = folder_part(o.path);
    // Only the folder told just before is compared, which is enough while a folder's files come
    // together. any_before_ is needed because a first entry with an empty folder part would
    // otherwise equal the still empty last_folder_.
    if (any_before_ && folder == last_folder_) return;
    if (any_before_) folders_ += ", ";
    any_before_ = true;
    // Copied, since the entry's path may be gone after this call.
    last_folder_.assign(folder);
    // The start folder is named by its whole path; shown would leave only its last name.
    folders_ += host::utf8::equal_ignoring_case(folder, names_.start_folder())
                    ? std::string(folder)
                    : names_.shown(folder);
}

std::string ChainNote::text() const {
    // Without an entry left out there is no note, even if folders were collected. "keine" appears
    // when the very first entry was already outside the chain.
    if (left_ == 0) return {};
    return host::cat("Ordnerkette: ", any_before_ ? folders_ : std::string("keine"),
                     "; außerhalb der Kette, nicht bearbeitet: "sv, std::to_string(left_),
                     " Ordner mit Dateien"sv);
}

PlanRows::PlanRows(const Plan& plan, std::string start_folder)
    : plan_(plan), names_(std::move(start_folder)) {
    // The indexes are collected in ascending order, which chain_note relies on to find the first
    // entry left out.
    for (std::size_t i = 0; i < plan_.entries.size(); ++i)
        if (plan_.entries.fate(i) == FileFate::not_done)
            not_done_rows_.push_back(static_cast<uint32_t>(i));
}

std::string PlanRows::counts() const {
    std::string text = counts_text(plan_);
    const std::string note = chain_note();
    if (!note.empty()) text.append("\n").append(note);
    return text;
}

std::string PlanRows::chain_note() const {
    // Only a plan that leaves folders outside the chain has a note: most have none.
    std::size_t first_left = plan_.entries.size();
    // The reason can only be read through a whole FileOutcome, which copies its strings, so just
    // the rows not done are looked at.
    for (const uint32_t i : not_done_rows_)
        if (plan_.entries[i].reason == NotDoneReason::outside_chain) {
            first_left = i;
            break;
        }
    // The plan's size, which is no valid index, stands for nothing found.
    if (first_left == plan_.entries.size()) return {};
    ChainNote note(names_);
    // Before the first entry left, only the folders count: each told by its folder part alone.
    for (std::size_t i = 0; i < first_left; ++i) note.entry({plan_.entries.folder(i), ""});
    // From here on ChainNote only counts the entries outside the chain, so rows with another fate
    // can be skipped without changing the note.
    for (std::size_t i = first_left; i < plan_.entries.size(); ++i)
        if (plan_.entries.fate(i) == FileFate::not_done) note.entry(plan_.entries[i]);
    return note.text();
}

std::size_t PlanRows::rows() const {
    return only_not_done_ ? not_done_rows_.size() : plan_.entries.size();
}

FileOutcome PlanRows::outcome(std::size_t row) const {
    // The row must be below rows(), as index does not check it. If the plan's rows 2 and 5 are not
    // done, shown row 1 is row 5 under the filter and row 1 without it.
    return plan_.entries[index(row)];
}

std::string PlanRows::old_name(std::size_t row) const {
    const std::size_t i = index(row);
    // The plan stores folder and name apart, so the path is joined again; the local string keeps
    // it alive while old_name views it.
    const std::string path = host::cat(plan_.entries.folder(i), plan_.entries.name(i));
    return names_.old_name({path, ""});
}

std::string PlanRows::new_name(std::size_t row) const {
    return names_.new_name(plan_.entries.new_name(index(row)));
}

void PlanRows::set_only_not_done(bool only) {
    // Only the mapping changes, not the plan: a row number taken before the switch may mean
    // another entry afterwards, or lie beyond rows().
    only_not_done_ = only;
}

}  // namespace ravelin::engine

/*
 * Keeps, beside the list of files that were not done, the reason for each row and the path of a
 * name already taken. The notes hold a copy of the list they were made for, and a reason is given
 * only while that copy equals the list shown.
 */
#include "ui/not_done.hpp"

#include "host/text/text.hpp"
#include "ui/preview.hpp"

namespace ravelin::ui {

using namespace std::string_view_literals;

// Called after a run has appended its failures: from is the list's length before that and must not
// exceed its present length. Rows before it keep their notes if these still match.
void note_not_done(Frm2& f, const engine::RunReport& report, std::size_t from,
                   const std::string& folder) {
    NotDoneNotes& notes = f.listfehler_why;
    const std::vector<std::string>& items = f.listfehler.items;
    // Notes made for another state of the list say nothing of this one.
    if (notes.items.size() != from ||
        !std::equal(notes.items.begin(), notes.items.end(), items.begin(), items.begin() + from)) {
        notes = {};
        notes.items.assign(items.begin(), items.begin() + static_cast<std::ptrdiff_t>(from));
        notes.reasons.resize(from);
        notes.taken.resize(from);
    }
    // The three vectors stay equally long, so one row number serves them all; new rows start
    // empty.
    notes.items = items;
    notes.reasons.resize(items.size());
    notes.taken.resize(items.size());
    for (const engine::RunReport::NotDone& why : report.why_not) {
        // The report counts from its own first failure: with from = 2, index 1 is row 3.
        const std::size_t row = from + why.index;
        if (row >= items.size()) continue;
        const engine::FileOutcome outcome{
            items[row], why.new_name, false, engine::FileFate::not_done, why.reason, why.error};
        notes.reasons[row] = fate_text(outcome);
        const bool taken =
            why.reason == engine::NotDoneReason::name_taken || why.error == host::err::file_exists;
        if (!taken || why.new_name.empty()) continue;
        // A tree run lists full paths, a folder run last names in its folder.
        const std::string& entry = items[row];
        const std::size_t cut = entry.rfind(host::kSeparator);
        const std::string entry_folder =
            cut == std::string::npos ? folder : entry.substr(0, cut + 1);
        // The entry's folder part keeps its separator, so the folder passed in must end with one
        // too.
        notes.taken[row] = entry_folder + why.new_name;
    }
}

bool knows_reasons(const Frm2& f) {
    return f.listfehler_why.items == f.listfehler.items;
}

// Looks up the holder of a taken name at the time of the call; if no file has it any more, the
// plain reason is returned. Outdated notes or a row out of range give an empty text.
std::string not_done_reason(Frm2& f, std::size_t row) {
    const NotDoneNotes& notes = f.listfehler_why;
    if (!knows_reasons(f) || row >= notes.reasons.size()) return {};
    std::string text = notes.reasons[row];
    if (notes.taken[row].empty()) return text;
    // The file that has the name now, as its folder lists it.
    const host::Result<std::string> holder = f.fs.find(notes.taken[row], true);
    if (holder.ok()) text += host::cat(" – von „", holder.value(), "“");
    return text;
}

}  // namespace ravelin::ui

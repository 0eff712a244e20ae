// The batch mode's undo: the newest run taken back as "Rückgängig!" takes it back, after the
// same check of its journal.

#include <algorithm>
#include <string>
#include <vector>

#include "app/batch_output.hpp"
#include "app/batch_parts.hpp"
#include "engine/history_steps.hpp"
#include "host/path_shape.hpp"
#include "host/text/text.hpp"

namespace ravelin::app {

namespace {

using namespace std::string_view_literals;

struct Restored {
    bool done = false;  // the restore ran
    engine::RestoreReport report;
    journal::Records records;  // the records it worked through, first to last
};

// "Rückgängig!" without its window: the journal checked once more, the restore, the history
// settled; the same messages as the window's.
Restored restore_newest(BatchProgram& p, const engine::HistoryPlace& place) {
    Restored out;
    const engine::JournalDamage damage = engine::check_newest(place);
    if (damage.error != host::err::ok) {
        p.messages.meldung(engine::unread_journal_text(damage.error));
        return out;
    }
    // A damaged journal is taken back only as far as the user agrees: a batch answers OK.
    if (damage.damaged && p.view.message_box(engine::keep_readable_question(damage),
                                             engine::MsgButtons::yes_no, engine::MsgIcon::question,
                                             std::string("Rückgängig"sv)) != engine::MsgResult::yes)
        return out;
    engine::RunRequest request;
    request.journal_folder = p.g.programmpfad;
    request.settings = p.settings();
    engine::RunServices services = p.services();
    out.done = true;
    out.report = engine::restore(request, services, &out.records);
    if (out.report.program_ending || out.report.aborted) return out;
    (void)engine::history_after_restore(place);
    if (!out.report.not_restored.empty())
        (void)p.view.message_box(
            std::string(
                "Es konnten nicht alle Dateinamen in den Originalzustand gebracht werden!"sv),
            engine::MsgButtons::ok, engine::MsgIcon::critical, std::string("Hinweis"sv));
    return out;
}

}  // namespace

int take_back(BatchProgram& p, bool teilweise) {
    BatchStreams& s = p.s;
    const engine::HistoryPlace place{p.fs, p.g.programmpfad, p.messages};
    if (!place.history().holds_run()) {
        write_message(s.err, "ravelin: es gibt keinen Lauf, der sich zurücknehmen ließe.", s.null);
        return kExitNotAllDone;
    }
    // A damaged journal is taken back as far as it is readable only when asked for.
    const engine::JournalDamage damage = engine::check_newest(place);
    bool whole_run = true;
    if (damage.damaged) {
        s.err << "ravelin: " << damage.text << '\n';
        if (!teilweise) {
            s.err << "Nichts wurde zurückbenannt. Mit --rueckgaengig --teilweise werden die "
                     "lesbaren Umbenennungen zurückgenommen, und das Journal wird als "
                  << damage.aside << " aufbewahrt.\n";
            return kExitNotAllDone;
        }
        p.view.phase = Phase::run;
        std::string kept_as;
        if (!engine::keep_readable(place, kept_as)) return kExitNotAllDone;
        s.err << "Nur die lesbaren Umbenennungen werden zurückgenommen; das Journal bleibt als "
              << kept_as << " erhalten.\n";
        whole_run = damage.expected && *damage.expected == damage.readable;
    }
    p.view.phase = Phase::run;
    const Restored restored = restore_newest(p, place);
    // The records the restore worked through (of a damaged journal, the readable ones).
    const journal::Records& records = restored.records;
    p.view.end_progress();
    const std::vector<std::string>& left = restored.report.not_restored;
    // The tree mode records every file it walks through a rename, also one whose own name
    // stays (its path then differs at most in the capitals of its folders, which have records
    // of their own): such a record gives the file nothing back and is not printed as given back.
    const auto names_the_same = [](const journal::Record& rec) {
        return host::last_name(rec.neu) == host::last_name(rec.alt) &&
               host::utf8::equal_ignoring_case(rec.neu, rec.alt);
    };
    for (std::size_t k = records.size(); k-- > 0;) {
        const journal::Record rec = records[k];
        if (!names_the_same(rec) && std::find(left.begin(), left.end(), rec.alt) == left.end())
            write_record(s.out, rec.neu, rec.alt, s.null);
    }
    for (std::size_t i = 0; i < left.size(); ++i) {
        std::string why = "nicht zurückbenannt";
        if (i < restored.report.reasons.size()) why += ": " + restored.report.reasons[i];
        write_record(s.err, left[i], why, s.null);
    }
    s.out.flush();
    return left.empty() && p.view.run_messages == 0 && whole_run ? kExitDone : kExitNotAllDone;
}

}  // namespace ravelin::app

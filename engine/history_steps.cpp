/*
 * Ties the undo history to the course of a run and of a restore. Around a run, the previous
 * journal is moved into the history together with facts about the run, and the count of the new
 * journal is stored at the end. Before a restore, check_newest brings the newest journal back and
 * describes any damage, and keep_readable sets a damaged one aside; history_after_restore then
 * settles the history. Functions given a HistoryPlace build a new History from it when they need
 * one, so no History object is carried from one call to the next.
 */
#include "engine/history_steps.hpp"

#include <algorithm>
#include <cstdio>

#include "engine/actions.hpp"
#include "engine/menu_captions.hpp"
#include "host/text/text.hpp"

namespace ravelin::engine {

using namespace std::string_view_literals;

namespace {

// Drops every ampersand, wherever it stands: "Zeichen an&hängen" becomes "Zeichen anhängen".
// Erasing single bytes is harmless to the umlauts, since no byte of a multi-byte UTF-8 character
// equals an ASCII character.
std::string without_accelerator(std::string_view caption) {
    std::string text(caption);
    std::erase(text, '&');
    return text;
}

}  // namespace

journal::RunFacts run_facts(std::string_view aktion, std::string_view auswahl,
                            const ActionParams& params, const std::string& folder,
                            const host::LocalDateTime& t) {
    journal::RunFacts facts;
    // The usual result takes 19 characters and the terminator; with larger numbers snprintf cuts
    // the text off instead of writing past the buffer.
    char when[32];
    std::snprintf(when, sizeof when, "%02d.%02d.%04d %02d:%02d:%02d", t.day, t.month, t.year,
                  t.hour, t.minute, t.second);
    facts.when = when;
    const std::string_view item = caption::of_action(aktion);
    // An action without a caption, such as the four delete actions picked in the input dialog, is
    // recorded by its code.
    facts.action = !item.empty() ? without_accelerator(item) : std::string(aktion);
    // The action's dialog decides which parameters count, so texts belonging to other actions are
    // not recorded even when params holds some.
    switch (menu_info(aktion).dialog) {
        case InputDialog::front:
            facts.texts = params.zeichen_davor;
            break;
        case InputDialog::back:
            facts.texts = params.zeichen_dahinter;
            break;
        case InputDialog::front_and_back:
            // "a" and "b" give "a / b"; with nothing in front, "b" stands alone without the
            // separator.
            facts.texts = params.zeichen_davor.empty()
                              ? params.zeichen_dahinter
                              : host::cat(params.zeichen_davor, " / ", params.zeichen_dahinter);
            break;
        case InputDialog::delete_choice:
            facts.texts = params.zeichen_loesch;
            break;
        case InputDialog::replace:
            facts.texts = host::cat(params.ersetzen.suchen, " / ", params.ersetzen.durch);
            break;
        case InputDialog::none:
        case InputDialog::start_number:
            break;
    }
    facts.folder = folder;
    const std::string_view mode = caption::of_selection(auswahl);
    facts.mode = !mode.empty() ? without_accelerator(mode) : std::string(auswahl);
    return facts;
}

// The order matters: only after the move does the absence of undo.log tell whether the run starts
// from an empty journal. A failed move is shown but does not stop the run.
void history_move_in(const HistoryPlace& at, journal::UndoJournal& journal,
                     const journal::RunFacts& facts) {
    journal::History h = at.history();
    // A journal that could not be moved stays, and the run appends to it (below).
    show_failures(at.messages, h.move_in(facts).failures);
    // The run begins without a journal: the one it leaves holds its records alone. (A journal
    // that could not be looked for may be there: then the run's count would not be the
    // journal's.)
    const bool fresh = h.undo_log_absent();
    journal.count_from_empty(fresh);
    // A journal the history could not take in stays, and the run adds to it: the count kept
    // for it holds no more.
    // A count that cannot be forgotten makes the journal look cut or damaged to the restore,
    // which then asks before it takes anything back.
    if (!fresh) (void)journal::forget_undo_log_counts(at.fs, at.program_folder);
}

void history_run_ended(const HistoryPlace& at, journal::UndoJournal& journal) {
    // A journal that gives no count leaves nothing to store; check_newest can word its text
    // without one.
    if (const auto& count = journal.ended_count()) at.history().keep_count(*count);
}

// Callers must look at error before damaged: damaged is false both for a whole journal and for one
// that could not be read. The texts and the name for keeping it aside are filled in only for a
// damaged one.
JournalDamage check_newest(const HistoryPlace& at, bool keep_records) {
    journal::History h = at.history();
    h.bring_back_newest();
    journal::UndoLogCheck check = h.check_undo_log(keep_records);
    JournalDamage damage;
    damage.error = check.error;
    // Handed over before the early return, so that a whole journal delivers its records too.
    damage.records = std::move(check.reading.records);
    if (check.error != host::err::ok || check.whole()) return damage;
    damage.damaged = true;
    damage.readable = check.reading.readable;
    if (check.count) damage.expected = check.count->records;
    std::string run(std::string_view("Das Rückgängig-Journal des letzten Laufs"sv));
    // Number 0 means that no run number is known, and the general wording above stays. Otherwise
    // the run is named by number, with its time and action in brackets if its facts can be read;
    // facts that cannot be read merely leave the brackets out.
    if (check.number != 0) {
        run = host::cat("Das Rückgängig-Journal von Lauf "sv, std::to_string(check.number));
        journal::HistoryEntry entry;
        entry.number = check.number;
        entry.has_facts = true;
        if (const host::Result<journal::RunFacts> facts = h.read_facts(entry); facts.ok())
            run += host::cat(" (", facts.value().when, ", ", facts.value().action, ")");
        damage.aside = h.aside_name(check.number);
    } else {
        damage.aside = h.aside_name(0);
    }
    const std::string lesbar = std::to_string(damage.readable);
    // With a count of 10 records and 7 readable, the text names both numbers and the expected
    // bytes. Without a count it can only say that unreadable bytes follow the 7 readable records.
    damage.text =
        check.count
            ? host::cat(run, " ist beschädigt: es sollte "sv, std::to_string(check.count->records),
                        " Umbenennungen in "sv, std::to_string(check.count->bytes),
                        " Bytes enthalten, lesbar sind "sv, lesbar, ".")
            : host::cat(run, " ist beschädigt: nach "sv, lesbar,
                        " lesbaren Umbenennungen folgen Bytes, die keine sind."sv);
    return damage;
}

// With no readable record there is nothing to take back from this run, so the question offers only
// to set the journal aside and reach the runs before it.
std::string keep_readable_question(const JournalDamage& damage) {
    return damage.readable > 0
               ? host::cat(damage.text, "\r\rDie lesbaren "sv, std::to_string(damage.readable),
                           " Umbenennungen zurücknehmen? Das beschädigte Journal wird als "sv,
                           damage.aside, " aufbewahrt."sv)
               : host::cat(damage.text, "\r\rDas beschädigte Journal als "sv, damage.aside,
                           " beiseitelegen, damit die Läufe davor zurückgenommen werden können?"sv);
}

std::string unread_journal_text(host::Error error) {
    return host::cat("Fehler beim Wiederherstellen.\rFehlernummer: "sv,
                     std::to_string(host::number(error)));
}

bool keep_readable(const HistoryPlace& at, std::string& kept_as) {
    journal::History h = at.history();
    // Checked afresh because keep_aside needs the full check, which JournalDamage does not carry.
    // On failure kept_as is left untouched.
    const journal::UndoLogCheck check = h.check_undo_log();
    host::Result<std::string> kept = h.keep_aside(check);
    if (!kept.ok()) {
        at.messages.meldung(
            host::cat("Das beschädigte Journal ließ sich nicht beiseitelegen; nichts wurde "
                      "zurückbenannt.\rFehlernummer: "sv,
                      std::to_string(host::number(kept.error))));
        return false;
    }
    kept_as = std::move(kept.value());
    return true;
}

bool history_after_restore(const HistoryPlace& at) {
    journal::History h = at.history();
    // Settling comes first, so that the answer describes the history as it stands after the
    // restore.
    h.settle();
    return h.holds_run();
}

}  // namespace ravelin::engine

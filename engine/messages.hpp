#pragma once
// The messages a run shows with an OK button, no icon and the program's name in the title, and
// what the user is told when the undo journal, the history or a logbook could not do its part:
// the journals give their failures back, a run or a handler tells them here.

#include <string>

#include "engine/view.hpp"
#include "host/text/text.hpp"
#include "journal/journal_error.hpp"

namespace ravelin::engine {

class Messages {
  public:
    virtual ~Messages() = default;
    // Lines separated by CR.
    virtual void meldung(const std::string& text) = 0;
};

class ViewMessages final : public Messages {
  public:
    explicit ViewMessages(View& view) : view_(view) {}
    void meldung(const std::string& text) override {
        // The box has one button: its answer says nothing.
        (void)view_.message_box(text, MsgButtons::ok, MsgIcon::none, {});
    }

  private:
    View& view_;
};

// The text the user is told of a journal's failure (none for a success).
[[nodiscard]] inline std::string journal_message(const journal::JournalError& e) {
    using namespace std::string_view_literals;
    using journal::JournalFailure;
    const std::string number = std::to_string(host::number(e.error));
    switch (e.failed) {
        case JournalFailure::none:
            return {};
        case JournalFailure::write_record:
            return host::cat("Fehler im Modul 'undo_schreiben' -Fehler-Nr "sv, number);
        case JournalFailure::delete_journal:
            return host::cat("Fehler beim Löschen der UNDO.LOG -Datei.\rFehlernummer: "sv, number);
        case JournalFailure::sync_history:
            return host::cat(
                "Der Verlauf ist nicht sicher auf der Platte: die Datei wurde verschoben, doch "
                "das Schreiben auf die Platte schlug fehl.\rFehlernummer: "sv,
                number);
        case JournalFailure::create_logbook:
        case JournalFailure::write_logbook:
            break;
    }
    if (e.error == host::err::device_unavailable)
        return std::string("Kein Zugriff auf Datenträger möglich!"sv);
    if (e.failed == JournalFailure::create_logbook)
        return std::string("Fehler beim Erstellen des Logbuches"sv);
    return host::cat("Fehler bei der Erstellung des Logbuches "sv, e.logbuch);
}

// Tells the user of a journal's failure; a success shows nothing.
inline void show_failures(Messages& messages, const journal::JournalError& e) {
    if (!e.ok()) messages.meldung(journal_message(e));
}
// Tells each failure of one call, in order.
inline void show_failures(Messages& messages, const journal::JournalErrors& failures) {
    for (const journal::JournalError& e : failures) show_failures(messages, e);
}

}  // namespace ravelin::engine

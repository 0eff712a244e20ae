#include "journal/undo_journal.hpp"

#include <utility>

#include "engine/program_files.hpp"
#include "host/text.hpp"
#include "host/text_reader.hpp"

namespace ravelin::journal {

using namespace host::literals;

UndoJournal::UndoJournal(host::FileSystem& fs, const std::string& program_folder,
                         engine::Messages& messages)
    : fs_(fs), program_folder_(program_folder), messages_(messages) {}

std::string UndoJournal::path() const {
    return host::cat(program_folder_, program_files::undo_journal);
}

std::string UndoJournal::find(host::Error& error) const {
    std::string found;
    error = fs_.find(path(), /*include_hidden=*/true, found);
    if (error == host::err::file_not_found || error == host::err::path_not_found) {
        error = host::err::ok;
        return {};
    }
    return error == host::err::ok ? found : std::string();
}

void UndoJournal::begin_run() {
    last_start_ = kUnknown;
    written_ = false;
}

void UndoJournal::end_run() {
    last_start_ = kUnknown;
}

bool UndoJournal::undo_schreiben(const std::string& undoalt, const std::string& undoneu) {
    const std::string pfad = path();
    // Until the append tells where the journal ended, there is nothing to take back.
    last_start_ = kUnknown;
    host::Error e =
        fs_.append_text(pfad, host::cat(undoalt, "\r\n", undoneu, "\r\n"), &last_start_);
    // A journal the append has just created is marked hidden; one that was there already
    // kept its mark, since nothing between two appends of a run clears it.
    if (e == host::err::ok && last_start_ == -1) {
        host::Attributes hidden;
        hidden.hidden = true;
        e = fs_.set_attributes(pfad, hidden);
    }
    if (e != host::err::ok) {
        // A record written in part must not stay: it names no rename.
        take_back();
        messages_.meldung(
            host::cat("Fehler im Modul 'undo_schreiben' -Fehler-Nr "_cp, std::to_string(e)));
        return false;
    }
    written_ = true;
    return true;
}

void UndoJournal::take_back() {
    const int64_t ende = std::exchange(last_start_, kUnknown);
    if (ende == kUnknown) return;
    const std::string pfad = path();
    if (ende < 0)
        (void)fs_.remove(pfad);
    else
        (void)fs_.truncate(pfad, static_cast<uint64_t>(ende));
}

void UndoJournal::undo_lösch(std::string& found) {
    host::Error e = host::err::ok;
    found = find(e);
    if (e == host::err::ok && found == program_files::undo_journal) {
        const std::string pfad = path();
        e = fs_.set_attributes(pfad, {});
        if (e == host::err::ok) e = fs_.remove(pfad);
    }
    if (e != host::err::ok)
        messages_.meldung(host::cat("Fehler beim Löschen der UNDO.LOG -Datei.\rFehlernummer: "_cp,
                                    std::to_string(e)));
}

host::Error UndoJournal::read(const std::string& name, std::vector<Record>& records,
                              host::Error& read_error) {
    const std::string pfad = program_folder_ + name;
    std::string bytes;
    host::Error e = fs_.set_attributes(pfad, {});
    if (e == host::err::ok) e = fs_.read_text(pfad, bytes);
    if (e != host::err::ok) return e;
    host::TextReader reader(std::move(bytes));
    read_error = host::err::ok;
    while (!reader.at_end()) {
        Record r;
        r.start = reader.position();
        (void)reader.read_line(r.alt);
        read_error = reader.read_line(r.neu);
        if (read_error != host::err::ok) break;
        records.push_back(std::move(r));
    }
    return host::err::ok;
}

host::Error UndoJournal::remove(const std::string& name) {
    return fs_.remove(program_folder_ + name);
}

host::Error UndoJournal::cut_back(const std::string& name, uint64_t size) {
    return fs_.truncate(program_folder_ + name, size);
}

}  // namespace ravelin::journal

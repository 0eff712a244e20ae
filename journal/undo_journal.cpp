#include "journal/undo_journal.hpp"

#include <utility>

#include "host/text.hpp"
#include "host/text_reader.hpp"
#include "journal/program_files.hpp"

namespace ravelin::journal {

using namespace host::literals;

UndoJournal::UndoJournal(host::FileSystem& fs, const std::string& program_folder,
                         Messages& messages)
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
    file_.reset();
    last_start_ = kUnknown;
    written_ = false;
    kept_ = 0;
}

void UndoJournal::end_run() {
    // One flush per run, so that a power cut after the run loses no record.
    if (file_ && written_) (void)file_->sync();
    file_.reset();
    last_start_ = kUnknown;
}

bool UndoJournal::undo_schreiben(const std::string& undoalt, const std::string& undoneu) {
    // Until the append tells where the journal ended, there is nothing to take back.
    last_start_ = kUnknown;
    last_counted_ = false;
    bool created = false;
    host::Error e = host::err::ok;
    if (!file_) e = fs_.open_append(path(), file_, &created);
    if (e == host::err::ok) {
        // One buffer for every record of a run.
        record_.clear();
        record_.append(undoalt).append("\r\n").append(undoneu).append("\r\n");
        int64_t size_before = 0;
        e = file_->append(record_, &size_before);
        // A failed append has cut its bytes back itself; a journal made for it goes again.
        if (e == host::err::ok)
            last_start_ = created ? -1 : size_before;
        else if (created)
            last_start_ = -1;
    } else if (created) {
        last_start_ = -1;
    }
    // A journal this record has just created is marked hidden; one that was there already
    // kept its mark, since nothing between two appends of a run clears it.
    if (e == host::err::ok && created) {
        host::Attributes hidden;
        hidden.hidden = true;
        e = fs_.set_attributes(path(), hidden);
    }
    if (e != host::err::ok) {
        // A record written in part must not stay: it names no rename.
        take_back();
        messages_.meldung(
            host::cat("Fehler im Modul 'undo_schreiben' -Fehler-Nr "_cp, std::to_string(e)));
        return false;
    }
    written_ = true;
    ++kept_;
    last_counted_ = true;
    return true;
}

void UndoJournal::take_back() {
    const int64_t ende = std::exchange(last_start_, kUnknown);
    if (ende == kUnknown) return;
    // A record whose taking back failed stays counted: the journal may still hold it.
    const bool kept = std::exchange(last_counted_, false);
    if (ende >= 0) {
        if (file_ && file_->truncate(static_cast<uint64_t>(ende)) == host::err::ok && kept) --kept_;
        return;
    }
    // The journal was made for this record: it goes again, and the next record makes it anew.
    file_.reset();
    if (fs_.remove(path()) == host::err::ok && kept) --kept_;
}

bool UndoJournal::holds_record() {
    if (kept_ > 0) return true;
    host::Error e = host::err::ok;
    const std::string name = find(e);
    // A journal that cannot be looked at may hold records: the restore tells what it finds.
    if (e != host::err::ok) return true;
    if (name.empty()) return false;
    std::string bytes;
    if (fs_.read_text(program_folder_ + name, bytes) != host::err::ok) return true;
    host::TextReader reader(std::move(bytes));
    std::string line;
    return reader.read_line(line) == host::err::ok && reader.read_line(line) == host::err::ok;
}

void UndoJournal::undo_lösch(std::string& found) {
    file_.reset();
    kept_ = 0;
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
    file_.reset();
    kept_ = 0;
    return fs_.remove(program_folder_ + name);
}

host::Error UndoJournal::cut_back(const std::string& name, uint64_t size) {
    file_.reset();
    const std::string pfad = program_folder_ + name;
    host::Error e = fs_.truncate(pfad, size);
    // The journal has changed: it is brought to the disk like after a run.
    std::unique_ptr<host::OpenFile> file;
    if (e == host::err::ok) e = fs_.open_append(pfad, file);
    if (e == host::err::ok) e = file->sync();
    return e;
}

}  // namespace ravelin::journal

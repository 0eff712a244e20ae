#include "app/batch.hpp"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <deque>
#include <filesystem>
#include <functional>
#include <iostream>
#include <map>
#include <ostream>

#include "app/batch_output.hpp"
#include "app/command_line.hpp"
#include "app/program.hpp"
#include "app/settings.hpp"
#include "app/startkontrolle.hpp"
#include "engine/global.hpp"
#include "engine/plan.hpp"
#include "host/posix/posix_file_system.hpp"
#include "host/text/text.hpp"
#include "journal/program_files.hpp"
#include "ui/action_menu.hpp"
#include "ui/browser.hpp"
#include "ui/browser_events.hpp"
#include "ui/frm2.hpp"
#include "ui/frminput.hpp"
#include "ui/history.hpp"
#include "ui/preview.hpp"
#include "ui/selection_menu.hpp"
#include "ui/start.hpp"
#include "ui/undo.hpp"

namespace ravelin::app {

namespace {

using namespace host::literals;
namespace code = engine::aktion_code;
using Clock = std::chrono::steady_clock;

// What the batch's view does with a message box, by what the batch is doing.
enum class Phase : uint8_t {
    setup,   // reading the settings: only a failure is told
    choose,  // the action menu: its warning is for a user at the window, not for a batch
    run,     // the run or the restore: every message is told
};

// A view without a window: messages go to standard error and are answered with OK (every box
// a run or a restore shows has that one button), the input dialog is filled in by the batch,
// and "letting events through" shows how far the run is.
class BatchView final : public engine::View {
  public:
    explicit BatchView(BatchStreams streams) : s_(streams) {}
    ~BatchView() override { end_progress(); }

    engine::MsgResult message_box(const std::string& text, engine::MsgButtons, engine::MsgIcon icon,
                                  const std::string&) override {
        if (phase == Phase::choose) return engine::MsgResult::ok;
        if (phase == Phase::setup && icon == engine::MsgIcon::information)
            return engine::MsgResult::ok;  // "first start: defaults" says nothing to a batch
        if (phase == Phase::run) ++run_messages;
        // The journal's one message for a record it could not write.
        if (text.find("'undo_schreiben'") != std::string::npos) journal_failed = true;
        end_progress();
        std::string shown = host::to_utf8(text);
        for (std::size_t i = 0; i < shown.size(); ++i) {
            if (shown[i] != '\r') continue;
            if (i + 1 < shown.size() && shown[i + 1] == '\n')
                shown.erase(i, 1);
            else
                shown[i] = '\n';
        }
        write_message(s_.err, "ravelin: " + shown, s_.null);
        return engine::MsgResult::ok;
    }
    void show_modal(engine::Form form) override {
        if (form == engine::Form::frminput && on_dialog) on_dialog();
        if (form == engine::Form::ersetzen && on_replace) on_replace();
    }
    void show_popup_menu(engine::PopupMenu) override {}
    void process_events() override {
        if (!s_.progress || window == nullptr || !window->progress.visible) return;
        const Clock::time_point now = Clock::now();
        if (shown_ && now - last_ < std::chrono::milliseconds(500)) return;
        last_ = now;
        shown_ = true;
        s_.err << "\r\033[K" << host::to_utf8(window->progress.caption) << " Dateien" << std::flush;
    }
    engine::ScreenSize screen_size() override { return {19200, 14400}; }
    void set_busy_pointer(bool) override {}
    bool play_sound(const std::string&) override { return false; }
    void show_help(int) override {}
    void start_timer(int) override {}
    void quit() override {}

    void end_progress() {
        if (shown_) s_.err << "\r\033[K" << std::flush;
        shown_ = false;
    }

    Phase phase = Phase::setup;
    ui::Frm2* window = nullptr;
    std::function<void()> on_dialog;
    std::function<void()> on_replace;  // the dialog "Suchen und Ersetzen"
    bool journal_failed = false;
    int run_messages = 0;

  private:
    BatchStreams s_;
    bool shown_ = false;
    Clock::time_point last_{};
};

// A host folder as the program keeps it: Windows-1252, ending in '/'.
std::string program_path(const std::string& folder) {
    std::string clean = std::filesystem::path(folder).lexically_normal().string();
    if (!clean.ends_with('/')) clean += '/';
    return host::from_utf8_lossy(clean);
}

int wrong(std::ostream& err, const std::string& message) {
    err << "ravelin: " << message << "\nMehr dazu: ravelin --help\n";
    return kExitWrongUsage;
}

// Types a text into a box of the dialog key by key, through its key filter, as far as the box
// takes it. False when a key was refused or the box was full.
bool type(ui::Frm2& f, ui::Frminput& d, ui::TextBox& box, const std::string& text,
          int (*key_press)(ui::Frm2&, ui::Frminput&, int)) {
    bool all = true;
    for (const char c : text) {
        const int key = key_press(f, d, static_cast<unsigned char>(c));
        if (key == 0 || (box.max_length > 0 && box.text.size() >= std::size_t(box.max_length))) {
            all = false;
            continue;
        }
        box.text += static_cast<char>(key);
    }
    return all;
}

// The input dialog, as a user at the window would fill it in for the request.
bool fill_dialog(ui::Frm2& f, ui::Frminput& d, const BatchRequest& r) {
    const std::string_view c = r.aktion;
    if (c == code::löschalles) ui::optalles_Click(f, d);
    if (c == code::löscheinsvorne) ui::optdavor_Click(f, d);
    if (c == code::löscheinshinten) ui::optdahinter_Click(f, d);
    if (c == code::löschvornhinten) ui::optvornhinten_Click(f, d);
    bool ok = true;
    const std::string* oben = r.loeschen    ? &*r.loeschen
                              : r.startzahl ? &*r.startzahl
                              : r.davor     ? &*r.davor
                                            : nullptr;
    if (oben != nullptr) ok = type(f, d, d.txtoben, *oben, ui::txtoben_KeyPress) && ok;
    if (r.dahinter) ok = type(f, d, d.txtunten, *r.dahinter, ui::txtunten_KeyPress) && ok;
    ui::cmdraus_Click(f, d);
    return ok;
}

void choose_action(ui::Frm2& f, ui::Frminput& d, ui::ReplaceDialog& rd, const BatchRequest& r) {
    const std::string_view c = r.aktion;
    ui::mnu3_Click(f);
    if (c == code::ersetzen) return ui::mnuersetzen_Click(f, rd);
    if (c == code::grossbuchstaben) return ui::mnugross_Click(f);
    if (c == code::kleinbuchstaben) return ui::mnuklein_Click(f);
    if (c == code::leerzeichen) return ui::mnuleerzeich_Click(f);
    if (c == code::properfunktion) return ui::mnuproperfunktion_Click(f);
    if (c == code::vorsetzen) return ui::mnudavor_Click(f, d);
    if (c == code::anhängen) return ui::mnuanhängen_Click(f, d);
    if (c == code::vorhinter) return ui::mnuvorhinter_Click(f, d);
    if (c == code::zahlen_vorne) return ui::mnunummervorn_Click(f, d);
    if (c == code::länge8)
        return r.kuerzen == engine::ShortenSide::front ? ui::mnukappvorn_Click(f)
                                                       : ui::mnukapphinten_Click(f);
    ui::mnulösch_Click(f, d);  // the four delete codes: the dialog's option picks one
}

void choose_selection(ui::Frm2& f, const BatchRequest& r) {
    ui::mnu4_Click(f);
    if (!r.files.empty()) return;  // the files given, selected by hand
    if (r.unterordner) return ui::mnuunterverz_Click(f);
    if (!r.muster) return ui::mnuverzeichnis_Click(f);
    f.cmbendung.text = *r.muster;
    ui::mnuendung_Click(f);
}

int carry_out(ui::Frm2& f, BatchView& view, BatchStreams s, const std::string& start_folder) {
    engine::Plan outcome;
    engine::PlanSink sink(outcome);
    f.outcomes = &sink;
    ui::cmdstart_Click(f);
    f.outcomes = nullptr;
    view.end_progress();
    return print_outcomes(outcome, start_folder, s, view.journal_failed,
                          !f.listfehler.items.empty(), &f.fs);
}

int take_back(ui::Frm2& f, BatchView& view, BatchStreams s, bool teilweise) {
    if (!ui::history_holds_run(f)) {
        write_message(s.err, "ravelin: es gibt keinen Lauf, der sich zurücknehmen ließe.", s.null);
        return kExitNotAllDone;
    }
    // A damaged journal is taken back as far as it is readable only when asked for.
    const ui::JournalDamage damage = ui::history_check_newest(f, /*keep_records=*/true);
    bool whole_run = true;
    if (damage.damaged) {
        s.err << "ravelin: " << host::to_utf8(damage.text) << '\n';
        if (!teilweise) {
            s.err << "Nichts wurde zurückbenannt. Mit --rueckgaengig --teilweise werden die "
                     "lesbaren Umbenennungen zurückgenommen, und das Journal wird als "
                  << host::to_utf8(damage.aside) << " aufbewahrt.\n";
            return kExitNotAllDone;
        }
        view.phase = Phase::run;
        std::string kept_as;
        if (!ui::history_keep_readable(f, kept_as)) return kExitNotAllDone;
        s.err << "Nur die lesbaren Umbenennungen werden zurückgenommen; das Journal bleibt als "
              << host::to_utf8(kept_as) << " erhalten.\n";
        whole_run = damage.expected && *damage.expected == damage.readable;
    }
    // The records the restore takes back: the readable ones.
    const std::vector<journal::Record>& records = damage.records;
    view.phase = Phase::run;
    ui::mnuundo_Click(f);
    view.end_progress();
    const std::vector<std::string>& left = f.listfehler.items;
    for (auto rec = records.rbegin(); rec != records.rend(); ++rec)
        if (std::find(left.begin(), left.end(), rec->alt) == left.end())
            write_record(s.out, host::to_utf8(rec->neu), host::to_utf8(rec->alt), s.null);
    for (std::size_t i = 0; i < left.size(); ++i) {
        std::string why = "nicht zurückbenannt";
        if (i < f.restore_reasons.size()) why += ": " + host::to_utf8(f.restore_reasons[i]);
        write_record(s.err, host::to_utf8(left[i]), why, s.null);
    }
    s.out.flush();
    return left.empty() && view.run_messages == 0 && whole_run ? kExitDone : kExitNotAllDone;
}

// The folder given on the command line, as the program spells it; "" when it is none, with
// the reason in why.
std::string folder_of(ui::Frm2& f, const std::string& given, std::string& why) {
    why = "„" + given + "“ ist kein Ordner.";
    std::error_code ec;
    const std::filesystem::path absolute = std::filesystem::absolute(given, ec);
    if (ec) return {};
    const std::optional<std::string> cp = host::from_utf8(absolute.lexically_normal().string());
    if (!cp) {
        why = "„" + given +
              "“: der Pfad enthält Zeichen ohne Windows-1252-Form, die Ravelin "
              "nicht in seine Rückgängig-Liste schreiben kann.";
        return {};
    }
    host::Result<std::string> resolved = f.fs.resolve(*cp);
    if (!resolved.ok()) return {};
    std::string real = std::move(resolved).value();
    if (!real.ends_with(host::kSeparator)) real += host::kSeparator;
    if (!f.fs.list(real).ok()) return {};
    return real;
}

// The host's spelling of names the journal cannot hold, whose listed form shows '?' for what
// has no Windows-1252 form: looked up in their folder (read once) after the run, which leaves
// such names as they are. Two names listed alike are given in the folder's order.
class HostNames {
  public:
    explicit HostNames(host::FileSystem* fs) : fs_(fs) {}

    // The host's bytes of the last name of path (as listed); its UTF-8 form when none is found.
    std::string of(const std::string& path) {
        const std::size_t slash = path.rfind(host::kSeparator);
        const std::string folder = path.substr(0, slash + 1);
        const std::string name = path.substr(slash + 1);
        if (fs_ != nullptr && !folders_.contains(folder)) {
            auto& names = folders_[folder];
            host::Result<std::vector<host::DirEntry>> listed = fs_->list(folder);
            for (const host::DirEntry& e : listed.value())
                if (!e.renamable) names[e.name].push_back(e.host_name);
        }
        const auto in = folders_.find(folder);
        if (in != folders_.end()) {
            const auto found = in->second.find(name);
            if (found != in->second.end() && !found->second.empty()) {
                std::string host_name = std::move(found->second.front());
                found->second.pop_front();
                return host_name;
            }
        }
        return host::to_utf8(name);
    }

  private:
    host::FileSystem* fs_;
    // folder -> listed name -> the host names not yet given out
    std::map<std::string, std::map<std::string, std::deque<std::string>>> folders_;
};

}  // namespace

int print_outcomes(const engine::Plan& plan, const std::string& start_folder, BatchStreams s,
                   bool journal_failed, bool listed, host::FileSystem* host_names) {
    const ui::Preview p(plan, start_folder);
    HostNames spelled(host_names);
    // listed: the window's list of files not processed holds something.
    bool not_done = listed;
    for (std::size_t row = 0; row < p.rows(); ++row) {
        const engine::FileOutcome& o = p.outcome(row);
        if (o.fate == engine::FileFate::renamed)
            write_record(s.out, host::to_utf8(p.old_name(row)), host::to_utf8(p.new_name(row)),
                         s.null);
        if (o.fate != engine::FileFate::not_done) continue;
        not_done = true;
        journal_failed = journal_failed || o.reason == engine::NotDoneReason::journal_not_written;
        std::string name = host::to_utf8(p.old_name(row));
        if (o.reason == engine::NotDoneReason::not_renamable) {
            // Its listed name stands in for what has no Windows-1252 form: show the host's.
            name.resize(name.rfind(host::kSeparator) + 1);  // npos + 1: the whole name goes
            name += spelled.of(o.path);
        }
        write_record(s.err, name,
                     o.reason == engine::NotDoneReason::none ? "nicht bearbeitet"
                                                             : host::to_utf8(p.what(row)),
                     s.null);
    }
    // The tree mode's numbering and shortening say which folders they worked on.
    if (const std::string note = p.chain_note(); !note.empty())
        s.err << "ravelin: " << host::to_utf8(note) << '\n';
    // A run that reports no entries (one that lists only the names it left) still names them.
    if (plan.entries.empty())
        for (const std::string& name : plan.report.not_processed) {
            not_done = true;
            write_record(s.err, host::to_utf8(name), "nicht bearbeitet", s.null);
        }
    s.out.flush();
    if (journal_failed) return kExitJournal;
    return not_done ? kExitNotAllDone : kExitDone;
}

BatchGuard::BatchGuard(host::FileSystem& fs, std::string program_folder)
    : fs_(fs), path_(host::cat(program_folder, kMarkerName)) {}

BatchGuard::~BatchGuard() {
    // Only the copy that holds the marker removes it.
    if (!lock_.held()) return;
    (void)fs_.set_attributes(path_, {});
    (void)fs_.remove(path_);
    lock_.release();
}

bool BatchGuard::take(std::string& message) {
    message.clear();
    if (host::InstanceLock::held_elsewhere(host::to_utf8(path_))) {
        message = already_running_text();
        return false;
    }
    const MarkerResult held = hold_marker(fs_, path_, lock_);
    if (held.hold == MarkerHold::held) return true;
    if (held.hold == MarkerHold::held_elsewhere) {
        message = already_running_text();
        return false;
    }
    // Without a marker it holds, the batch could run beside another copy: it does not run.
    const std::size_t slash = path_.rfind(host::kSeparator);
    message = "ravelin:";
    for (const std::string& line : unguarded_lines(held.error, path_.substr(0, slash + 1)))
        message += " " + line;
    message += "\n";
    return false;
}

std::string already_running_text() {
    return "ravelin: Hoppla - Programm nur einmal starten!\n";
}

int run_batch(const BatchRequest& r, const host::ProgramFolders& folders, host::FileSystem& fs,
              host::Clock& clock, BatchStreams s) {
    if (r.null) {
        s.null = true;
        s.progress = false;  // standard error holds records
    }
    engine::Global g;
    g.programmpfad = program_path(folders.own);
    g.datenpfad = program_path(folders.data);
    g.programmname = "ravelin";
    g.auswahl = std::string(engine::auswahl_code::verzeichnis);
    // The window's journals are made with the program's folder.
    BatchView view(s);
    ui::Frm2 f(g, fs, view, clock);
    view.window = &f;

    std::string folder;
    for (const std::string& file : r.files)
        if (std::filesystem::path(file).parent_path().string() != r.folder)
            return wrong(s.err, "die DATEIEN liegen nicht alle in einem Ordner („" +
                                    r.files.front() + "“, „" + file + "“).");
    if (r.kind == BatchRequest::Kind::run) {
        std::string not_folder;
        folder = folder_of(f, r.folder, not_folder);
        if (folder.empty()) return wrong(s.err, not_folder);
    }
    // The preview changes nothing, so it runs beside a window or another batch: it takes no
    // lock and leaves the program's folder alone (its settings say nothing about a plan).
    BatchGuard guard(fs, g.programmpfad);
    if (!r.vorschau) {
        std::string why;
        if (!guard.take(why)) {
            write_message(s.err, why, s.null);
            return kExitRunning;
        }
        ini_lesen(f);
    }
    if (r.kind == BatchRequest::Kind::undo) return take_back(f, view, s, r.teilweise);

    view.phase = Phase::choose;
    if (ui::set_dir1_path(f, folder) != host::err::ok)
        return wrong(s.err, "„" + r.folder + "“ ist kein Ordner.");
    choose_selection(f, r);
    if (!r.files.empty()) {
        std::vector<std::string> names;
        for (const std::string& n : r.files)
            names.push_back(host::from_utf8_lossy(std::filesystem::path(n).filename().string()));
        const std::vector<std::string> missing = ui::select_files(f, names);
        if (!missing.empty())
            return wrong(s.err, "„" + host::to_utf8(missing.front()) +
                                    "“ steht nicht in der Liste seines Ordners.");
    }
    ui::Frminput d;
    bool typed = true;
    view.on_dialog = [&] { typed = fill_dialog(f, d, r); };
    // "ersetzen": the dialog shows the rule given and takes it, as a user would.
    ui::ReplaceDialog rd;
    rd.remember = !r.vorschau;  // a preview leaves the program's folder alone
    if (r.ersetzen) g.ersetzen_regel = *r.ersetzen;
    view.on_replace = [&] { ui::cmduebernehmen_Click(f, rd); };
    choose_action(f, d, rd, r);
    if (!typed || !f.cmdstart.enabled || g.aktion != r.aktion)
        return wrong(s.err, "die Angaben ergeben keine Aktion.");

    view.phase = Phase::run;
    const std::string start_folder = g.ordnerpfad;
    if (!r.vorschau) return carry_out(f, view, s, start_folder);
    const engine::Plan plan = ui::plan_of_start(f);
    view.end_progress();
    return print_outcomes(plan, start_folder, s, false, false, &f.fs);
}

int batch_main(const std::vector<std::string>& args) {
    BatchRequest request;
    std::string message;
    if (!parse_batch(args, request, message)) {
        std::cerr << message << "\nMehr dazu: ravelin --help\n";
        return kExitWrongUsage;
    }
    // Output cut short by the reader (`| head`) must not end the program before it has put
    // its marker away; the run is over by then anyway.
    std::signal(SIGPIPE, SIG_IGN);
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    host::PosixFileSystem fs;
    host::SystemClock clock;
    return run_batch(
        request, choose_program_folders(ec ? "." : exe.parent_path().string(), {}), fs, clock,
        {std::cout, std::cerr, !request.null && ::isatty(STDERR_FILENO) == 1, request.null});
}

}  // namespace ravelin::app

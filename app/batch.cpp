#include "app/batch.hpp"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <functional>
#include <iostream>
#include <ostream>

#include "app/command_line.hpp"
#include "app/program.hpp"
#include "app/settings.hpp"
#include "app/startkontrolle.hpp"
#include "engine/global.hpp"
#include "engine/plan.hpp"
#include "host/posix_file_system.hpp"
#include "host/text.hpp"
#include "journal/program_files.hpp"
#include "ui/action_menu.hpp"
#include "ui/browser.hpp"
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
        s_.err << "ravelin: " << shown << '\n';
        return engine::MsgResult::ok;
    }
    void show_modal(engine::Form form) override {
        if (form == engine::Form::frminput && on_dialog) on_dialog();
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

void choose_action(ui::Frm2& f, ui::Frminput& d, const BatchRequest& r) {
    const std::string_view c = r.aktion;
    ui::mnu3_Click(f);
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
                          !f.listfehler.items.empty());
}

int take_back(ui::Frm2& f, BatchView& view, BatchStreams s) {
    if (!ui::history_holds_run(f)) {
        s.err << "ravelin: es gibt keinen Lauf, der sich zurücknehmen ließe.\n";
        return kExitNotAllDone;
    }
    ui::history_before_restore(f);
    const std::vector<journal::Record> records =
        f.journal.read(std::string(program_files::undo_journal)).records;
    view.phase = Phase::run;
    ui::mnuundo_Click(f);
    view.end_progress();
    const std::vector<std::string>& left = f.listfehler.items;
    for (auto rec = records.rbegin(); rec != records.rend(); ++rec)
        if (std::find(left.begin(), left.end(), rec->alt) == left.end())
            s.out << host::to_utf8(rec->neu) << '\t' << host::to_utf8(rec->alt) << '\n';
    for (std::size_t i = 0; i < left.size(); ++i) {
        s.err << host::to_utf8(left[i]) << "\tnicht zurückbenannt";
        if (i < f.restore_reasons.size()) s.err << ": " << host::to_utf8(f.restore_reasons[i]);
        s.err << '\n';
    }
    s.out.flush();
    return left.empty() && view.run_messages == 0 ? kExitDone : kExitNotAllDone;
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
    auto [e, real] = f.fs.resolve(*cp);
    if (e != host::err::ok) return {};
    if (!real.ends_with(host::kSeparator)) real += host::kSeparator;
    if (!f.fs.list(real).ok()) return {};
    return real;
}

}  // namespace

int print_outcomes(const engine::Plan& plan, const std::string& start_folder, BatchStreams s,
                   bool journal_failed, bool listed) {
    const ui::Preview p(plan, start_folder);
    // listed: the window's list of files not processed holds something.
    bool not_done = listed;
    for (std::size_t row = 0; row < p.rows(); ++row) {
        const engine::FileOutcome& o = p.outcome(row);
        if (o.fate == engine::FileFate::renamed)
            s.out << host::to_utf8(p.old_name(row)) << '\t' << host::to_utf8(p.new_name(row))
                  << '\n';
        if (o.fate != engine::FileFate::not_done) continue;
        not_done = true;
        journal_failed = journal_failed || o.reason == engine::NotDoneReason::journal_not_written;
        s.err << host::to_utf8(p.old_name(row)) << '\t'
              << (o.reason == engine::NotDoneReason::none ? "nicht bearbeitet"
                                                          : host::to_utf8(p.what(row)))
              << '\n';
    }
    // A run that reports no entries (one that lists only the names it left) still names them.
    if (plan.entries.empty())
        for (const std::string& name : plan.report.not_processed) {
            not_done = true;
            s.err << host::to_utf8(name) << "\tnicht bearbeitet\n";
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
    const std::string host_path = host::to_utf8(path_);
    if (host::InstanceLock::held_elsewhere(host_path)) return false;
    if (const host::Error e = fs_.write_text(path_, host::cat("Programm läuft"_cp, "\r\n"));
        e != host::err::ok) {
        // Nobody holds it: what the failed write left is no marker of a running copy.
        (void)fs_.remove(path_);
        message = "ravelin: die Datei „gestartet.ktr“ lässt sich nicht schreiben (Fehler-Nr " +
                  std::to_string(host::number(e)) + ").\n";
        return true;
    }
    // Another copy may have taken it between the look and the write.
    return lock_.take(host_path);
}

std::string already_running_text() {
    return "ravelin: Hoppla - Programm nur einmal starten!\n";
}

int run_batch(const BatchRequest& r, const host::ProgramFolders& folders, host::FileSystem& fs,
              host::Clock& clock, BatchStreams s) {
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
    if (r.kind == BatchRequest::Kind::run) {
        std::string not_folder;
        folder = folder_of(f, r.folder, not_folder);
        if (folder.empty()) return wrong(s.err, not_folder);
    }
    BatchGuard guard(fs, g.programmpfad);
    std::string why;
    if (!guard.take(why)) {
        s.err << already_running_text();
        return kExitRunning;
    }
    s.err << why;
    ini_lesen(f);
    if (r.kind == BatchRequest::Kind::undo) return take_back(f, view, s);

    view.phase = Phase::choose;
    if (ui::set_dir1_path(f, folder) != host::err::ok)
        return wrong(s.err, "„" + r.folder + "“ ist kein Ordner.");
    choose_selection(f, r);
    ui::Frminput d;
    bool typed = true;
    view.on_dialog = [&] { typed = fill_dialog(f, d, r); };
    choose_action(f, d, r);
    if (!typed || !f.cmdstart.enabled || g.aktion != r.aktion)
        return wrong(s.err, "die Angaben ergeben keine Aktion.");

    view.phase = Phase::run;
    const std::string start_folder = g.ordnerpfad;
    if (!r.vorschau) return carry_out(f, view, s, start_folder);
    const engine::Plan plan = ui::plan_of_start(f);
    view.end_progress();
    return print_outcomes(plan, start_folder, s);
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
    return run_batch(request, choose_program_folders(ec ? "." : exe.parent_path().string(), {}), fs,
                     clock, {std::cout, std::cerr, ::isatty(STDERR_FILENO) == 1});
}

}  // namespace ravelin::app

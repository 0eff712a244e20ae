#include "app/batch.hpp"

#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <iostream>
#include <ostream>

#include "app/batch_output.hpp"
#include "app/batch_parts.hpp"
#include "app/command_line.hpp"
#include "app/marker.hpp"
#include "app/program_setup.hpp"
#include "app/settings.hpp"
#include "host/posix/posix_file_system.hpp"
#include "host/text/text.hpp"

namespace ravelin::app {

namespace {

using Clock = std::chrono::steady_clock;

int wrong(std::ostream& err, const std::string& message) {
    err << "ravelin: " << message << "\nMehr dazu: ravelin --help\n";
    return kExitWrongUsage;
}

// The folder given on the command line, as the program spells it; "" when it is none, with
// the reason in why.
std::string folder_of(host::FileSystem& fs, const std::string& given, std::string& why) {
    why = "„" + given + "“ ist kein Ordner.";
    std::error_code ec;
    const std::filesystem::path absolute = std::filesystem::absolute(given, ec);
    if (ec) return {};
    host::Result<std::string> resolved = fs.resolve(absolute.lexically_normal().string());
    if (!resolved.ok()) return {};
    std::string real = std::move(resolved).value();
    if (!real.ends_with(host::kSeparator)) real += host::kSeparator;
    // It must be readable; what it holds is read when it is listed.
    const auto nothing = [](const host::DirEntryView&) {};
    if (fs.list_each(
            real, [](std::size_t) {}, nothing) != host::err::ok)
        return {};
    return real;
}

}  // namespace

engine::MsgResult BatchView::message_box(const std::string& text, engine::MsgButtons,
                                         engine::MsgIcon icon, const std::string&) {
    if (phase == Phase::choose) return engine::MsgResult::ok;
    if (phase == Phase::setup && icon == engine::MsgIcon::information)
        return engine::MsgResult::ok;  // "first start: defaults" says nothing to a batch
    if (phase == Phase::run) ++run_messages;
    end_progress();
    std::string shown = text;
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

void BatchView::show_progress(const std::string& text) {
    if (!s_.progress) return;
    const Clock::time_point now = Clock::now();
    if (shown_ && now - last_ < std::chrono::milliseconds(500)) return;
    last_ = now;
    shown_ = true;
    s_.err << "\r\033[K" << text << " Dateien" << std::flush;
}

void BatchView::end_progress() {
    if (shown_) s_.err << "\r\033[K" << std::flush;
    shown_ = false;
}

bool BatchPorts::tick(int32_t done, int32_t total) {
    // As the window lets its events through once per file: the line shows the count told
    // before this one.
    if (counting_) view_.show_progress(text_);
    if (done == 0 && total < 0) return true;  // nothing counted yet
    text_ = std::to_string(done);
    if (total >= 0) text_ += " von " + std::to_string(total);
    counting_ = true;
    return true;
}

BatchProgram::BatchProgram(const host::ProgramFolders& folders, host::FileSystem& file_system,
                           host::Clock& c, BatchStreams streams)
    : g(program_global(folders)),
      fs(file_system),
      clock(c),
      s(streams),
      view(streams),
      journal(fs, g.programmpfad),
      logbooks(fs, g.programmpfad, clock) {}

BatchGuard::BatchGuard(host::FileSystem& fs, std::string program_folder)
    : fs_(fs), path_(host::cat(program_folder, kMarkerName)) {}

BatchGuard::~BatchGuard() {
    // Only the copy that holds the marker removes it.
    if (!lock_.held()) return;
    // Best effort on the way out: a marker left behind is no lock, and the next start looks
    // at it itself.
    (void)fs_.set_attributes(path_, {});
    (void)fs_.remove(path_);
    lock_.release();
}

bool BatchGuard::take(std::string& message) {
    message.clear();
    if (host::InstanceLock::held_elsewhere(path_)) {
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
    // The journals are made with the program's folder, as the window's are.
    BatchProgram p(folders, fs, clock, s);
    engine::Global& g = p.g;

    std::string folder;
    for (const std::string& file : r.files)
        if (std::filesystem::path(file).parent_path().string() != r.folder)
            return wrong(s.err, "die DATEIEN liegen nicht alle in einem Ordner („" +
                                    r.files.front() + "“, „" + file + "“).");
    if (r.kind == BatchRequest::Kind::run) {
        std::string not_folder;
        folder = folder_of(fs, r.folder, not_folder);
        if (folder.empty()) return wrong(s.err, not_folder);
    }
    // The preview changes nothing, so it runs beside a window or another batch: it takes no
    // lock and leaves the program's folder alone (its settings say nothing about a plan).
    BatchGuard guard(fs, g.programmpfad);
    if (!r.preview) {
        std::string why;
        if (!guard.take(why)) {
            write_message(s.err, why, s.null);
            return kExitRunning;
        }
        WindowSize size;  // a window's, not the batch's
        (void)read_settings(fs, g, p.view, size);
    }
    if (r.kind == BatchRequest::Kind::undo) return take_back(p, r.readable_part);
    return carry_out(p, r, folder);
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

#pragma once
// The batch mode's own pieces (app/batch.hpp): the view that writes messages to standard error,
// the ports that show how far a run is, and the objects a batch works with, made once from the
// program's folders as the window's are.

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "app/batch.hpp"
#include "engine/global.hpp"
#include "engine/messages.hpp"
#include "engine/plan_texts.hpp"
#include "engine/run_request.hpp"
#include "engine/view.hpp"
#include "host/clock.hpp"
#include "host/file_system.hpp"
#include "journal/logbook.hpp"
#include "journal/undo_journal.hpp"

namespace ravelin::app {

// What the batch's view does with a message box, by what the batch is doing.
enum class Phase : uint8_t {
    setup,   // reading the settings: only a failure is told
    choose,  // listing the folder: a notice is for a user at the window, not for a batch
    run,     // the run or the restore: every message is told
};

// A view without a window: messages go to standard error (with "ravelin: " before them) and
// are answered with OK (every box a run or a restore shows has that one button).
class BatchView final : public engine::View {
  public:
    explicit BatchView(BatchStreams streams) : s_(streams) {}
    ~BatchView() override { end_progress(); }

    engine::MsgResult message_box(const std::string& text, engine::MsgButtons buttons,
                                  engine::MsgIcon icon, const std::string& title) override;
    void show_modal(engine::Form) override {}
    void show_popup_menu(engine::PopupMenu) override {}
    void process_events() override {}
    engine::ScreenSize screen_size() override { return {19200, 14400}; }
    void set_busy_pointer(bool) override {}
    bool play_sound(const std::string&) override { return false; }
    void show_help(int) override {}
    void start_timer(int) override {}
    void quit() override {}

    // How far the run is, at most every half second, when asked for: "n von m Dateien".
    void show_progress(const std::string& text);
    // The progress line goes, before anything else is written.
    void end_progress();

    Phase phase = Phase::setup;
    int run_messages = 0;  // messages told while a run or a restore worked

  private:
    BatchStreams s_;
    bool shown_ = false;
    std::chrono::steady_clock::time_point last_{};
};

// How far a batch run is: it goes on to the end, and shows how far it is; it shows no folder.
class BatchPorts final : public engine::Progress {
  public:
    explicit BatchPorts(BatchView& view) : view_(view) {}
    [[nodiscard]] bool tick(int32_t done, int32_t total) override;

  private:
    BatchView& view_;
    std::string text_;
    bool counting_ = false;  // told how far at least once
};

// Prints a run's entries as the run tells them (print_outcomes in app/batch.hpp says what and
// how): a renamed one goes to standard output at once, through a buffer of its own; the ones
// not done are few and keep their place after the run's messages, so they are kept as records
// and written by finish, with what the end needs besides (the chain note, the exit status).
class OutcomePrinter final : public engine::OutcomeSink {
  public:
    // view, when given, has its progress line cleared before output is written.
    explicit OutcomePrinter(std::string start_folder, BatchStreams s, BatchView* view = nullptr);
    OutcomePrinter(const OutcomePrinter&) = delete;
    OutcomePrinter& operator=(const OutcomePrinter&) = delete;
    ~OutcomePrinter() override = default;

    void entry(const engine::OutcomeView& outcome) override;

    // Writes what is left and returns the exit status. unlisted: the names a run that told no
    // entries lists as not processed (null for none).
    [[nodiscard]] int finish(bool journal_failed, bool listed,
                             const std::vector<std::string>* unlisted = nullptr);

  private:
    void write_out();

    engine::RowNames names_;
    engine::ChainNote chain_{names_};
    BatchStreams s_;
    BatchView* view_;
    std::string out_;        // records not yet written to standard output
    std::string err_;        // the records of the entries not done
    bool any_ = false;       // an entry was told
    bool not_done_ = false;  // an entry was not done
    bool journal_failed_ = false;
};

// The objects of a batch: the settings, the view, the journals in the program's folder.
struct BatchProgram {
    BatchProgram(const host::ProgramFolders& folders, host::FileSystem& fs, host::Clock& clock,
                 BatchStreams streams);

    engine::Global g;
    host::FileSystem& fs;
    host::Clock& clock;
    BatchStreams s;
    BatchView view;
    engine::ViewMessages messages{view};
    journal::UndoJournal journal;
    journal::Logbooks logbooks;
    BatchPorts ports{view};

    [[nodiscard]] engine::RunServices services(engine::OutcomeSink* outcomes = nullptr) {
        return {fs, journal, logbooks, messages, view, ports, outcomes};
    }
    [[nodiscard]] engine::RunSettings settings() const {
        return {g.programmpfad, g.data_folder, g.programmname, engine::on(g.logbuch_an)};
    }
};

// The run the request asks for (folder is the request's folder as the program spells it, or
// "" for an undo): its plan printed, or carried out and its outcomes printed. Returns the exit
// status.
[[nodiscard]] int carry_out(BatchProgram& p, const BatchRequest& r, const std::string& folder);

// Takes back the newest run. Returns the exit status.
[[nodiscard]] int take_back(BatchProgram& p, bool teilweise);

}  // namespace ravelin::app

#include "engine/plan.hpp"

#include <utility>

#include "engine/folder_run.hpp"
#include "engine/quiet_view.hpp"
#include "engine/tree_run.hpp"
#include "host/clock.hpp"
#include "host/dry_file_system.hpp"
#include "journal/logbook.hpp"
#include "journal/undo_journal.hpp"

namespace ravelin::engine {

namespace {

// The journals' messages go nowhere: the run that carries the plan out shows its own.
class QuietMessages final : public journal::Messages {
  public:
    void meldung(const std::string&) override {}
};

// The logbooks' entries are not kept; their time is that of the plan.
class FixedClock final : public host::Clock {
  public:
    host::LocalDateTime now() override { return moment_; }

  private:
    host::LocalDateTime moment_ = host::SystemClock().now();
};

// What the run needs of the window, answered over the dry host: the file list starts as the
// window shows it and follows the chain passes from folder to folder without moving the window.
class PlanPorts final : public RunPorts {
  public:
    PlanPorts(RunPorts& window, Global& g, host::FileSystem& dry, const ListFolder& list_folder)
        : window_(window),
          g_(g),
          dry_(dry),
          list_folder_(list_folder),
          window_list_(&window.listed_files()) {}

    bool keep_responsive() override {
        ending_ = ending_ || !window_.keep_responsive();
        return !ending_;
    }
    void next_busy_colour() override {}
    void show_busy_label(bool) override {}
    host::Error show_folder(const std::string& folder) override {
        // As the browser does: the folder as the disk spells it becomes the current one, and its
        // list is read; the folder modes select every entry.
        std::string real;
        if (const host::Error e = dry_.resolve(folder, real); e != host::err::ok) return e;
        if (real.empty() || real.back() != host::kSeparator) real += host::kSeparator;
        g_.ordnerpfad = real;
        folder_ = std::move(real);
        reread_list();
        if (g_.auswahl == auswahl_code::endung || g_.auswahl == auswahl_code::verzeichnis)
            for (ListedFile& e : listed_) e.selected = true;
        return host::err::ok;
    }
    const std::vector<ListedFile>& listed_files() override {
        return window_list_ != nullptr ? *window_list_ : listed_;
    }
    void reread_list() override {
        window_list_ = nullptr;
        listed_.clear();
        if (!folder_.empty() && list_folder_) (void)list_folder_(dry_, folder_, listed_);
    }
    void files_done(int32_t done, int32_t total) override { window_.files_done(done, total); }

    [[nodiscard]] bool ending() const { return ending_; }

  private:
    RunPorts& window_;
    Global& g_;
    host::FileSystem& dry_;
    const ListFolder& list_folder_;
    // The window's list until the run moves the list to another folder.
    const std::vector<ListedFile>* window_list_;
    std::vector<ListedFile> listed_;
    std::string folder_;
    bool ending_ = false;
};

}  // namespace

void PlanSink::entry(const FileOutcome& outcome) {
    switch (outcome.fate) {
        case FileFate::renamed:
            ++plan_.renamed;
            break;
        case FileFate::unchanged:
            ++plan_.unchanged;
            break;
        case FileFate::not_done:
            ++plan_.not_done;
            break;
    }
    plan_.entries.push_back(outcome);
}

Plan make_plan(const RunContext& ctx, const ListFolder& list_folder) {
    Plan plan;
    Global g = ctx.g;
    TreeState tree = ctx.tree;
    host::DryFileSystem dry(ctx.fs);
    QuietMessages messages;
    FixedClock clock;
    QuietView view;
    journal::UndoJournal journal(dry, g.programmpfad, messages);
    journal::Logbooks logbooks(dry, g.programmpfad, clock, messages);
    PlanPorts ports(ctx.ports, g, dry, list_folder);
    PlanSink sink(plan);
    RunContext dry_ctx{
        .g = g,
        .fs = dry,
        .view = view,
        .messages = messages,
        .journal = journal,
        .logbooks = logbooks,
        .ports = ports,
        .tree = tree,
        .input = ctx.input,
        .outcomes = &sink,
    };
    // As Start does: the journal of the last run goes first, so that the run begins a new one.
    g.keine_warnung = 0;
    std::string undo_gefunden;
    journal.undo_lösch(undo_gefunden);
    if (g.auswahl == auswahl_code::unterverzeichnis)
        plan.report = tree_run(dry_ctx);
    else
        plan.report = folder_run(dry_ctx);
    plan.complete = !ports.ending();
    return plan;
}

}  // namespace ravelin::engine

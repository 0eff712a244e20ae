#pragma once
// A run's context for engine tests, built without the window: the journals in a program
// folder, a scripted view, and ports that note each folder a chain pass reaches.
//
//   testing::RunBuilder run(fs, prog.program_path());
//   run.action(aktion_code::vorsetzen).folder(dir.program_path("T/"));
//   run.input.params.zeichen_davor = "x_";
//   const RunReport report = folder_run(run.context());

#include <string>
#include <string_view>
#include <vector>

#include "engine/actions.hpp"
#include "engine/folder_listing.hpp"
#include "engine/global.hpp"
#include "engine/messages.hpp"
#include "engine/run_context.hpp"
#include "journal/logbook.hpp"
#include "journal/program_files.hpp"
#include "journal/undo_journal.hpp"
#include "testing/fixed_clock.hpp"
#include "testing/scripted_view.hpp"

namespace ravelin::testing {

// What a run asks of the window, noted: the folders a chain pass reached, the progress told.
class ListingPorts final : public engine::Progress {
  public:
    bool tick(int32_t done, int32_t total) override {
        if (done != 0 || total >= 0) ++progress_calls;  // a count told
        return true;
    }
    void folder_reached(const engine::ListedFolder& folder) override {
        shown.push_back(folder.path);
    }

    std::vector<std::string> shown;  // the folders a pass reached, in order
    int progress_calls = 0;
};

class RunBuilder {
  public:
    RunBuilder(host::FileSystem& fs, const std::string& program_folder)
        : fs(fs), g(builder_global(program_folder)) {
        input.journal_folder = program_folder;
    }

    // The action by its code, also left in `aktion` as the window leaves it.
    RunBuilder& action(std::string_view code) {
        g.aktion = std::string(code);
        input.action = engine::parse_action(code);
        return *this;
    }

    // The folder of the run (ending in the separator): its file list, every entry selected,
    // is the run's input; the tree walk starts there too.
    RunBuilder& folder(const std::string& path) {
        g.ordnerpfad = path;
        input.folder = path;
        input.start_folder = path;
        engine::FolderListing listing;
        (void)engine::list_folder(fs, path, "*.*", {}, listing);
        input.files = std::move(listing.files);
        input.files.select_all();
        return *this;
    }

    // The settings a run starts with, made before the journals (made with the program's folder).
    [[nodiscard]] static engine::Global builder_global(const std::string& program_folder) {
        engine::Global global;
        global.programmpfad = program_folder;
        global.programmname = "ravelin";
        global.logbuch_an = 1;
        return global;
    }

    [[nodiscard]] engine::RunContext context() {
        return {g, fs, view, messages, journal, logbooks, ports, tree, input, outcomes};
    }

    host::FileSystem& fs;
    engine::Global g;
    ScriptedView view;
    engine::ViewMessages messages{view};
    FixedClock clock;
    journal::UndoJournal journal{fs, g.programmpfad};
    journal::Logbooks logbooks{fs, g.programmpfad, clock};
    engine::TreeState tree;
    ListingPorts ports;
    engine::RunInput input;
    engine::OutcomeSink* outcomes = nullptr;
};

}  // namespace ravelin::testing

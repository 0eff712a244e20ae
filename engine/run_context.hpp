#pragma once
// What a run (the folder run, the tree walk and its chain passes, the restore) works with, and
// what it tells the window afterwards. A run sees no window: what it must show or ask while it
// works goes through the narrow ports here.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/global.hpp"
#include "engine/listed_file.hpp"
#include "engine/messages.hpp"
#include "engine/outcome.hpp"
#include "engine/rules.hpp"
#include "engine/run_input.hpp"
#include "engine/view.hpp"
#include "host/errors.hpp"
#include "host/file_system.hpp"

namespace ravelin::journal {
class UndoJournal;
class Logbooks;
}  // namespace ravelin::journal

namespace ravelin::engine {

// A folder as a chain pass listed it, with the entries the file list shows there.
struct ListedFolder {
    std::string path;                     // as the disk spells it, ending in the separator
    ListedFiles files;                    // the list's files in its order, none selected
    std::vector<std::string> subfolders;  // the visible subfolders, sorted
    host::Error error = host::err::ok;    // of the listing: nothing listed when it failed
};

// What a run tells the window while it works.
class Progress {
  public:
    virtual ~Progress() = default;
    // How far the run is, told once per entry: done of total entries (total -1 when not known
    // in advance; of such a total nothing is counted while done is 0). The window lets its
    // events through, gives the busy label its next colour and shows the count. False once the
    // program is ending: the run then renames no further file.
    [[nodiscard]] virtual bool tick(int32_t done, int32_t total) = 0;
    // A chain pass has reached a folder, which it listed itself: the window shows it with
    // those entries (and reads nothing for it). Told as the pass counts the chain's files and
    // again as it works through the folder.
    virtual void folder_reached(const ListedFolder& folder) { (void)folder; }
    // The tree walk is over: the chain passes or the run's end follow (the window's busy label
    // goes).
    virtual void walk_ended() {}
};

// The tree walk's state of the window, kept from one run to the next.
struct TreeState {
    std::string aktueller_ordner;  // folder being walked, without its trailing separator
    std::string ordner_proper;     // that folder after the word-capital rule, with separator
    std::string proper_ziel;       // folder part of the longest new path in the journal
    std::string tiefster_ordner;   // longest folder path holding a file, "" when none
    int32_t depth = 0;             // the length of that path
    std::array<std::string, 10> kettenordner{};  // the chain from the start folder down to it
    int32_t laufnummer = 0;                      // files handled by the numbering pass
};

// Why a walk ended.
enum class WalkEnd : uint8_t {
    finished,             // every folder it could enter was walked
    journal_not_written,  // the undo journal could not take a record: nothing further renamed
    program_ending,       // the program is ending: nothing further renamed
};

// The run's own context, made by the entry points of engine/run_request.hpp from the request
// and the services (and by the engine's tests): the settings are the run's copy.
struct RunContext {
    const Global& g;
    host::FileSystem& fs;
    View& view;
    Messages& messages;
    journal::UndoJournal& journal;
    journal::Logbooks& logbooks;
    Progress& progress;
    TreeState& tree;
    // What the run is to do, given as a value when it begins.
    RunInput input;
    // Receives how every entry comes out, when given (the plan, tests).
    OutcomeSink* outcomes = nullptr;
};

// What the window shows after a run.
struct RunReport {
    std::vector<std::string> not_processed;  // in the order met
    // Why an entry of not_processed was not done, where the run says so.
    struct NotDone {
        std::size_t index;  // the entry's place in not_processed
        NotDoneReason reason;
        host::Error error;
        std::string new_name;  // the last name it was to get ("" when none)
    };
    std::vector<NotDone> why_not;  // in the order of not_processed
    // Lists an entry not done, with why.
    void not_done(std::string name, NotDoneReason reason, host::Error error,
                  std::string_view new_name) {
        why_not.push_back({not_processed.size(), reason, error, std::string(new_name)});
        not_processed.push_back(std::move(name));
    }
    // "geändert": set when the run has a count to show.
    bool show_count = false;
    int32_t changed = 0;
    // The chain pass's total of files shown under "ausgewählt", when it counted them.
    bool show_total = false;
    int32_t total = 0;
    // The folder the browser ends on (tree mode); "" for the root of the browser's drive.
    std::string end_folder;
    // The last file the run had in hand (tree mode): listed when the browser cannot end.
    std::string altname;
    // Why the walk of the tree mode ended.
    WalkEnd walk_end = WalkEnd::finished;
};

}  // namespace ravelin::engine

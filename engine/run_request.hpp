#pragma once
// A run asked for with a value: what a front end (the window, the batch mode) gives the engine
// to plan, carry out or take back a run, and what it gets back. A request refers to nothing of
// its caller; the services are the objects a run works with (the host, the journal and the
// logbooks, the messages it shows) and the progress port it tells how far it is.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/actions.hpp"
#include "engine/listed_file.hpp"
#include "engine/plan.hpp"
#include "engine/restore.hpp"
#include "engine/rules.hpp"
#include "engine/run_context.hpp"

namespace ravelin::engine {

// How the files of a run are chosen: the selection modes of `auswahl`.
enum class Selection : uint8_t {
    folder,   // "verzeichnis": every file of the folder
    pattern,  // "endung": the files matching a pattern
    by_hand,  // "manuell": the files marked
    tree,     // "unterverzeichnis": the folder with all its subfolders
};
[[nodiscard]] Selection selection_of(std::string_view auswahl);
[[nodiscard]] std::string_view auswahl_of(Selection selection);

// The few settings a run reads.
struct RunSettings {
    std::string program_folder;  // programmpfad: the program's own files keep their names
    std::string data_folder;     // so do its data files
    std::string program_name;    // programmname: its settings file's name
    bool logbooks = false;       // logbuch_an: the actions with a logbook write to it
};

struct RunRequest {
    // The action, parsed once from its code; none for a code without a rule.
    std::optional<Action> action;
    // Its parameters, the shortening side included.
    ActionParams params;
    Selection selection = Selection::folder;
    // The folder run's files: the folder's listing as the run begins, selection marks included
    // (the run renames the selected entries and numbers by the place in the whole list).
    ListedFiles files;
    // The listing's pattern: a chain pass lists each folder by it.
    std::string pattern = "*.*";
    // The folder the files are in, ending in the separator.
    std::string folder;
    // The folder the tree walk starts at.
    std::string start_folder;
    // The folder of the undo journal and the logbooks (the program's), ending in the separator.
    std::string journal_folder;
    RunSettings settings;
    // The tree walk's state as the run before left it (the window keeps it between runs).
    TreeState tree;
};

// What a run works with. view shows the few message boxes a run shows itself (a chain too
// long, a numbering refused) and the busy pointer; messages the journal's and the restore's.
struct RunServices {
    host::FileSystem& fs;
    journal::UndoJournal& journal;
    journal::Logbooks& logbooks;
    Messages& messages;
    View& view;
    // How far the run is, whether to go on, and each folder a chain pass reaches.
    Progress& progress;
    // Receives how every entry comes out, in order, when given.
    OutcomeSink* outcomes = nullptr;
};

// What a run reports: its list of files not processed with why, its counts, the folder a tree
// run ended in and why it ended (RunReport), and the tree walk's state for the next run.
struct Report : RunReport {
    TreeState tree;
};

// The context a run works in: the settings it reads, the services, the tree walk's state (kept by
// the caller) and the input.
[[nodiscard]] RunContext context_of(const Global& g, RunServices& services, TreeState& tree,
                                    RunInput input);

// Carries out the request: the folder run, or in the tree mode the walk and its chain passes.
// The journal and the logbooks are begun and ended by the run.
[[nodiscard]] Report run(RunRequest request, RunServices& services);

// The plan of the run the request asks for (engine/plan.hpp): nothing changes on the disk. Of
// the services only the host and the progress port are used.
[[nodiscard]] Plan plan(RunRequest request, RunServices& services, const PlanLook& look = {});

// Takes back the newest run from the undo journal in the request's journal folder; walked as
// engine/restore.hpp has it.
[[nodiscard]] RestoreReport restore(const RunRequest& request, RunServices& services,
                                    journal::Records* walked = nullptr);

}  // namespace ravelin::engine

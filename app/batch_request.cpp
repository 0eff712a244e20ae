// The batch mode's run: the request built from the options as the window's menus and its
// input dialog would build it, then planned, or carried out with the history's steps around it.

#include <filesystem>
#include <string>
#include <vector>

#include "app/batch_output.hpp"
#include "app/batch_parts.hpp"
#include "app/command_line.hpp"
#include "app/recent_rules.hpp"
#include "engine/action_limits.hpp"
#include "engine/actions.hpp"
#include "engine/folder_listing.hpp"
#include "engine/history_steps.hpp"
#include "host/text/text.hpp"

namespace ravelin::app {

namespace {

namespace code = engine::aktion_code;
namespace limits = engine::limits;
using engine::InputDialog;

int wrong(std::ostream& err, const std::string& message) {
    err << "ravelin: " << message << "\nMehr dazu: ravelin --help\n";
    return kExitWrongUsage;
}

engine::Selection selection_of(const BatchRequest& r) {
    if (!r.files.empty()) return engine::Selection::by_hand;
    if (r.whole_tree) return engine::Selection::tree;
    if (r.pattern) return engine::Selection::pattern;
    return engine::Selection::folder;
}

// The menu code of an action: the four delete actions are chosen in the dialog of "löschen".
std::string_view menu_code(std::string_view aktion) {
    return engine::is_delete_action(aktion) ? code::löschen : aktion;
}

// The input dialog filled in for the request, as a user at the window would: the texts its
// boxes take (false when a box would refuse one), and the parameters and whether Start is
// enabled once it is left.
bool fill_dialog(const BatchRequest& r, engine::ActionParams& a, bool& start) {
    const std::string_view c = r.action_code;
    const InputDialog dialog = engine::menu_info(menu_code(c)).dialog;
    start = true;
    if (dialog == InputDialog::none || dialog == InputDialog::replace) return true;
    // The upper box: the text deleted, the start number's digits, or the text put before.
    const std::string upper = r.delete_text    ? *r.delete_text
                              : r.start_number ? std::to_string(static_cast<int>(*r.start_number))
                              : r.before_text  ? *r.before_text
                                               : std::string();
    const std::string lower = r.after_text ? *r.after_text : std::string();
    const bool typed = limits::box_takes(upper, dialog == InputDialog::start_number) &&
                       limits::box_takes(lower, false);
    switch (dialog) {
        case InputDialog::front:
            a.zeichen_davor = upper;
            start = !limits::trimmed(upper).empty();
            break;
        case InputDialog::back:
            a.zeichen_dahinter = lower;
            start = !limits::trimmed(lower).empty();
            break;
        case InputDialog::front_and_back:
            a.zeichen_davor = upper;
            a.zeichen_dahinter = lower;
            start = !limits::trimmed(upper).empty() && !limits::trimmed(lower).empty();
            break;
        case InputDialog::start_number: {
            const std::string number = limits::trimmed(upper);
            a.startzahl = number.empty() ? 0 : limits::number_value(number);
            start = !number.empty();
            break;
        }
        case InputDialog::delete_choice:
            if (const std::optional<engine::Action> action = engine::parse_action(c);
                action == engine::Action::delete_front) {
                a.zeichen_davor = limits::trimmed(upper);
                if (a.zeichen_davor.find('*') != std::string::npos)
                    a.anzahl_vorne = limits::stars(a.zeichen_davor);
                start = !a.zeichen_davor.empty();
            } else if (action == engine::Action::delete_back) {
                a.zeichen_dahinter = limits::trimmed(lower);
                if (a.zeichen_dahinter.find('*') != std::string::npos)
                    a.anzahl_hinten = limits::stars(a.zeichen_dahinter);
                start = !a.zeichen_dahinter.empty();
            } else if (action == engine::Action::delete_both) {
                a.zeichen_davor = limits::trimmed(upper);
                a.zeichen_dahinter = limits::trimmed(lower);
                a.anzahl_vorne = limits::stars(a.zeichen_davor);
                a.anzahl_hinten = limits::stars(a.zeichen_dahinter);
                start = !a.zeichen_davor.empty() && !a.zeichen_dahinter.empty();
            } else {
                a.zeichen_loesch = limits::trimmed(upper);
                start = !a.zeichen_loesch.empty();
            }
            break;
        case InputDialog::none:
        case InputDialog::replace:
            break;
    }
    return typed;
}

// The folder's listing as the window's file list shows it for the selection, marked as the
// selection marks it; missing receives the first file given that it does not hold.
engine::ListedFiles listed_files(BatchProgram& p, const BatchRequest& r,
                                 const engine::RunRequest& q, std::string& missing) {
    engine::FolderListing listing;
    (void)engine::list_folder(p.fs, q.folder, q.pattern, p.journal.path(), listing);  // as shown
    engine::ListedFiles files = std::move(listing.files);
    if (q.selection != engine::Selection::by_hand) {
        files.select_all();
        return files;
    }
    for (const std::string& given : r.files) {
        const std::string name = std::filesystem::path(given).filename().string();
        bool found = false;
        for (std::size_t i = 0; i < files.size() && !found; ++i) {
            if (files[i].name != name) continue;
            files.set_selected(i, true);
            found = true;
        }
        if (!found && missing.empty()) missing = name;
    }
    return files;
}

}  // namespace

int carry_out(BatchProgram& p, const BatchRequest& r, const std::string& folder) {
    engine::Global& g = p.g;
    BatchStreams& s = p.s;
    p.view.phase = Phase::choose;
    // The browser's folder, as the disk spells it.
    host::Result<std::string> real = p.fs.resolve(folder);
    if (!real.ok()) return wrong(s.err, "„" + r.folder + "“ ist kein Ordner.");
    std::string shown = std::move(real.value());  // the folder list's path
    if (shown.size() > 1 && shown.back() == host::kSeparator) shown.pop_back();
    g.ordnerpfad = shown;
    if (g.ordnerpfad.empty() || g.ordnerpfad.back() != host::kSeparator)
        g.ordnerpfad += host::kSeparator;

    engine::RunRequest q;
    q.selection = selection_of(r);
    g.auswahl = std::string(engine::auswahl_of(q.selection));
    if (q.selection == engine::Selection::pattern && !r.pattern->empty()) q.pattern = *r.pattern;
    q.folder = g.ordnerpfad;
    q.start_folder = shown.empty() ? g.ordnerpfad : shown;
    q.journal_folder = g.programmpfad;
    // The tree's passes list their folders themselves.
    if (q.selection != engine::Selection::tree) {
        std::string missing;
        q.files = listed_files(p, r, q, missing);
        if (!missing.empty())
            return wrong(s.err, "„" + missing + "“ steht nicht in der Liste seines Ordners.");
    }

    // The action and its texts, as the menu and the dialog take them.
    g.aktion = r.action_code;
    q.action = engine::parse_action(r.action_code);
    if (r.action_code == code::länge8)
        q.params.side = r.shorten == engine::ShortenSide::front ? engine::ShortenSide::front
                                                                : engine::ShortenSide::back;
    if (r.action_code == code::ersetzen && r.replace_rule) {
        q.params.ersetzen = *r.replace_rule;
        // The dialog keeps the rule it takes; a preview leaves the program's folder alone.
        if (!r.preview) {
            std::vector<engine::replace::ReplaceRule> recent =
                read_recent_rules(p.fs, g.programmpfad);
            remember_rule(p.fs, g.programmpfad, recent, q.params.ersetzen);
        }
    }
    bool start = true;
    const bool typed = fill_dialog(r, q.params, start);
    if (!typed || !start || !q.action) return wrong(s.err, "die Angaben ergeben keine Aktion.");
    q.settings = p.settings();

    p.view.phase = Phase::run;
    const std::string start_folder = g.ordnerpfad;
    if (r.preview) {
        engine::RunServices services = p.services();
        const engine::Plan plan = engine::plan(std::move(q), services);
        p.view.end_progress();
        return print_outcomes(plan, start_folder, s, false, false);
    }

    // Start: the journal of the run before goes into the history.
    const engine::HistoryPlace place{p.fs, g.programmpfad, p.messages};
    engine::history_move_in(
        place, p.journal,
        engine::run_facts(g.aktion, g.auswahl, q.params, g.ordnerpfad, p.clock.now()));
    // Each outcome is printed as the run tells it.
    OutcomePrinter printer(start_folder, s, &p.view);
    engine::RunServices services = p.services(&printer);
    const bool tree = q.selection == engine::Selection::tree;
    const engine::Report report = engine::run(std::move(q), services);
    engine::history_run_ended(place, p.journal);
    p.view.end_progress();
    // The window lists what the run did not process; in the tree mode also the last file in
    // hand when its browser cannot end on the run's folder.
    bool listed = !report.not_processed.empty();
    if (tree) {
        const std::string root(1, host::kSeparator);
        const std::string& target = report.end_folder.empty() ? root : report.end_folder;
        if (!p.fs.resolve(target).ok()) listed = true;
    }
    const bool journal_failed = report.walk_end == engine::WalkEnd::journal_not_written;
    return printer.finish(journal_failed, listed);
}

}  // namespace ravelin::app

#include "engine/walk.hpp"

#include <algorithm>
#include <set>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/actions.hpp"
#include "engine/folder_listing.hpp"
#include "engine/own_files.hpp"
#include "engine/replace/held_renames.hpp"
#include "engine/replace/ordered_outcomes.hpp"
#include "engine/replace_action.hpp"
#include "engine/rules.hpp"
#include "engine/run_state.hpp"
#include "engine/write_ahead.hpp"
#include "host/path_shape.hpp"
#include "host/text/patterns.hpp"
#include "journal/logbook.hpp"
#include "journal/program_files.hpp"
#include "journal/undo_journal.hpp"

namespace ravelin::engine {

namespace {

using host::last_name;
using host::with_separator;

// The marks of a walk's item.
constexpr uint8_t kFolder = 1;  // the entry is a folder
constexpr uint8_t kLogged = 2;  // a file's rename that goes into the logbook once made
// A step of a held rename of "Suchen und Ersetzen" (see carry_out_held); its entry is the
// place of the file's own path in Walk::held_own.
constexpr uint8_t kHeldStep = 4;
constexpr uint8_t kToTemporary = 8;     // the step of a cycle to its temporary name
constexpr uint8_t kFromTemporary = 16;  // and from it
constexpr uint8_t kTakeBack = 32;       // back to the file's own name, its last step refused

struct Walk;

// Reports each entry of the walk in its turn, after the renames decided before it.
class WalkReporter final : public WriteAhead::Listener {
  public:
    explicit WalkReporter(Walk& w) : w_(w) {}
    bool item_ended(const WriteAhead::ItemEnd& end) override;

  private:
    Walk& w_;
    std::string new_path_;  // a logged rename's, kept from one to the next
};

struct Walk {
    RunContext& ctx;
    RunReport& report;
    Action action;
    ActionParams params;
    // The program's folder may lie inside the tree: the files the program itself keeps there
    // are never renamed, or the journal and the logbooks would be lost to the run that fills
    // them.
    const OwnFiles& own;
    const std::string& mask;
    // The folders walked so far: no folder is walked twice, whatever leads to it again.
    std::set<std::pair<uint64_t, uint64_t>> seen{};
    // A chain action's: every folder met that holds a file, in the order met (when asked for).
    std::vector<std::string>* folders_with_files = nullptr;
    // The new path of the folder being walked, once its first file asked for it (empty before):
    // the folder is renamed when its walk is done.
    std::string* folder_target = nullptr;
    int32_t done = 0;  // entries handled so far
    RunState st{};
    std::string path{};  // the path of an entry noted, kept from one to the next
    // The renames decided ahead, with what the walk reports in between, in their turn; no
    // refusal ends the walk.
    WalkReporter reporter{*this};
    WriteAhead batch{ctx, reporter, /*refusals_go_on=*/true};
    // "Suchen und Ersetzen": its rule, counting the files in the walk's order.
    std::optional<ReplaceNamer> replacer{};
    // Its renames of the folder being walked, held until the folder's last file is named, and
    // the files whose cycle's first step was refused.
    replace::HeldRenames* held = nullptr;
    std::vector<std::string> cycle_refused{};
    // The own paths (before the run) of the files of the held steps in the batch being filled.
    std::vector<std::string> held_own{};
    // And what it tells, in the walk's order (when the run tells anything).
    replace::OrderedOutcomes* ordered = nullptr;
};

// Tells the sink (when there is one) how an entry came out, and lists an entry left alone.
void note_now(Walk& w, std::string_view path, std::string_view new_path, bool is_folder,
              FileFate fate, NotDoneReason reason = NotDoneReason::none,
              host::Error error = host::err::ok) {
    if (fate == FileFate::not_done)
        w.report.not_done(std::string(path), reason, error, last_name(new_path));
    if (w.ctx.outcomes == nullptr) return;
    w.ctx.outcomes->entry({path, last_name(new_path), is_folder, fate, reason, error});
}

// The same in its turn, after the renames decided before it: an entry that stays as it is
// (reason none) or one left alone for reason.
void note(Walk& w, std::string_view path, std::string_view new_path, bool is_folder,
          NotDoneReason reason = NotDoneReason::none, host::Error error = host::err::ok) {
    if (reason == NotDoneReason::none && w.ctx.outcomes == nullptr) return;
    w.batch.note(path, new_path, {.left_for = reason, .flags = is_folder ? kFolder : uint8_t{0}},
                 error);
}

bool held_step_done(Walk& w, const WriteAhead::ItemEnd& end);

bool WalkReporter::item_ended(const WriteAhead::ItemEnd& end) {
    Walk& w = w_;
    if ((end.label.flags & kTakeBack) != 0) return true;  // told with the step it follows
    if ((end.label.flags & kHeldStep) != 0) return held_step_done(w, end);
    const std::string_view alt = end.old_path;
    const std::string_view neu = end.new_path;
    const bool is_folder = (end.label.flags & kFolder) != 0;
    if (!end.is_rename) {
        const NotDoneReason reason = end.label.left_for;
        note_now(w, alt, neu, is_folder,
                 reason == NotDoneReason::none ? FileFate::unchanged : FileFate::not_done, reason,
                 end.error);
        return true;
    }
    if (!end.recorded) {
        note_now(w, alt, neu, is_folder, FileFate::not_done, NotDoneReason::journal_not_written);
        return false;
    }
    if (end.error != host::err::ok) {
        note_now(w, alt, neu, is_folder, FileFate::not_done, reason_of(end.error), end.error);
        return true;
    }
    if ((end.label.flags & kLogged) != 0 && neu != alt) {
        w.st.altname.assign(alt);
        new_path_.assign(neu);
        log_schreiben(w.st, w.ctx.logbooks, w.ctx.messages, w.st.logbuchname, new_path_);
    }
    // The entry is renamed when its own name changes, whatever its folder part says.
    const bool renamed = is_folder || last_name(neu) != last_name(alt);
    note_now(w, alt, neu, is_folder, renamed ? FileFate::renamed : FileFate::unchanged);
    return true;
}

// Carries out the batch when it is full (always with now). False when the journal could not
// take a record: the walk ends there.
bool carry_out(Walk& w, bool now = false) {
    if (!now && !w.batch.full()) return true;
    const bool recorded = w.batch.flush() != WriteAhead::End::journal_full;
    // Every held step told: the next batch's steps number their own paths from the start.
    w.held_own.clear();
    return recorded;
}

// The folder being walked is to take another spelling: a case action renames every folder that
// holds a file. The first file's request counts; the folder is renamed when its walk is done.
void rename_folder(Walk& w, const std::string& new_path) {
    if (w.folder_target != nullptr && w.folder_target->empty()) *w.folder_target = new_path;
}

// Renames a folder whose walk is done, after every entry below it, so that every path the walk
// renamed below it was still spelled as it was listed. The rename is recorded in the journal
// first, like a file's, so that the restore gives the folder its name back. The start folder
// keeps its name without a word; the program's folders are listed; a failed rename is listed,
// and a root has no name to change.
void rename_walked_folder(Walk& w, const std::string& folder, const std::string& new_path,
                          bool renamable, bool is_start) {
    if (folder.empty() || new_path.empty()) return;
    if (last_name(folder) == last_name(new_path)) {
        note(w, folder, new_path, true);
        return;
    }
    if (!renamable) {
        if (!is_start) note(w, folder, new_path, true, NotDoneReason::own_file);
        return;
    }
    w.batch.rename(folder, new_path, {.flags = kFolder});
}

// The target of one file by a walk action, or "" when the file is left alone; refused tells
// why the rule gives it no name.
std::string walk_target(Walk& w, const std::string& directory, std::string_view name,
                        NotDoneReason& refused) {
    RunContext& ctx = w.ctx;
    if (w.replacer) {
        ReplaceNamer::Named n = w.replacer->next(ctx.fs, directory, name);
        refused = n.outcome == RuleVerdict::failure ? n.reason : NotDoneReason::none;
        return n.outcome == RuleVerdict::rename ? directory + n.new_name : std::string();
    }
    if (w.action == Action::word_capitals) {
        // The folder's new spelling is the folder part of its files' new paths.
        ctx.tree.ordner_proper = proper_text(directory);
        std::string folder = ctx.tree.ordner_proper;
        folder.pop_back();
        rename_folder(w, folder);
        return walk_proper(ctx.tree.ordner_proper, name);
    }
    return walk_rule(w.action, directory, name, w.params);
}

// One of the program's own files: it keeps its name, and is listed as not done where the
// action would change it, as the folder run lists it.
void own_file(Walk& w, const std::string& directory, std::string_view name) {
    const std::string target = w.action == Action::word_capitals
                                   ? walk_proper(proper_text(directory), name)
                                   : walk_rule(w.action, directory, name, w.params);
    const std::string path = std::string(directory).append(name);
    if (target.empty() || last_name(target) == name)
        note(w, path, target, false);
    else
        note(w, path, target, false, NotDoneReason::own_file);
}

// One file by a walk action.
void walk_file(Walk& w, const std::string& directory, std::string_view name) {
    RunContext& ctx = w.ctx;
    const Global& g = ctx.g;
    RunState& st = w.st;
    NotDoneReason refused = NotDoneReason::none;
    std::string target = walk_target(w, directory, name, refused);
    if (refused != NotDoneReason::none) {
        note(w, w.path.assign(directory).append(name), {}, false, refused);
    } else if (target.empty()) {
        note(w, w.path.assign(directory).append(name), {}, false);
    } else if (would_hide(name, target)) {
        // The new name would hide the file: it stays as it is.
        note(w, w.path.assign(directory).append(name), target, false, NotDoneReason::would_hide);
    } else if (w.held != nullptr && last_name(target) != name) {
        w.held->hold(name, last_name(target), 0, 0);
    } else {
        st.altname.assign(directory).append(name);
        st.undopfad_alt = st.altname;
        st.undopfad_neu = target;
        // Every renamed file is recorded, also one whose name stays; the record reaches the
        // disk first, so that a run stopped at any point leaves every renamed file in the
        // journal. The paths are the batch's own when it tells how the rename came out.
        w.batch.rename(st.altname, target, {.flags = on(g.logbuch_an) ? kLogged : uint8_t{0}});
    }
    // The folder's new spelling is asked for by its first file only.
    if (w.folder_target == nullptr || !w.folder_target->empty()) return;
    if (w.action == Action::upper_case)
        rename_folder(w, host::utf8::to_upper(ctx.tree.aktueller_ordner));
    if (w.action == Action::lower_case)
        rename_folder(w, host::utf8::to_lower(ctx.tree.aktueller_ordner));
}

// How a step of a held rename came out (see carry_out_held); the file's own path is its path
// before the run. A cycle's first step is told with its last, unless it is refused (the file
// keeps its name, and the last step, refused too, says nothing more); a last step refused after
// the first was made takes the file back to its own name, recorded like every rename.
bool held_step_done(Walk& w, const WriteAhead::ItemEnd& end) {
    const std::string& own = w.held_own[end.label.entry];
    const std::string_view neu = end.new_path;
    const host::Error e = end.error;
    if (!end.recorded) {
        note_now(w, own, neu, false, FileFate::not_done, NotDoneReason::journal_not_written);
        return false;
    }
    if ((end.label.flags & kToTemporary) != 0) {
        if (e == host::err::ok) return true;
        w.cycle_refused.push_back(own);
    } else if ((end.label.flags & kFromTemporary) != 0 && e != host::err::ok) {
        if (std::find(w.cycle_refused.begin(), w.cycle_refused.end(), own) != w.cycle_refused.end())
            return true;
        // The step's path lies in the batch being carried out; the rename goes into the next.
        w.batch.rename(std::string(end.old_path), own, {.flags = kTakeBack});
    }
    if (e != host::err::ok) {
        note_now(w, own, neu, false, FileFate::not_done, reason_of(e), e);
        return true;
    }
    if (on(w.ctx.g.logbuch_an)) {
        w.st.altname = own;
        log_schreiben(w.st, w.ctx.logbooks, w.ctx.messages, w.st.logbuchname, std::string(neu));
    }
    note_now(w, own, neu, false, FileFate::renamed);
    return true;
}

// "Suchen und Ersetzen": the folder's renames, once its last file is named, in the order that
// frees each target first. A cycle's step to its temporary name ends its batch and reaches the
// disk before any record of the cycle's other steps is written (see the folder run). False when
// the journal could not take a record.
bool carry_out_held(Walk& w, const std::string& directory, const FolderEntries& entries) {
    std::vector<std::string> names;
    if (w.held->needs_order())
        for (std::size_t k = 0; k < entries.size(); ++k) names.emplace_back(entries[k].name);
    for (const replace::HeldRenames::Step& s : w.held->take(names)) {
        if (!carry_out(w)) return false;
        const uint8_t kind = s.kind == replace::StepKind::to_temporary     ? kToTemporary
                             : s.kind == replace::StepKind::from_temporary ? kFromTemporary
                                                                           : 0;
        w.held_own.push_back(directory + std::string(s.old_name));
        w.batch.rename(directory + s.from, directory + s.to,
                       {.entry = static_cast<uint32_t>(w.held_own.size() - 1),
                        .flags = static_cast<uint8_t>(kHeldStep | kind)});
        if (s.kind != replace::StepKind::to_temporary) continue;
        if (!carry_out(w, true)) return false;
        // As in the folder run: a folder that cannot be synced leaves the step as durable as
        // the disk makes it by itself.
        (void)w.ctx.fs.sync_folder(directory);
    }
    return true;
}

// A chain action renames nothing in the walk: it only remembers the deepest folder with a file,
// the last one met among equally deep ones.
void note_chain_file(RunContext& ctx, const std::string& directory) {
    const auto l = static_cast<int32_t>(directory.size());
    if (l >= ctx.tree.depth) ctx.tree.tiefster_ordner = directory;
    if (l > ctx.tree.depth) ctx.tree.depth = l;
}

WalkEnd walk(Walk& w, std::string directory, bool is_start) {
    RunContext& ctx = w.ctx;
    w.st.logbuchname = std::string(program_files::logbuch::unterverzeichnis);
    with_separator(directory);

    const auto cannot_enter = [&](host::Error e) {
        std::string folder = directory;
        folder.pop_back();
        note(w, folder, {}, true, NotDoneReason::folder_replaced, e);
        return WalkEnd::finished;
    };
    const host::Result<host::FolderStamp> stamped = ctx.fs.folder_stamp(directory);
    if (!stamped.ok()) return cannot_enter(stamped.error);
    const host::FolderStamp& stamp = stamped.value();
    if (!w.seen.emplace(stamp.device, stamp.inode).second) return WalkEnd::finished;
    // The whole listing is read before anything in it is renamed, so no file is met twice.
    FolderEntries entries;
    if (const host::Error e = entries.read(ctx.fs, directory); e != host::err::ok)
        return cannot_enter(e);
    const OwnFiles::Kind folder_kind = w.own.kind(stamp);
    const bool renamable = !is_start && !w.own.holds_own_folder(stamp);
    const bool chain = info(w.action).walk == WalkRule::chain;
    std::string folder_target;  // this folder's new path, asked for by its first file
    bool holds_file = false;
    // "Suchen und Ersetzen" holds the folder's renames; a folder below holds its own.
    replace::HeldRenames held;
    struct Holding {
        Walk& w;
        replace::HeldRenames* outer;
        ~Holding() { w.held = outer; }
    } holding{w, w.held};
    if (w.replacer) w.held = &held;
    for (std::size_t k = 0; k < entries.size(); ++k) {
        const FolderEntries::Entry e = entries[k];
        if (!carry_out(w)) return WalkEnd::journal_not_written;
        const bool matched = host::matches_pattern(e.name, w.mask);
        // A link is a name of its own: the walk never follows one into a folder, so nothing
        // outside the tree is reached, and a link to a folder is no folder of the tree.
        const bool walked = matched && !(e.is_link && e.is_folder);
        // A chain action's walk counts nothing: its passes count the chain's files.
        const bool counted = walked && !chain;
        if (!ctx.progress.tick(counted ? w.done + 1 : w.done, -1))
            return (held.empty() || carry_out_held(w, directory, entries)) && carry_out(w, true)
                       ? WalkEnd::program_ending
                       : WalkEnd::journal_not_written;
        if (!walked) continue;
        if (counted) ++w.done;
        if (w.ordered != nullptr) w.ordered->meet(std::string(directory).append(e.name));
        // A name the journal could not hold is never renamed, nor a path built through it.
        if (!e.renamable) {
            if (!chain)
                note(w, w.path.assign(directory).append(e.name), {}, e.is_folder,
                     NotDoneReason::not_renamable);
            continue;
        }
        if (e.is_folder) {
            const WalkEnd end = walk(w, std::string(directory).append(e.name), false);
            // A program that ends still makes the renames this folder decided, as the batch's.
            if (end == WalkEnd::program_ending && !held.empty() &&
                !(carry_out_held(w, directory, entries) && carry_out(w, true)))
                return WalkEnd::journal_not_written;
            if (end != WalkEnd::finished) return end;
            continue;
        }
        if (w.own.is_own(folder_kind, e.name)) {
            // A chain pass lists those in the folders it works on. The history's journals are
            // the program's alone, in a folder of their own: passed over without a word.
            if (!chain && folder_kind != OwnFiles::Kind::history_folder)
                own_file(w, directory, e.name);
            continue;
        }
        ctx.tree.aktueller_ordner.assign(directory, 0, directory.size() - 1);
        if (chain) {
            note_chain_file(ctx, directory);
            if (!holds_file && w.folders_with_files != nullptr)
                w.folders_with_files->push_back(directory);
            holds_file = true;
            continue;
        }
        w.folder_target = &folder_target;
        walk_file(w, directory, e.name);
        w.folder_target = nullptr;
    }
    if (!held.empty() && !carry_out_held(w, directory, entries))
        return WalkEnd::journal_not_written;
    directory.pop_back();
    rename_walked_folder(w, directory, folder_target, renamable, is_start);
    return WalkEnd::finished;
}

}  // namespace

WalkEnd GetAllFiles(RunContext& ctx, RunReport& report, std::string& directory,
                    const std::string& mask, std::vector<std::string>* folders_with_files) {
    with_separator(directory);
    const OwnFiles own(ctx.fs, ctx.g);
    // Without a rule the walk renames nothing, as with a delete action.
    const Action action = ctx.input.action.value_or(Action::delete_all);
    Walk w{.ctx = ctx,
           .report = report,
           .action = action,
           .params = ctx.input.params,
           .own = own,
           .mask = mask,
           .folders_with_files = folders_with_files};
    // "Suchen und Ersetzen" tells its entries in the walk's order, whatever the order of its
    // renames.
    OutcomeSink* const sink = ctx.outcomes;
    std::optional<replace::OrderedOutcomes> ordered;
    if (action == Action::replace) w.replacer.emplace(w.params.ersetzen);
    if (action == Action::replace && sink != nullptr) {
        ordered.emplace(sink);
        w.ordered = &*ordered;
        ctx.outcomes = &*ordered;
    }
    WalkEnd end = walk(w, directory, true);
    if (!carry_out(w, true)) end = WalkEnd::journal_not_written;
    // A cycle's file taken back to its own name is a rename the last batch gave.
    while (end != WalkEnd::journal_not_written && !w.batch.empty())
        if (!carry_out(w, true)) end = WalkEnd::journal_not_written;
    if (ordered) {
        ctx.outcomes = sink;
        ordered->flush();
    }
    report.altname = std::move(w.st.altname);
    return end;
}

}  // namespace ravelin::engine

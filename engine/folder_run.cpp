#include "engine/folder_run.hpp"

#include <algorithm>
#include <functional>
#include <string>

#include "engine/messages.hpp"
#include "engine/own_files.hpp"
#include "engine/replace/held_renames.hpp"
#include "engine/replace/ordered_outcomes.hpp"
#include "engine/replace_action.hpp"
#include "engine/rules.hpp"
#include "engine/run_state.hpp"
#include "engine/write_ahead.hpp"
#include "host/path_shape.hpp"
#include "journal/logbook.hpp"
#include "journal/program_files.hpp"
#include "journal/undo_journal.hpp"

namespace ravelin::engine {

using namespace std::string_view_literals;

namespace {

using host::last_name;

// Tells the sink (when there is one) how an entry came out.
void note(const RunContext& ctx, std::string_view path, std::string_view new_path, FileFate fate,
          NotDoneReason reason = NotDoneReason::none, host::Error error = host::err::ok) {
    if (ctx.outcomes == nullptr) return;
    ctx.outcomes->entry({path, last_name(new_path), false, fate, reason, error});
}

// The selected entries from one on, that the run leaves for a reason: a journal that cannot
// be written ends the run, and the file whose record failed and every selected one after it
// stay as they are and are listed; a program that ends lists nothing.
void leave_rest(const RunContext& ctx, const std::vector<ListedFile>& entries, std::size_t from,
                RunReport* report, NotDoneReason reason) {
    for (std::size_t i = from; i < entries.size(); ++i) {
        if (!entries[i].selected) continue;
        if (report != nullptr) report->not_done(entries[i].name, reason, host::err::ok, {});
        note(ctx, ctx.input.folder + entries[i].name, {}, FileFate::not_done, reason);
    }
}

// Reports each entry in its turn, after the renames decided before it: to the report, the sink
// and the count, and to the logbook once its rename is made. The batch hands back the entry's
// place in the list and the marks below, with the paths it was given.
class EntryReporter final : public WriteAhead::Listener {
  public:
    // The marks of a rename.
    static constexpr uint8_t kChanged = 1;  // its name changes (a rename without one is noted)
    static constexpr uint8_t kLogged = 2;   // it goes into the logbook
    // A cycle's steps (see replace/held_renames.hpp): to its temporary name, from it, and back
    // to the file's own name when the last step is refused.
    static constexpr uint8_t kToTemporary = 4;
    static constexpr uint8_t kFromTemporary = 8;
    static constexpr uint8_t kTakeBack = 16;

    EntryReporter(RunContext& ctx, RunState& st, RunReport& report, std::string_view logbook)
        : ctx_(ctx), st_(st), report_(report), logbook_(logbook) {}
    void set_batch(WriteAhead& batch) { batch_ = &batch; }
    // The entry whose record the journal could not take (once told).
    [[nodiscard]] std::size_t full_from() const { return full_from_; }

    bool item_ended(const WriteAhead::ItemEnd& end) override {
        const std::string_view alt = end.old_path;
        const std::string_view to = end.new_path;
        const ListedFile& file = ctx_.input.files[end.label.entry];
        if (!end.is_rename) {
            const NotDoneReason reason = end.label.left_for;
            if (reason == NotDoneReason::none) {
                note(ctx_, alt, to, FileFate::unchanged);
            } else {
                report_.not_done(file.name, reason, host::err::ok, last_name(to));
                note(ctx_, alt, to, FileFate::not_done, reason);
            }
            return true;
        }
        if (!end.recorded) {
            full_from_ = end.label.entry;
            return false;
        }
        const uint8_t flags = end.label.flags;
        if ((flags & (kToTemporary | kFromTemporary | kTakeBack)) != 0 &&
            !cycle_step(end.label.entry, flags, end.error, alt))
            return true;
        // A cycle's last step tells of the file under the name it had.
        const std::string_view from = (flags & kFromTemporary) != 0
                                          ? own_path_.assign(ctx_.input.folder).append(file.name)
                                          : alt;
        if (end.error != host::err::ok) {
            report_.not_done(file.name, reason_of(end.error), end.error, last_name(to));
            note(ctx_, from, to, FileFate::not_done, reason_of(end.error), end.error);
            return true;
        }
        // Renamed when its own name changes: a word-capital path may change only the folder
        // part's capitals, which the journal and the count take, but the name stays.
        const bool changed = (flags & kChanged) != 0;
        note(ctx_, from, to,
             changed && last_name(to) != file.name ? FileFate::renamed : FileFate::unchanged);
        if (!changed) return true;
        ++st_.anzahl_geaendert;
        if ((end.label.flags & kLogged) != 0) {
            st_.logbuchname.assign(logbook_);
            st_.altname.assign(from);
            new_path_.assign(to);
            log_schreiben(st_, ctx_.logbooks, ctx_.messages, st_.logbuchname, new_path_);
        }
        return true;
    }

  private:
    // A step of a cycle, made or refused: false when nothing is to be told of it. The first
    // step is told with the last, unless it is refused (the file keeps its name, and the last
    // step, refused too, says nothing more). A last step refused after the first was made
    // takes the file back to its own name, recorded like every rename.
    bool cycle_step(uint32_t tag, uint8_t how, host::Error e, std::string_view old_path) {
        if ((how & kTakeBack) != 0) return false;
        if ((how & kToTemporary) != 0) {
            if (e == host::err::ok) return false;
            cycle_refused_.push_back(tag);
            return true;
        }
        if (e == host::err::ok) return true;
        if (std::find(cycle_refused_.begin(), cycle_refused_.end(), tag) != cycle_refused_.end())
            return false;
        const std::string own = ctx_.input.folder + ctx_.input.files[tag].name;
        // The step's path lies in the batch being carried out; the rename goes into the next.
        batch_->rename(std::string(old_path), own, {.entry = tag, .flags = kTakeBack});
        return true;
    }

    RunContext& ctx_;
    RunState& st_;
    RunReport& report_;
    std::string_view logbook_;
    WriteAhead* batch_ = nullptr;
    std::string new_path_;  // the logged rename's, kept from one to the next
    std::size_t full_from_ = 0;
    std::vector<uint32_t> cycle_refused_;  // cycles whose first step was refused
    std::string own_path_;
};

// "Suchen und Ersetzen": the renames of the folder held back until every file is named, then
// handed to the batch in the order that frees each target first. A cycle's step to its
// temporary name ends its batch and reaches the disk before any record of the cycle's other
// steps is written: so a journal that holds the last step's record (from the temporary name)
// is never found beside the folder as it was before the cycle, where the restore could not
// tell a cycle made from one never begun. Returns false when the journal could not take a
// record; full_from then tells the first step of the batch that stopped there.
bool carry_out_held(RunContext& ctx, replace::HeldRenames& held, WriteAhead& batch,
                    const std::function<bool()>& carry_out,
                    std::vector<replace::HeldRenames::Step>& steps, std::size_t& full_from) {
    std::vector<std::string> names;
    if (held.needs_order())
        for (const ListedFile& e : ctx.input.files.items()) names.push_back(e.name);
    steps = held.take(names);
    const std::string& folder = ctx.input.folder;
    std::size_t batch_from = 0;  // the first step of the batch being filled
    for (std::size_t k = 0; k < steps.size(); ++k) {
        if (batch.full()) {
            if (!carry_out()) return full_from = batch_from, false;
            batch_from = k;
        }
        const replace::HeldRenames::Step& s = steps[k];
        const uint8_t kind = s.kind == replace::StepKind::to_temporary ? EntryReporter::kToTemporary
                             : s.kind == replace::StepKind::from_temporary
                                 ? EntryReporter::kFromTemporary
                                 : 0;
        batch.rename(folder + s.from, folder + s.to,
                     {.entry = s.tag, .flags = static_cast<uint8_t>(s.how | kind)});
        if (s.kind != replace::StepKind::to_temporary) continue;
        if (!carry_out()) return full_from = batch_from, false;
        // A folder that cannot be synced leaves the step as durable as the disk makes it by
        // itself: the run goes on, as it does past the batch's own folder syncs.
        (void)ctx.fs.sync_folder(folder);
        batch_from = k + 1;
    }
    return true;
}

void walk_list(RunContext& ctx, RunState& st, RunReport& report, Action action) {
    const Global& g = ctx.g;
    const ActionParams& params = ctx.input.params;
    const std::string& folder = ctx.input.folder;
    const std::string_view logbook = info(action).logbook;
    const bool is_proper = action == Action::word_capitals;
    const bool is_blanks = action == Action::no_blanks;
    const std::vector<ListedFile>& entries = ctx.input.files.items();
    const auto count = static_cast<int32_t>(entries.size());
    const OwnFiles own(ctx.fs, g);
    const OwnFiles::Kind folder_kind = own.kind(folder);
    const bool logging = !logbook.empty() && on(g.logbuch_an);
    std::string neu;  // kept from one file to the next, as st.altname is
    // The batch's renames are decided ahead, in order, by the checks that need no look at the
    // disk; what the run reports waits in the batch in its turn.
    EntryReporter reporter(ctx, st, report, logbook);
    WriteAhead batch(ctx, reporter, /*refusals_go_on=*/true);
    reporter.set_batch(batch);
    bool journal_full = false;
    const auto carry_out = [&] {
        if (batch.flush() != WriteAhead::End::journal_full) return true;
        journal_full = true;
        return false;
    };
    // "Suchen und Ersetzen" compiles its rule once and counts the selected files in the
    // list's order.
    std::optional<ReplaceNamer> replacer;
    replace::HeldRenames held;
    if (action == Action::replace) replacer.emplace(params.ersetzen);
    // Its renames go once every file is named; false when the journal could not take a record,
    // the files from the step it stopped at on listed (once each).
    const auto carry_out_renames = [&] {
        if (held.empty()) return true;
        std::vector<replace::HeldRenames::Step> steps;
        std::size_t from = 0;
        if (carry_out_held(ctx, held, batch, carry_out, steps, from)) return true;
        while (from < steps.size() && steps[from].tag != reporter.full_from()) ++from;
        std::vector<uint32_t> listed;
        for (std::size_t k = from; k < steps.size(); ++k) {
            const uint32_t tag = steps[k].tag;
            if (std::find(listed.begin(), listed.end(), tag) != listed.end()) continue;
            listed.push_back(tag);
            report.not_done(entries[tag].name, NotDoneReason::journal_not_written, host::err::ok,
                            {});
            note(ctx, folder + entries[tag].name, {}, FileFate::not_done,
                 NotDoneReason::journal_not_written);
        }
        return false;
    };
    NotDoneReason refused_for = NotDoneReason::rule_refused;
    const auto left = [&](uint32_t index, NotDoneReason reason) {
        batch.note(st.altname, neu, {.entry = index, .left_for = reason});
    };

    for (int32_t pos = 0; pos < count; ++pos) {
        st.listenpos = pos;
        if (batch.full() && !carry_out()) break;
        if (!ctx.progress.tick(pos, count)) {  // the program is ending
            if (!carry_out_renames())
                return leave_rest(ctx, entries, static_cast<std::size_t>(pos), &report,
                                  NotDoneReason::journal_not_written);
            if (!carry_out()) break;
            return leave_rest(ctx, entries, static_cast<std::size_t>(pos), nullptr,
                              NotDoneReason::program_ending);
        }
        // The list stays as it was while the run works; should it shrink, the run ends there.
        if (pos >= static_cast<int32_t>(entries.size())) break;
        const ListedFile& entry = entries[pos];
        if (!entry.selected) continue;
        const auto index = static_cast<uint32_t>(pos);
        st.altname = entry.name;
        RuleResult r;
        if (replacer) {
            ReplaceNamer::Named n = replacer->next(ctx.fs, folder, st.altname);
            r = {n.outcome, std::move(n.new_name), false};
            refused_for = n.reason;
        } else {
            r = apply_rule(action, {st.altname, folder, st.listenpos, count}, params);
        }
        st.altname.insert(0, folder);
        neu.clear();
        if (r.outcome == RuleVerdict::skip) {
            if (ctx.outcomes != nullptr) batch.note(st.altname, entry.name, {.entry = index});
            continue;
        }
        if (r.outcome == RuleVerdict::rename && is_proper)
            neu = r.new_name;
        else if (r.outcome == RuleVerdict::rename)
            neu.append(folder).append(r.new_name);
        const bool changed = r.outcome == RuleVerdict::rename && neu != st.altname;
        // A name the journal could not hold is never renamed; it is listed when its rule
        // would change it.
        if (!entry.renamable) {
            if (r.outcome != RuleVerdict::rename || changed)
                left(index, NotDoneReason::not_renamable);
            else if (ctx.outcomes != nullptr)
                left(index, NotDoneReason::none);
            continue;
        }
        if (r.outcome != RuleVerdict::rename) {
            left(index, refused_for);
            continue;
        }
        if (changed && own.is_own(folder_kind, entry.name)) {
            left(index, NotDoneReason::own_file);
            continue;
        }
        if (changed && would_hide(st.altname, neu)) {
            left(index, NotDoneReason::would_hide);
            continue;
        }
        // The record reaches the disk before the rename, so that no renamed file can be
        // missing from the journal, whenever the run may be stopped or the power cut.
        const bool logged = logging && (!is_blanks || r.treffer);
        const auto marks = static_cast<uint8_t>((changed ? EntryReporter::kChanged : 0) |
                                                (logged ? EntryReporter::kLogged : 0));
        if (replacer && changed) {
            held.hold(entry.name, r.new_name, index, marks);
            continue;
        }
        batch.rename(st.altname, neu, {.entry = index, .flags = marks}, changed);
    }
    // The last batch: a journal full is kept in journal_full.
    if (!journal_full && !carry_out_renames()) return;
    if (!journal_full) (void)carry_out();
    // A cycle's file taken back to its own name is a rename the last batch gave.
    while (!journal_full && !batch.empty()) (void)carry_out();
    // A journal that cannot be written ends the run: the file whose record failed and every
    // selected one after it stay as they are and are listed.
    if (journal_full)
        leave_rest(ctx, entries, reporter.full_from(), &report, NotDoneReason::journal_not_written);
}

}  // namespace

std::string_view logbook_of_action(std::string_view aktion) {
    const std::optional<Action> action = parse_action(aktion);
    return action ? info(*action).logbook : std::string_view();
}

RunReport folder_run(RunContext& ctx) {
    RunReport report;
    RunState st;
    const std::optional<Action> action = ctx.input.action;
    if (!action) {
        // One button: the answer says nothing.
        (void)ctx.view.message_box(
            host::cat("Nischt ausgewählt oder ...\rFehler im Programm - peinlich, peinlich.."sv),
            MsgButtons::ok, MsgIcon::information,
            std::string("Diese Meldung dürfte NIE erscheinen"sv));
        return report;
    }
    const auto session = ctx.fs.open_session(ctx.input.folder);  // the folder as listed, held
    ctx.journal.begin_run(ctx.input.journal_folder);
    ctx.logbooks.begin_run(ctx.input.journal_folder);
    // "Suchen und Ersetzen" tells its entries in the list's order, whatever the order of its
    // renames.
    OutcomeSink* const sink = ctx.outcomes;
    std::optional<replace::OrderedOutcomes> ordered;
    if (*action == Action::replace && sink != nullptr) {
        ordered.emplace(sink);
        for (const ListedFile& e : ctx.input.files.items())
            ordered->meet(ctx.input.folder + e.name);
        ctx.outcomes = &*ordered;
    }
    walk_list(ctx, st, report, *action);
    if (ordered) {
        ctx.outcomes = sink;
        ordered->flush();
    }
    report.show_count = true;
    report.changed = st.anzahl_geaendert;
    show_failures(ctx.messages, ctx.logbooks.end_run());
    ctx.journal.end_run();
    return report;
}

}  // namespace ravelin::engine

#include "engine/folder_run.hpp"

#include <algorithm>
#include <string>

#include "engine/own_files.hpp"
#include "engine/replace_action.hpp"
#include "engine/rules.hpp"
#include "engine/run_state.hpp"
#include "engine/write_ahead.hpp"
#include "journal/logbook.hpp"
#include "journal/program_files.hpp"
#include "journal/undo_journal.hpp"

namespace ravelin::engine {

using namespace host::literals;

namespace {

std::string_view last_name(std::string_view path) {
    const std::size_t p = path.rfind(host::kSeparator);
    return p == std::string_view::npos ? path : path.substr(p + 1);
}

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

    EntryReporter(RunContext& ctx, RunState& st, RunReport& report, std::string_view logbook)
        : ctx_(ctx), st_(st), report_(report), logbook_(logbook) {}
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
        if (end.error != host::err::ok) {
            report_.not_done(file.name, reason_of(end.error), end.error, last_name(to));
            note(ctx_, alt, to, FileFate::not_done, reason_of(end.error), end.error);
            return true;
        }
        // Renamed when its own name changes: a word-capital path may change only the folder
        // part's capitals, which the journal and the count take, but the name stays.
        const bool changed = (end.label.flags & kChanged) != 0;
        note(ctx_, alt, to,
             changed && last_name(to) != file.name ? FileFate::renamed : FileFate::unchanged);
        if (!changed) return true;
        ++st_.anzahl_geaendert;
        if ((end.label.flags & kLogged) != 0) {
            st_.logbuchname.assign(logbook_);
            st_.altname.assign(alt);
            new_path_.assign(to);
            log_schreiben(st_, ctx_.logbooks, st_.logbuchname, new_path_);
        }
        return true;
    }

  private:
    RunContext& ctx_;
    RunState& st_;
    RunReport& report_;
    std::string_view logbook_;
    std::string new_path_;  // the logged rename's, kept from one to the next
    std::size_t full_from_ = 0;
};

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
    bool journal_full = false;
    const auto carry_out = [&] {
        if (batch.flush() != WriteAhead::End::journal_full) return true;
        journal_full = true;
        return false;
    };
    // "Suchen und Ersetzen" compiles its rule once and counts the selected files in the
    // list's order.
    std::optional<ReplaceNamer> replacer;
    if (action == Action::replace) replacer.emplace(params.ersetzen);
    NotDoneReason refused_for = NotDoneReason::rule_refused;
    const auto left = [&](uint32_t index, NotDoneReason reason) {
        batch.note(st.altname, neu, {.entry = index, .left_for = reason});
    };

    for (int32_t pos = 0; pos < count; ++pos) {
        st.listenpos = pos;
        if (batch.full() && !carry_out()) break;
        if (!ctx.ports.keep_responsive()) {  // the program is ending
            if (!carry_out()) break;
            return leave_rest(ctx, entries, static_cast<std::size_t>(pos), nullptr,
                              NotDoneReason::program_ending);
        }
        ctx.ports.next_busy_colour();
        ctx.ports.files_done(pos, count);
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
        if (r.outcome == Outcome::skip) {
            if (ctx.outcomes != nullptr) batch.note(st.altname, entry.name, {.entry = index});
            continue;
        }
        if (r.outcome == Outcome::rename && is_proper)
            neu = r.new_name;
        else if (r.outcome == Outcome::rename)
            neu.append(folder).append(r.new_name);
        const bool changed = r.outcome == Outcome::rename && neu != st.altname;
        // A name the journal could not hold is never renamed; it is listed when its rule
        // would change it.
        if (!entry.renamable) {
            if (r.outcome != Outcome::rename || changed)
                left(index, NotDoneReason::not_renamable);
            else if (ctx.outcomes != nullptr)
                left(index, NotDoneReason::none);
            continue;
        }
        if (r.outcome != Outcome::rename) {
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
        batch.rename(st.altname, neu, {.entry = index, .flags = marks}, changed);
    }
    if (!journal_full) (void)carry_out();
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
        (void)ctx.view.message_box(
            host::cat("Nischt ausgewählt oder ...\rFehler im Programm - peinlich, peinlich.."_cp),
            MsgButtons::ok, MsgIcon::information,
            std::string("Diese Meldung dürfte NIE erscheinen"_cp));
        return report;
    }
    const auto session = ctx.fs.open_session(ctx.input.folder);  // the folder as listed, held
    ctx.journal.begin_run(ctx.input.journal_folder);
    ctx.logbooks.begin_run(ctx.input.journal_folder);
    walk_list(ctx, st, report, *action);
    report.show_count = true;
    report.changed = st.anzahl_geaendert;
    ctx.logbooks.end_run();
    ctx.journal.end_run();
    return report;
}

}  // namespace ravelin::engine

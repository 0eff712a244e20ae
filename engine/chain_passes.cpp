#include "engine/chain_passes.hpp"

#include <algorithm>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/folder_listing.hpp"
#include "engine/own_files.hpp"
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

constexpr std::size_t kMaxChain = 10;

using host::with_separator;

// The chain: the start folder, then each folder below it on the way to tiefster_ordner.
// Returns the number of chain folders, which may exceed the ten that kettenordner holds.
int build_chain(RunContext& ctx) {
    TreeState& t = ctx.tree;
    t.kettenordner.fill({});
    const std::string& deepest = t.tiefster_ordner;
    std::string start = ctx.input.start_folder;
    with_separator(start);
    if (deepest.empty() || !deepest.starts_with(start)) return 0;
    int count = 0;
    const auto add = [&](std::size_t length) {
        if (count < static_cast<int>(kMaxChain)) t.kettenordner[count] = deepest.substr(0, length);
        ++count;
    };
    add(start.size());
    for (std::size_t i = start.size(); i < deepest.size(); ++i)
        if (deepest[i] == host::kSeparator) add(i + 1);
    return count;
}

// A chain folder the pass could reach, listed once for the whole pass as the file list would
// show it.
struct ChainFolder {
    std::string path;    // as the chain names it, ending in the separator
    ListedFolder shown;  // what the pass listed there, which the window is shown
};

// Lists each chain folder once: the pass counts its files from these listings and works
// through them, and the window is shown each folder with them (it reads none of them itself).
// A folder that cannot be found is left out: the run cannot reach it.
std::vector<ChainFolder> list_chain(RunContext& ctx, std::size_t folders) {
    std::vector<ChainFolder> chain;
    const std::string hidden = ctx.journal.path();  // the list never shows the journal
    for (std::size_t k = 0; k < folders; ++k) {
        const std::string& folder = ctx.tree.kettenordner[k];
        host::Result<std::string> resolved = ctx.fs.resolve(folder);
        if (!resolved.ok()) continue;
        std::string real = std::move(resolved).value();
        with_separator(real);
        FolderListing listing;
        const host::Error listed =
            list_folder(ctx.fs, real, ctx.input.pattern, hidden, listing);  // empty on failure
        chain.push_back(
            {folder,
             {std::move(real), std::move(listing.files), std::move(listing.subfolders), listed}});
    }
    return chain;
}

// Shows each chain folder in turn and adds up its files; the program's own files stay out of
// the count.
int32_t count_files(RunContext& ctx, const std::vector<ChainFolder>& chain, const OwnFiles& own) {
    int32_t sum = 0;
    for (const ChainFolder& c : chain) {
        ctx.progress.folder_reached(c.shown);
        const OwnFiles::Kind kind = own.kind(c.path);
        for (const ListedFile& e : c.shown.files)
            if (!own.is_own(kind, e.name)) ++sum;
    }
    return sum;
}

// The folders the pass works through.
void take(const std::vector<ChainFolder>& chain, std::vector<std::string>& worked) {
    for (const ChainFolder& c : chain) worked.push_back(c.path);
}

// The pass reaches a chain folder to work through it: the window is told of it, and the run is
// to end there unless the pass reaches another.
void reach(RunContext& ctx, RunReport& report, const ChainFolder& c) {
    ctx.progress.folder_reached(c.shown);
    report.end_folder = c.path;
}

void chain_too_long(RunContext& ctx, std::string_view chain) {
    // One button: the answer says nothing.
    (void)ctx.view.message_box(
        host::cat("Die Kette der Unterverzeichnisse ist länger als 10 Ordner.\r"sv, chain),
        MsgButtons::ok, MsgIcon::information, std::string("Hinweis"sv));
}

// Tells the sink (when there is one) how an entry of a pass came out.
void note(RunContext& ctx, std::string_view path, std::string_view new_name, FileFate fate,
          NotDoneReason reason = NotDoneReason::none, host::Error error = host::err::ok) {
    if (ctx.outcomes != nullptr) ctx.outcomes->entry({path, new_name, false, fate, reason, error});
}

// Reports each entry of a pass in its turn, after the renames decided before it; the paths are
// the entry's old and new ones in its chain folder, whose length the label's entry gives. The
// numbering ends at its first failure, the file listed by its name; the shortening lists a file
// that could not be renamed by the name it was to get, and goes on unless the journal is full.
class PassReporter final : public WriteAhead::Listener {
  public:
    enum class Pass : uint8_t { numbering, shortening };

    PassReporter(RunContext& ctx, RunReport& report, Pass pass)
        : ctx_(ctx), report_(report), pass_(pass) {
        st_.logbuchname = std::string(program_files::logbuch::unterverzeichnis);
    }
    // Whether the pass ended before its last file.
    [[nodiscard]] bool ended() const { return ended_; }
    // The files the shortening renamed.
    [[nodiscard]] int32_t shortened() const { return shortened_; }

    bool item_ended(const WriteAhead::ItemEnd& end) override {
        const std::string_view alt = end.old_path;
        const std::string_view name = alt.substr(end.label.entry);
        const std::string_view new_name = end.new_path.substr(end.label.entry);
        if (!end.is_rename) {
            const NotDoneReason reason = end.label.left_for;
            if (reason == NotDoneReason::none) {
                note(ctx_, alt, new_name, FileFate::unchanged);
                return true;
            }
            note(ctx_, alt, new_name, FileFate::not_done, reason);
            // One of the program's own files stays, listed by its name as the folder run
            // lists it; a name the pass may not give is a rename that failed.
            if (reason != NotDoneReason::own_file) return failed(name, new_name);
            report_.not_done(std::string(name), reason, host::err::ok, new_name);
            return true;
        }
        if (!end.recorded) {
            note(ctx_, alt, new_name, FileFate::not_done, NotDoneReason::journal_not_written);
            report_.not_processed.emplace_back(name);
            ended_ = true;
            return false;
        }
        if (end.error != host::err::ok) {
            note(ctx_, alt, new_name, FileFate::not_done, reason_of(end.error), end.error);
            return failed(name, new_name);
        }
        note(ctx_, alt, new_name, FileFate::renamed);
        if (pass_ == Pass::shortening) {
            ++shortened_;
        } else if (on(ctx_.g.logbuch_an)) {
            st_.altname.assign(alt);
            new_path_.assign(end.new_path);
            log_schreiben(st_, ctx_.logbooks, ctx_.messages, st_.logbuchname, new_path_);
        }
        return true;
    }

  private:
    // A file the pass could not rename.
    bool failed(std::string_view name, std::string_view new_name) {
        if (pass_ == Pass::shortening) {
            // The name the file was to get: that is the one already taken.
            report_.not_processed.emplace_back(new_name);
            return true;
        }
        report_.not_processed.emplace_back(name);
        ended_ = true;
        return false;
    }

    RunContext& ctx_;
    RunReport& report_;
    Pass pass_;
    RunState st_;
    std::string new_path_;  // a logged rename's, kept from one to the next
    bool ended_ = false;
    int32_t shortened_ = 0;
};

// Decides one pass rename into the batch: a name the journal cannot hold or one a dot would hide
// is refused in its turn; otherwise the rename waits in the batch with its record, which reaches
// the disk before it.
void pass_rename(WriteAhead& batch, const ListedFile& e, const std::string& alt,
                 const std::string& neu, uint32_t folder_size) {
    if (!e.renamable || would_hide(alt, neu)) {
        const NotDoneReason reason =
            !e.renamable ? NotDoneReason::not_renamable : NotDoneReason::would_hide;
        batch.note(alt, neu, {.entry = folder_size, .left_for = reason});
        return;
    }
    batch.rename(alt, neu, {.entry = folder_size});
}

// Carries the batch out when it is full, or now (at the end of a chain folder: the next one is
// shown only after its renames). False when the pass ends there.
bool carry_out(WriteAhead& batch, bool now = false) {
    if (!now && !batch.full()) return true;
    return batch.flush() == WriteAhead::End::done;
}

}  // namespace

void leave_outside_chain(RunContext& ctx, RunReport& report,
                         const std::vector<std::string>& folders_with_files,
                         const std::vector<std::string>& worked) {
    for (const std::string& folder : folders_with_files) {
        if (std::find(worked.begin(), worked.end(), folder) != worked.end()) continue;
        // Named as the walk names a folder, without its separator.
        std::string path = folder;
        if (path.size() > 1) path.pop_back();
        report.not_done(path, NotDoneReason::outside_chain, host::err::ok, {});
        if (ctx.outcomes != nullptr)
            ctx.outcomes->entry({path, {}, true, FileFate::not_done, NotDoneReason::outside_chain});
    }
}

void alter_ordner(RunContext& ctx) {
    const auto hint = [&] {
        // One button: the answer says nothing.
        (void)ctx.view.message_box(
            std::string("Klicken Sie zur Aktualisierung der Verzeichnisnamen\r"
                        "bitte auf die/den übergeordneten Ordner"sv),
            MsgButtons::ok, MsgIcon::information, std::string("Hinweis"sv));
    };
    const host::Result<std::string> looked_up = ctx.journal.find();
    if (!looked_up.ok()) return hint();
    const std::string& undo_gefunden = looked_up.value();

    std::string longest;
    if (host::utf8::to_upper(undo_gefunden) == program_files::undo_journal_upper) {
        const journal::JournalRecords read = ctx.journal.read(undo_gefunden);
        const host::Error read_fault = read.error;
        const journal::Records& records = read.records;
        if (read_fault != host::err::ok) return hint();
        ctx.view.process_events();
        for (std::size_t i = 0; i < records.size(); ++i) {
            // Among equally long new paths the first one wins.
            std::string neu = records.neu(i);
            if (neu.find(host::kSeparator) != std::string::npos && neu.size() > longest.size())
                longest = std::move(neu);
        }
        if (read.read_error != host::err::ok) return hint();
    }
    const std::size_t p = longest.rfind(host::kSeparator);
    ctx.tree.proper_ziel = p == std::string::npos ? std::string() : longest.substr(0, p + 1);
}

void unter_nummer(RunContext& ctx, RunReport& report, std::vector<std::string>& worked) {
    const Global& g = ctx.g;
    TreeState& t = ctx.tree;
    t.laufnummer = 0;
    const int chain_length = build_chain(ctx);
    if (chain_length > static_cast<int>(kMaxChain)) {
        chain_too_long(ctx, "Es wurde nichts nummeriert."sv);
        return;
    }
    const OwnFiles own(ctx.fs, g);
    const std::vector<ChainFolder> chain = list_chain(ctx, static_cast<std::size_t>(chain_length));
    take(chain, worked);
    const int32_t total = count_files(ctx, chain, own);
    const double sum = static_cast<double>(total) + ctx.input.params.startzahl;

    // The renames wait in batches whose records reach the disk first; the first failure ends
    // the pass, and what is numbered stays numbered.
    PassReporter reporter(ctx, report, PassReporter::Pass::numbering);
    WriteAhead batch(ctx, reporter, /*refusals_go_on=*/false);
    std::string alt, neu;  // kept from one file to the next
    for (const ChainFolder& c : chain) {
        if (reporter.ended()) break;
        const std::string& kettenordner = c.path;
        reach(ctx, report, c);
        const OwnFiles::Kind kind = own.kind(kettenordner);
        const auto folder_size = static_cast<uint32_t>(kettenordner.size());
        for (const ListedFile& e : c.shown.files) {
            if (!carry_out(batch) || reporter.ended()) return;
            alt.assign(kettenordner).append(e.name);
            if (own.is_own(kind, e.name)) {  // not numbered, nor counted
                if (kind != OwnFiles::Kind::history_folder)
                    batch.note(alt, alt,
                               {.entry = folder_size, .left_for = NotDoneReason::own_file});
                continue;
            }
            ++t.laufnummer;
            if (!ctx.progress.tick(t.laufnummer, total)) {  // the program is ending
                // What waits is carried out; the pass ends here however it went.
                (void)carry_out(batch, true);
                return;
            }
            neu.assign(kettenordner)
                .append(nummer_text(t.laufnummer + ctx.input.params.startzahl - 1, sum))
                .append(e.name);
            pass_rename(batch, e, alt, neu, folder_size);
        }
        if (!carry_out(batch, true)) return;
    }
}

void unter_kapp(RunContext& ctx, RunReport& report, std::vector<std::string>& worked) {
    const Global& g = ctx.g;
    const int chain_length = build_chain(ctx);
    const auto folders = std::min<std::size_t>(static_cast<std::size_t>(chain_length), kMaxChain);
    const OwnFiles own(ctx.fs, g);
    const std::vector<ChainFolder> chain = list_chain(ctx, folders);
    take(chain, worked);
    const int32_t total = count_files(ctx, chain, own);
    report.show_total = true;
    report.total = total;
    int32_t done = 0;

    // The renames wait in batches whose records reach the disk first; a failed one is listed
    // under the name the file was to get, and the pass goes on.
    PassReporter reporter(ctx, report, PassReporter::Pass::shortening);
    WriteAhead batch(ctx, reporter, /*refusals_go_on=*/false);
    std::string alt, neu;  // kept from one file to the next
    for (const ChainFolder& c : chain) {
        if (reporter.ended()) break;
        const std::string& folder = c.path;
        reach(ctx, report, c);
        const OwnFiles::Kind kind = own.kind(folder);
        const auto folder_size = static_cast<uint32_t>(folder.size());
        for (const ListedFile& e : c.shown.files) {
            if (!carry_out(batch) || reporter.ended()) break;
            const bool own_file = own.is_own(kind, e.name);
            if (!own_file) {
                if (!ctx.progress.tick(done + 1, total)) {  // the program is ending
                    // What waits is carried out; the pass ends here however it went.
                    (void)carry_out(batch, true);
                    return;
                }
                ++done;
            }
            const NameSplit split = endung_abtrennen(e.name);
            alt.assign(folder).append(e.name);
            neu.assign(folder)
                .append(cut_to_eight(split.namensteil, ctx.input.params.side))
                .append(split.dateiendung);
            if (neu == alt) {
                if (ctx.outcomes != nullptr) batch.note(alt, neu, {.entry = folder_size});
                continue;
            }
            if (own_file) {
                if (kind != OwnFiles::Kind::history_folder)
                    batch.note(alt, neu,
                               {.entry = folder_size, .left_for = NotDoneReason::own_file});
                continue;
            }
            pass_rename(batch, e, alt, neu, folder_size);
        }
        if (!reporter.ended()) (void)carry_out(batch, true);
    }
    report.show_count = true;
    report.changed = reporter.shortened();
    if (chain_length > static_cast<int>(kMaxChain))
        chain_too_long(ctx, "Nur die ersten 10 Ordner wurden gekürzt."sv);
}

}  // namespace ravelin::engine

#include "engine/chain_passes.hpp"

#include <algorithm>
#include <functional>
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

using namespace host::literals;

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
        ctx.ports.folder_reached(c.shown);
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
    ctx.ports.folder_reached(c.shown);
    report.end_folder = c.path;
}

void chain_too_long(RunContext& ctx, std::string_view chain) {
    // One button: the answer says nothing.
    (void)ctx.view.message_box(
        host::cat("Die Kette der Unterverzeichnisse ist länger als 10 Ordner.\r"_cp, chain),
        MsgButtons::ok, MsgIcon::information, std::string("Hinweis"_cp));
}

// Tells the sink (when there is one) how an entry of a pass came out.
void note(RunContext& ctx, const std::string& path, const std::string& new_name, FileFate fate,
          NotDoneReason reason = NotDoneReason::none, host::Error error = host::err::ok) {
    if (ctx.outcomes != nullptr) ctx.outcomes->entry({path, new_name, false, fate, reason, error});
}

// One of the program's own files, which the pass would rename: it stays, in its turn, and is
// listed by its name as the folder run lists it.
void own_file_left(RunContext& ctx, WriteAhead& batch, RunReport& report, const std::string& alt,
                   const std::string& new_name, const std::string& name) {
    batch.then([&ctx, &report, alt, new_name, name] {
        note(ctx, alt, new_name, FileFate::not_done, NotDoneReason::own_file);
        report.not_done(name, NotDoneReason::own_file, host::err::ok, new_name);
        return true;
    });
}

// How a pass rename came out, told after it was made (or not) in its batch.
enum class Renamed : uint8_t { yes, no, journal_full };
using AfterPass = std::function<bool(Renamed)>;

// Decides one pass rename into the batch: a name the journal cannot hold or one a dot would hide
// is refused in its turn; otherwise the rename waits in the batch with its record, which reaches
// the disk before it. `after` is told how it came out and returns false to end the pass there.
void pass_rename(RunContext& ctx, WriteAhead& batch, const ListedFile& e, const std::string& alt,
                 const std::string& neu, const std::string& new_name, AfterPass after) {
    if (!e.renamable || would_hide(alt, neu)) {
        const NotDoneReason reason =
            !e.renamable ? NotDoneReason::not_renamable : NotDoneReason::would_hide;
        batch.then([&ctx, alt, new_name, reason, after = std::move(after)] {
            note(ctx, alt, new_name, FileFate::not_done, reason);
            return after(Renamed::no);
        });
        return;
    }
    batch.rename(
        alt, neu, [&ctx, alt, new_name, after = std::move(after)](bool recorded, host::Error err) {
            if (!recorded) {
                note(ctx, alt, new_name, FileFate::not_done, NotDoneReason::journal_not_written);
                (void)after(Renamed::journal_full);  // the pass ends here either way
                return false;
            }
            if (err != host::err::ok) {
                note(ctx, alt, new_name, FileFate::not_done, reason_of(err), err);
                return after(Renamed::no);
            }
            note(ctx, alt, new_name, FileFate::renamed);
            return after(Renamed::yes);
        });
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
                        "bitte auf die/den übergeordneten Ordner"_cp),
            MsgButtons::ok, MsgIcon::information, std::string("Hinweis"_cp));
    };
    const host::Result<std::string> looked_up = ctx.journal.find();
    if (!looked_up.ok()) return hint();
    const std::string& undo_gefunden = looked_up.value();

    std::string longest;
    if (host::to_upper(undo_gefunden) == program_files::undo_journal_upper) {
        const journal::JournalRecords read = ctx.journal.read(undo_gefunden);
        const host::Error read_fault = read.error;
        const std::vector<journal::Record>& records = read.records;
        if (read_fault != host::err::ok) return hint();
        ctx.view.process_events();
        for (const journal::Record& r : records) {
            // Among equally long new paths the first one wins.
            if (r.neu.find(host::kSeparator) != std::string::npos && r.neu.size() > longest.size())
                longest = r.neu;
        }
        if (read.read_error != host::err::ok) return hint();
    }
    const std::size_t p = longest.rfind(host::kSeparator);
    ctx.tree.proper_ziel = p == std::string::npos ? std::string() : longest.substr(0, p + 1);
}

void unter_nummer(RunContext& ctx, RunReport& report, std::vector<std::string>& worked) {
    const Global& g = ctx.g;
    RunState st;
    TreeState& t = ctx.tree;
    t.laufnummer = 0;
    const int chain_length = build_chain(ctx);
    if (chain_length > static_cast<int>(kMaxChain)) {
        chain_too_long(ctx, "Es wurde nichts nummeriert."_cp);
        return;
    }
    const OwnFiles own(ctx.fs, g);
    const std::vector<ChainFolder> chain = list_chain(ctx, static_cast<std::size_t>(chain_length));
    take(chain, worked);
    const int32_t total = count_files(ctx, chain, own);
    const double sum = static_cast<double>(total) + ctx.input.params.startzahl;

    // The renames wait in batches whose records reach the disk first; the first failure ends
    // the pass, and what is numbered stays numbered.
    WriteAhead batch(ctx);
    bool ended = false;
    const auto end_pass = [&](const ListedFile& e) {
        report.not_processed.push_back(e.name);
        ended = true;
        return false;
    };
    st.logbuchname = std::string(program_files::logbuch::unterverzeichnis);
    for (const ChainFolder& c : chain) {
        if (ended) break;
        const std::string& kettenordner = c.path;
        reach(ctx, report, c);
        const OwnFiles::Kind kind = own.kind(kettenordner);
        for (const ListedFile& e : c.shown.files) {
            if (!carry_out(batch) || ended) return;
            const std::string alt = kettenordner + e.name;
            if (own.is_own(kind, e.name)) {  // not numbered, nor counted
                if (kind != OwnFiles::Kind::history_folder)
                    own_file_left(ctx, batch, report, alt, e.name, e.name);
                continue;
            }
            ++t.laufnummer;
            if (!ctx.ports.keep_responsive()) {  // the program is ending
                // What waits is carried out; the pass ends here however it went.
                (void)carry_out(batch, true);
                return;
            }
            ctx.ports.next_busy_colour();
            ctx.ports.files_done(t.laufnummer, total);
            const std::string new_name =
                host::cat(nummer_text(t.laufnummer + ctx.input.params.startzahl - 1, sum), e.name);
            std::string neu = kettenordner + new_name;
            pass_rename(ctx, batch, e, alt, neu, new_name,
                        [&ctx, &g, &st, &end_pass, e, alt, neu](Renamed u) {
                            if (u != Renamed::yes) return end_pass(e);
                            st.altname = alt;
                            if (on(g.logbuch_an))
                                log_schreiben(st, ctx.logbooks, ctx.messages, st.logbuchname, neu);
                            return true;
                        });
        }
        if (!carry_out(batch, true)) return;
    }
}

void unter_kapp(RunContext& ctx, RunReport& report, std::vector<std::string>& worked) {
    const Global& g = ctx.g;
    int32_t shortened = 0;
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
    WriteAhead batch(ctx);
    bool journal_full = false;
    for (const ChainFolder& c : chain) {
        if (journal_full) break;
        const std::string& folder = c.path;
        reach(ctx, report, c);
        const OwnFiles::Kind kind = own.kind(folder);
        for (const ListedFile& e : c.shown.files) {
            if (!carry_out(batch) || journal_full) break;
            const bool own_file = own.is_own(kind, e.name);
            if (!own_file) {
                if (!ctx.ports.keep_responsive()) {  // the program is ending
                    // What waits is carried out; the pass ends here however it went.
                    (void)carry_out(batch, true);
                    return;
                }
                ctx.ports.next_busy_colour();
                ctx.ports.files_done(++done, total);
            }
            const NameSplit split = endung_abtrennen(e.name);
            std::string new_name =
                host::cat(cut_to_eight(split.namensteil, ctx.input.params.side), split.dateiendung);
            const std::string alt = folder + e.name;
            const std::string neu = folder + new_name;
            if (neu == alt) {
                batch.then([&ctx, alt, new_name] {
                    note(ctx, alt, new_name, FileFate::unchanged);
                    return true;
                });
                continue;
            }
            if (own_file) {
                if (kind != OwnFiles::Kind::history_folder)
                    own_file_left(ctx, batch, report, alt, new_name, e.name);
                continue;
            }
            pass_rename(ctx, batch, e, alt, neu, new_name,
                        [&report, &shortened, &journal_full, e, new_name](Renamed u) {
                            if (u == Renamed::journal_full) {
                                report.not_processed.push_back(e.name);
                                journal_full = true;
                                return false;
                            }
                            // A failed rename lists the name the file was to get: that is the
                            // one already taken.
                            if (u == Renamed::no) report.not_processed.push_back(new_name);
                            if (u == Renamed::yes) ++shortened;
                            return true;
                        });
        }
        // The folder's last batch: a journal full is kept in journal_full.
        if (!journal_full) (void)carry_out(batch, true);
    }
    report.show_count = true;
    report.changed = shortened;
    if (chain_length > static_cast<int>(kMaxChain))
        chain_too_long(ctx, "Nur die ersten 10 Ordner wurden gekürzt."_cp);
}

}  // namespace ravelin::engine

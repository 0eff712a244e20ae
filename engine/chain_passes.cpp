#include "engine/chain_passes.hpp"

#include <algorithm>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/own_files.hpp"
#include "engine/rules.hpp"
#include "engine/run_state.hpp"
#include "journal/logbook.hpp"
#include "journal/program_files.hpp"
#include "journal/undo_journal.hpp"

namespace ravelin::engine {

using namespace host::literals;

namespace {

constexpr std::size_t kMaxChain = 10;

void with_separator(std::string& path) {
    if (path.empty() || path.back() != host::kSeparator) path += host::kSeparator;
}

// The chain: the browser's folder, then each folder below it on the way to tiefster_ordner.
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

// The entries of the file list a pass works on: the program's own files stay out of it.
std::vector<ListedFile> files_of_list(RunContext& ctx, const OwnFiles& own,
                                      const std::string& folder) {
    std::vector<ListedFile> out;
    const OwnFiles::Kind folder_kind = own.kind(folder);
    const std::vector<ListedFile>& entries = ctx.ports.listed_files();
    for (const ListedFile& e : entries) {
        if (own.is_own(folder_kind, e.name)) continue;
        out.push_back(e);
    }
    return out;
}

// Moves the browser to each chain folder and adds up the files its list shows.
int32_t count_files(RunContext& ctx, std::size_t folders, const OwnFiles& own) {
    int sum = 0;
    for (std::size_t k = 0; k < folders; ++k) {
        if (ctx.ports.show_folder(ctx.tree.kettenordner[k]) != host::err::ok) continue;
        sum += static_cast<int32_t>(files_of_list(ctx, own, ctx.tree.kettenordner[k]).size());
    }
    return sum;
}

void chain_too_long(RunContext& ctx, std::string_view folge) {
    (void)ctx.view.message_box(
        host::cat("Die Kette der Unterverzeichnisse ist länger als 10 Ordner.\r"_cp, folge),
        MsgButtons::ok, MsgIcon::information, std::string("Hinweis"_cp));
}

// The outcome of one pass rename: done, or failed (the journal record taken back), or the
// journal could not be written.
enum class Renamed : uint8_t { yes, no, journal_full };

// Tells the sink (when there is one) how an entry of a pass came out.
void note(RunContext& ctx, const std::string& path, const std::string& new_name, FileFate fate,
          NotDoneReason reason = NotDoneReason::none, host::Error error = host::err::ok) {
    if (ctx.outcomes != nullptr) ctx.outcomes->entry({path, new_name, false, fate, reason, error});
}

Renamed pass_rename(RunContext& ctx, RunState& st, const ListedFile& e, const std::string& neu,
                    const std::string& new_name) {
    if (!e.renamable) {
        note(ctx, st.altname, new_name, FileFate::not_done, NotDoneReason::not_renamable);
        return Renamed::no;
    }
    if (would_hide(st.altname, neu)) {
        note(ctx, st.altname, new_name, FileFate::not_done, NotDoneReason::would_hide);
        return Renamed::no;
    }
    // The record reaches the disk before the rename.
    ctx.journal.stage(st.altname, neu);
    if (ctx.journal.commit() == 0) {
        note(ctx, st.altname, new_name, FileFate::not_done, NotDoneReason::journal_not_written);
        return Renamed::journal_full;
    }
    if (const host::Error err = ctx.fs.rename(st.altname, neu); err != host::err::ok) {
        ctx.journal.take_back();
        note(ctx, st.altname, new_name, FileFate::not_done, reason_of(err), err);
        return Renamed::no;
    }
    note(ctx, st.altname, new_name, FileFate::renamed);
    return Renamed::yes;
}

}  // namespace

void alter_ordner(RunContext& ctx) {
    const auto hint = [&] {
        (void)ctx.view.message_box(
            std::string("Klicken Sie zur Aktualisierung der Verzeichnisnamen\r"
                        "bitte auf die/den übergeordneten Ordner"_cp),
            MsgButtons::ok, MsgIcon::information, std::string("Hinweis"_cp));
    };
    const auto [e, undo_gefunden] = ctx.journal.find();
    if (e != host::err::ok) return hint();

    std::string longest;
    if (host::to_upper(undo_gefunden) == program_files::undo_journal_upper) {
        const auto [read_fault, records, read_error] = ctx.journal.read(undo_gefunden);
        if (read_fault != host::err::ok) return hint();
        ctx.view.process_events();
        for (const journal::Record& r : records) {
            // Among equally long new paths the first one wins.
            if (r.neu.find(host::kSeparator) != std::string::npos && r.neu.size() > longest.size())
                longest = r.neu;
        }
        if (read_error != host::err::ok) return hint();
    }
    const std::size_t p = longest.rfind(host::kSeparator);
    ctx.tree.proper_ziel = p == std::string::npos ? std::string() : longest.substr(0, p + 1);
}

void unter_nummer(RunContext& ctx, RunReport& report) {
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
    const auto folders = static_cast<std::size_t>(chain_length);
    const int32_t total = count_files(ctx, folders, own);
    const double sum = static_cast<double>(total) + ctx.input.params.startzahl;

    for (std::size_t k = 0; k < folders; ++k) {
        const std::string kettenordner = t.kettenordner[k];
        if (ctx.ports.show_folder(kettenordner) != host::err::ok) continue;
        report.end_folder = kettenordner;
        for (const ListedFile& e : files_of_list(ctx, own, kettenordner)) {
            ++t.laufnummer;
            if (!ctx.ports.keep_responsive()) return;  // the program is ending
            ctx.ports.next_busy_colour();
            ctx.ports.files_done(t.laufnummer, total);
            st.altname = kettenordner + e.name;
            const std::string new_name =
                host::cat(nummer_text(t.laufnummer + ctx.input.params.startzahl - 1, sum), e.name);
            const std::string neu = kettenordner + new_name;
            const Renamed u = pass_rename(ctx, st, e, neu, new_name);
            if (u == Renamed::journal_full) {
                report.not_processed.push_back(e.name);
                return;
            }
            if (u == Renamed::no) {
                // The first failure ends the pass; what is numbered stays numbered.
                report.not_processed.push_back(e.name);
                return;
            }
            st.logbuchname = std::string(program_files::logbuch::unterverzeichnis);
            if (on(g.logbuch_an)) log_schreiben(st, ctx.logbooks, st.logbuchname, neu);
        }
    }
}

void unter_kapp(RunContext& ctx, RunReport& report) {
    const Global& g = ctx.g;
    RunState st;
    int32_t shortened = 0;
    const int chain_length = build_chain(ctx);
    const auto folders = std::min<std::size_t>(static_cast<std::size_t>(chain_length), kMaxChain);
    const OwnFiles own(ctx.fs, g);
    const int32_t total = count_files(ctx, folders, own);
    report.show_total = true;
    report.total = total;
    int32_t done = 0;

    bool journal_full = false;
    for (std::size_t k = 0; k < folders && !journal_full; ++k) {
        const std::string& folder = ctx.tree.kettenordner[k];
        if (ctx.ports.show_folder(folder) != host::err::ok) continue;
        report.end_folder = folder;
        ctx.ports.reread_list();
        for (const ListedFile& e : files_of_list(ctx, own, folder)) {
            if (!ctx.ports.keep_responsive()) return;  // the program is ending
            ctx.ports.next_busy_colour();
            ctx.ports.files_done(++done, total);
            NameSplit split = endung_abtrennen(e.name);
            st.namensteil = std::string(cut_to_eight(split.namensteil, ctx.input.params.side));
            st.dateiendung = std::move(split.dateiendung);
            st.altname = folder + e.name;
            const std::string new_name = st.namensteil + st.dateiendung;
            const std::string neu = folder + new_name;
            if (neu == st.altname) {
                note(ctx, st.altname, new_name, FileFate::unchanged);
                continue;
            }
            const Renamed u = pass_rename(ctx, st, e, neu, new_name);
            if (u == Renamed::journal_full) {
                report.not_processed.push_back(e.name);
                journal_full = true;
                break;
            }
            if (u == Renamed::no) {
                // The name the file was to get is listed: that is the one already taken.
                report.not_processed.push_back(st.namensteil + st.dateiendung);
                continue;
            }
            ++shortened;
        }
    }
    report.show_count = true;
    report.changed = shortened;
    if (chain_length > static_cast<int>(kMaxChain))
        chain_too_long(ctx, "Nur die ersten 10 Ordner wurden gekürzt."_cp);
}

}  // namespace ravelin::engine

#pragma once
// The power-cut runs' rig: a window model over a power-cut file system, its runs recorded, and
// cuts (or kills) after every operation, each followed by the program started again and its
// restore, with the names it did not give back counted.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "engine/global.hpp"
#include "engine/messages.hpp"
#include "engine/quiet_view.hpp"
#include "engine/restore.hpp"
#include "host/posix/posix_file_system.hpp"
#include "journal/logbook.hpp"
#include "journal/undo_journal.hpp"
#include "testing/fixed_clock.hpp"
#include "testing/frm2_fixture.hpp"
#include "testing/power_cut_file_system.hpp"
#include "testing/tree_snapshot.hpp"
#include "ui/browser.hpp"
#include "ui/start.hpp"
#include "ui/undo.hpp"

namespace ravelin::testing {

// Runs of about 300 files run in every build, the larger ones (minutes each) only when
// RAVELIN_POWER_CUT=1 is set.
inline bool power_cuts_on() {
    const char* v = std::getenv("RAVELIN_POWER_CUT");
    return v != nullptr && std::string_view(v) == "1";
}

#define SKIP_UNLESS_POWER_CUTS_ON()           \
    if (!::ravelin::testing::power_cuts_on()) \
    GTEST_SKIP() << "takes minutes; set RAVELIN_POWER_CUT=1 to run it"

// What the cuts of one run came to.
struct Tally {
    std::string label;
    std::size_t files = 0;
    std::size_t operations = 0;
    std::size_t cuts = 0;
    std::size_t names_lost = 0;
    std::size_t cuts_losing = 0;  // cuts after which the restore lost a name
    std::size_t listed = 0;       // names the restores listed as not given back
    std::size_t messages = 0;     // restores that showed a message
    std::vector<std::string> first_losses{};

    void print(double seconds) const {
        std::cout << "power cut: case=" << label << " files=" << files
                  << " operations=" << operations << " cuts=" << cuts
                  << " names_lost=" << names_lost << " cuts_losing=" << cuts_losing
                  << " listed=" << listed << " messages=" << messages << " seconds=" << seconds
                  << std::endl;
    }
};

// The program started again after the cut, without a window: what its restore works with.
class Restart final : public engine::Progress {
  public:
    explicit Restart(const engine::Global& before) : g(restarted(before)) {}
    // What the program starts with again: its folders (its journals are made with them).
    static engine::Global restarted(const engine::Global& before) {
        engine::Global g;
        g.programmpfad = before.programmpfad;
        g.data_folder = before.data_folder;
        g.auswahl = before.auswahl;
        return g;
    }
    engine::RestoreReport restore() {
        engine::RunContext ctx{.g = g,
                               .fs = fs,
                               .view = view,
                               .messages = messages,
                               .journal = journal,
                               .logbooks = logbooks,
                               .progress = *this,
                               .tree = tree,
                               .input = {},
                               .outcomes = nullptr};
        return engine::restore(ctx);
    }
    bool tick(int32_t, int32_t) override { return true; }

    engine::Global g;
    host::PosixFileSystem fs;
    engine::QuietView view;
    engine::ViewMessages messages{view};
    FixedClock clock;
    journal::UndoJournal journal{fs, g.programmpfad};
    journal::Logbooks logbooks{fs, g.programmpfad, clock};
    engine::TreeState tree;
};

class PowerCuts : public Frm2Fixture {
  protected:
    PowerCuts() { g.startzahl = 1; }

    // Files "datei 0001.txt" ... in a folder of the test folder ("" for itself); numbered
    // first ("00001 datei.txt"), they stay apart in their first eight characters.
    void make_files(const std::string& folder, int count, int first = 1,
                    bool number_first = false) {
        for (int i = first; i < first + count; ++i) {
            char name[32];
            std::snprintf(name, sizeof name, number_first ? "%05d datei.txt" : "datei %04d.txt", i);
            const std::string path = folder.empty() ? name : folder + "/" + name;
            dir.touch(path, path);
        }
        files += static_cast<std::size_t>(count);
    }

    // The folder run over the test folder, or the tree walk and its chain passes from a folder
    // of it, recorded.
    void run(std::string_view aktion, const std::string& start_folder = {}) {
        before = tree_snapshot(dir.path());
        g.aktion = std::string(aktion);
        if (start_folder.empty()) {
            w.filebox.path = g.ordnerpfad;
            w.filebox_refresh();
            w.filebox.select_all();
        } else {
            g.auswahl = std::string(engine::auswahl_code::unterverzeichnis);
            ASSERT_EQ(ui::set_dir1_path(w, dir.program_path(start_folder)), host::err::ok);
        }
        rig.start();
        ui::cmdstart_Click(w);
        rig.stop();
        ASSERT_TRUE(w.listfehler.items.empty()) << w.listfehler.items.front();
        ASSERT_NE(tree_snapshot(dir.path()), before) << "the run renamed";
    }

    // The folder run, time for the disk to write it all, then the restore, recorded. Returns
    // where the restore's operations begin.
    std::size_t run_then_restore(std::string_view aktion) {
        before = tree_snapshot(dir.path());
        g.aktion = std::string(aktion);
        w.filebox.path = g.ordnerpfad;
        w.filebox_refresh();
        w.filebox.select_all();
        rig.start();
        ui::cmdstart_Click(w);
        rig.settle();
        const std::size_t restore_begins = rig.operations();
        ui::mnuundo_Click(w);
        rig.stop();
        EXPECT_EQ(tree_snapshot(dir.path()), before);
        return restore_begins;
    }

    // One cut: the state it leaves, the program started again, its restore; the names it did
    // not give back counted.
    void try_cut(const PowerCut& c, Tally& t) {
        rig.cut(c);
        Restart again(g);
        const engine::RestoreReport report = again.restore();
        const std::vector<std::string> lost = rig.reset(dir.path());
        ++t.cuts;
        t.names_lost += lost.size();
        t.listed += report.not_restored.size();
        t.messages += again.view.messages > 0 ? 1 : 0;
        if (lost.empty()) return;
        ++t.cuts_losing;
        if (t.first_losses.size() < 5)
            t.first_losses.push_back(
                "after " + rig.describe(c.after) + " (entries " + keep_name(c.entries) +
                ", bytes " + keep_name(c.bytes) + ", seed " + std::to_string(c.seed) +
                "): " + std::to_string(lost.size()) + " names lost, e.g. " + lost.front());
    }

    static std::string keep_name(Keep k) {
        return k == Keep::none ? "lost" : k == Keep::all ? "kept" : "drawn";
    }

    // A cut after every operation from one on, taking turns: the worst for the journal (every
    // entry kept, every byte not synced lost), the worst for the restore (every entry lost,
    // every byte kept), and one drawn from a seed.
    Tally every_cut(const std::string& label, std::size_t from = 0) {
        Tally t{.label = label, .files = files, .operations = rig.operations()};
        for (std::size_t k = from; k <= rig.operations(); ++k) {
            switch (k % 3) {
                case 0:
                    try_cut({k, Keep::all, Keep::none, 0}, t);
                    break;
                case 1:
                    try_cut({k, Keep::none, Keep::all, 0}, t);
                    break;
                default:
                    try_cut({k, Keep::by_seed, Keep::by_seed, k}, t);
                    break;
            }
        }
        return t;
    }

    // Cuts after operations drawn at random, each kept or lost as its own seed draws, and the
    // three kinds of cut after the last operation (where a restore deletes its journal).
    Tally sampled_cuts(const std::string& label, int count, std::size_t from = 0) {
        Tally t{.label = label, .files = files, .operations = rig.operations()};
        std::mt19937_64 random(20260101);
        std::uniform_int_distribution<std::size_t> at(from, rig.operations());
        for (int i = 0; i < count; ++i) {
            const std::size_t k = at(random);
            try_cut({k, Keep::by_seed, Keep::by_seed, random()}, t);
        }
        const std::size_t last = rig.operations();
        for (const PowerCut& c :
             {PowerCut{last, Keep::all, Keep::none, 0}, PowerCut{last, Keep::none, Keep::all, 0},
              PowerCut{last, Keep::by_seed, Keep::by_seed, last}})
            try_cut(c, t);
        return t;
    }

    void expect_no_name_lost(const Tally& t, std::chrono::steady_clock::time_point since) {
        t.print(std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count());
        EXPECT_EQ(t.names_lost, 0u)
            << t.names_lost << " names lost in " << t.cuts_losing << " of " << t.cuts << " cuts";
        EXPECT_EQ(t.listed, 0u) << "a record whose rename never happened is done, silently";
        for (const std::string& loss : t.first_losses) ADD_FAILURE() << loss;
        (void)rig.reset();
        EXPECT_EQ(tree_snapshot(dir.path()), before) << "the tree is as before the run";
    }

    PowerCutFileSystem rig{real, {dir.path(), prog.path()}};
    ui::Frm2 w{g, rig, view, clock};
    TreeSnapshot before;
    std::size_t files = 0;
};

}  // namespace ravelin::testing

// Power cuts. First the rig: a file system that keeps what a disk may keep at a cut and drops the
// rest. Then the runs on it: at every operation of a run (and of a restore) the disk keeps the
// worst it may, the program starts again, and its restore must give every file and folder the
// name it had before the run.

#include "testing/power_cut_file_system.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "engine/global.hpp"
#include "engine/messages.hpp"
#include "engine/quiet_view.hpp"
#include "engine/restore.hpp"
#include "host/posix/posix_file_system.hpp"
#include "host/text/text.hpp"
#include "journal/logbook.hpp"
#include "journal/undo_journal.hpp"
#include "testing/frm2_fixture.hpp"
#include "testing/named_rows.hpp"
#include "testing/power_cuts.hpp"
#include "testing/tree_snapshot.hpp"
#include "testing/unpack.hpp"
#include "ui/browser.hpp"
#include "ui/start.hpp"
#include "ui/undo.hpp"

using ravelin::testing::unpack;

namespace ravelin::journal {
namespace {

using testing::Keep;
using testing::PowerCut;
using testing::PowerCutFileSystem;
using testing::PowerCuts;
using testing::PrintTo;  // table rows print as their name
using testing::Tally;
using testing::tree_snapshot;
using Names = std::vector<std::string>;

// --- the rig ----------------------------------------------------------------------------------

class PowerCutRig : public ::testing::Test {
  protected:
    std::string at(const std::string& name) const { return dir.program_path(name); }
    void append(host::OpenFile& f, std::string_view bytes) {
        ASSERT_EQ(f.append(bytes).error, host::err::ok);
    }
    void rename(const std::string& from, const std::string& to) {
        ASSERT_EQ(rig.rename(at(from), at(to)), host::err::ok);
    }
    // The set of states the cut leaves over many seeds, each as the folder's snapshot.
    std::set<testing::TreeSnapshot> states(std::size_t after, int seeds = 64) {
        std::set<testing::TreeSnapshot> out;
        for (int s = 0; s < seeds; ++s) {
            rig.cut({.after = after, .seed = static_cast<uint64_t>(s)});
            out.insert(tree_snapshot(dir.path()));
        }
        return out;
    }

    testing::TempDir dir;
    host::PosixFileSystem real;
    PowerCutFileSystem rig{real, {dir.path()}};
};

// A file synced once keeps its synced bytes and loses the later ones from any byte on; its name
// in a folder never synced may be lost whole, synced or not, until the folder is synced.
TEST_F(PowerCutRig, BytesAfterASyncAreCutAnywhereAndANewNameNeedsItsFolderSynced) {
    rig.start();
    std::unique_ptr<host::OpenFile> f;
    ASSERT_EQ(unpack(rig.open_append(at("log")), f), host::err::ok);
    append(*f, "aaaa");
    ASSERT_EQ(f->sync(), host::err::ok);
    append(*f, "bbbb");
    f.reset();
    rig.stop();
    const std::size_t n = rig.operations();
    ASSERT_EQ(n, 4u) << "create, write, sync, write";

    rig.cut({.after = n, .entries = Keep::all, .bytes = Keep::none});
    EXPECT_EQ(tree_snapshot(dir.path()), (testing::TreeSnapshot{{"log", "file: aaaa"}}));
    rig.cut({.after = n, .entries = Keep::all, .bytes = Keep::all});
    EXPECT_EQ(tree_snapshot(dir.path()), (testing::TreeSnapshot{{"log", "file: aaaabbbb"}}));
    rig.cut({.after = 2, .entries = Keep::all, .bytes = Keep::none});
    EXPECT_EQ(tree_snapshot(dir.path()), (testing::TreeSnapshot{{"log", "file: "}}))
        << "before the sync nothing is durable";
    rig.cut({.after = n, .entries = Keep::none, .bytes = Keep::all});
    EXPECT_TRUE(tree_snapshot(dir.path()).empty()) << "the name was never synced";

    std::set<testing::TreeSnapshot> cut_bytes;
    for (const auto& s : states(n))
        if (!s.empty()) cut_bytes.insert(s);
    std::set<testing::TreeSnapshot> every_cut_byte;
    for (std::size_t k = 0; k <= 4; ++k)
        every_cut_byte.insert({{"log", "file: aaaa" + std::string(k, 'b')}});
    EXPECT_EQ(cut_bytes, every_cut_byte);

    rig.reset();
    EXPECT_TRUE(tree_snapshot(dir.path()).empty());
}

TEST_F(PowerCutRig, EntryIsDurableOnceItsFolderIsSynced) {
    rig.start();
    std::unique_ptr<host::OpenFile> f;
    ASSERT_EQ(unpack(rig.open_append(at("log")), f), host::err::ok);
    ASSERT_EQ(rig.sync_folder(dir.program_path()), host::err::ok);
    f.reset();
    rig.stop();
    rig.cut({.after = rig.operations(), .entries = Keep::none, .bytes = Keep::none});
    EXPECT_EQ(tree_snapshot(dir.path()), (testing::TreeSnapshot{{"log", "file: "}}));
}

// Renames since the last sync of their folder are kept or lost each on its own; those before
// it always stay.
TEST_F(PowerCutRig, RenamesSinceTheFolderWasSyncedAreKeptOrLostEachOnItsOwn) {
    for (const char* n : {"a", "b", "c", "d"}) dir.touch(n, n);
    rig.start();
    rename("a", "A");
    rename("b", "B");
    ASSERT_EQ(rig.sync_folder(dir.program_path()), host::err::ok);
    rename("c", "C");
    rename("d", "D");
    rig.stop();
    ASSERT_EQ(rig.operations(), 5u);
    const auto names = [&] { return dir.names(); };

    rig.cut({.after = 5, .entries = Keep::none});
    EXPECT_EQ(names(), (Names{"A", "B", "c", "d"}));
    rig.cut({.after = 5, .entries = Keep::all});
    EXPECT_EQ(names(), (Names{"A", "B", "C", "D"}));
    rig.cut({.after = 1, .entries = Keep::all});
    EXPECT_EQ(names(), (Names{"A", "b", "c", "d"})) << "nothing after the cut";
    EXPECT_EQ(rig.names_lost(dir.path()), Names{"a"});

    std::set<Names> seen;
    for (int s = 0; s < 64; ++s) {
        rig.cut({.after = 5, .seed = static_cast<uint64_t>(s)});
        seen.insert(names());
    }
    EXPECT_EQ(seen, (std::set<Names>{{"A", "B", "c", "d"},
                                     {"A", "B", "C", "d"},
                                     {"A", "B", "D", "c"},
                                     {"A", "B", "C", "D"}}));
    rig.reset();
    EXPECT_EQ(names(), (Names{"a", "b", "c", "d"}));
    EXPECT_TRUE(rig.names_lost(dir.path()).empty());
}

// A rename to the name another one gave up is lost when that one is: never two entries of one
// name, never a file in two places.
TEST_F(PowerCutRig, RenameThatNeedsALostOneIsLostWithIt) {
    dir.touch("a", "1");
    dir.touch("b", "2");
    rig.start();
    rename("a", "x");
    rename("b", "a");
    rig.stop();
    const std::set<testing::TreeSnapshot> possible = {
        {{"a", "file: 1"}, {"b", "file: 2"}},
        {{"x", "file: 1"}, {"b", "file: 2"}},
        {{"x", "file: 1"}, {"a", "file: 2"}},
    };
    EXPECT_EQ(states(2), possible);
}

// The run made a file, removed one, wrote to a third and renamed a folder and a file in it; the
// restore made changes of its own: reset gives the tree of the start back, and the same cut
// always gives the same state.
TEST_F(PowerCutRig, ResetGivesTheStartBackAndACutIsTheSameEveryTime) {
    dir.touch("ordner/datei", "d");
    dir.touch("weg", "w");
    dir.touch("buch", "kopf\r\n");
    std::filesystem::create_symlink("ordner/datei", dir.path() / "zeiger");
    const testing::TreeSnapshot start = tree_snapshot(dir.path());
    rig.start();
    std::unique_ptr<host::OpenFile> f;
    ASSERT_EQ(unpack(rig.open_append(at("neu")), f), host::err::ok);
    append(*f, "record\r\n");
    f.reset();
    ASSERT_EQ(rig.remove(at("weg")), host::err::ok);
    ASSERT_EQ(rig.append_text(at("buch"), "zeile\r\n").error, host::err::ok);
    rename("ordner/datei", "ordner/DATEI");
    rename("ordner", "ORDNER");
    rig.stop();
    const std::size_t n = rig.operations();

    std::set<testing::TreeSnapshot> seen;
    for (uint64_t s = 0; s < 32; ++s) {
        rig.cut({.after = n, .seed = s});
        const testing::TreeSnapshot first = tree_snapshot(dir.path());
        seen.insert(first);
        // What a restore might do meanwhile: a rename away, a file of its own.
        std::error_code ignore;
        std::filesystem::rename(dir.path() / "buch", dir.path() / "Buch", ignore);
        dir.touch("fremd");
        rig.reset();
        EXPECT_EQ(tree_snapshot(dir.path()), start) << "seed " << s;
        rig.cut({.after = n, .seed = s});
        EXPECT_EQ(tree_snapshot(dir.path()), first) << "seed " << s;
    }
    EXPECT_GT(seen.size(), 8u);
    rig.reset();
    EXPECT_EQ(tree_snapshot(dir.path()), start);
}

TEST_F(PowerCutRig, EverythingBeforeASettleIsDurable) {
    dir.touch("a");
    rig.start();
    std::unique_ptr<host::OpenFile> f;
    ASSERT_EQ(unpack(rig.open_append(at("log")), f), host::err::ok);
    append(*f, "x");
    rename("a", "A");
    rig.settle();
    append(*f, "y");
    f.reset();
    rig.stop();
    rig.cut({.after = rig.operations(), .entries = Keep::none, .bytes = Keep::none});
    EXPECT_EQ(tree_snapshot(dir.path()),
              (testing::TreeSnapshot{{"A", "file: "}, {"log", "file: x"}}));
}

// --- the runs ---------------------------------------------------------------------------------

using Clock = std::chrono::steady_clock;

// Where the files lie: in the folder run's folder, in a tree of 8 folders of 5 folders each
// (the tree walk renames the folders too), or along a chain of 10 folders (the chain passes).
enum class Layout : uint8_t { folder, tree, chain };

struct Scenario {
    const char* label;
    std::string_view aktion;
    Layout layout;
    int files;
    int sampled = 0;       // cuts drawn at random; 0: a cut after every operation
    bool restore = false;  // the cuts fall in the restore of the run, not in the run
    bool always = false;   // runs also without RAVELIN_POWER_CUT=1 (small enough for every build)
};

class PowerCutScenario : public PowerCuts, public ::testing::WithParamInterface<Scenario> {
  protected:
    void lay_out(const Scenario& s) {
        g.zeichen_davor = "neu ";
        w.mnukapphinten.checked = true;
        // "Suchen und Ersetzen": a text found in every name, the counter after it.
        g.ersetzen_regel.suchen = "datei";
        g.ersetzen_regel.durch = "Akte {nr:4}";

        switch (s.layout) {
            case Layout::folder:
                make_files("", s.files);
                break;
            case Layout::tree:
                for (int a = 0; a < 8; ++a)
                    for (int b = 0; b < 5; ++b)
                        make_files("baum/ordner " + std::string(1, char('a' + a)) + "/teil " +
                                       std::to_string(b + 1),
                                   s.files / 40, static_cast<int>(files) + 1);
                break;
            case Layout::chain: {
                std::string folder = "kette";
                for (int k = 0; k < 10; ++k, folder += "/glied " + std::to_string(k))
                    make_files(folder, s.files / 10, static_cast<int>(files) + 1, true);
                break;
            }
        }
    }
    void cut_and_restore(const Scenario& s) {
        lay_out(s);
        std::size_t from = 0;
        if (s.restore)
            from = run_then_restore(s.aktion);
        else
            run(s.aktion, s.layout == Layout::folder ? ""
                          : s.layout == Layout::tree ? "baum"
                                                     : "kette");
        if (HasFatalFailure()) return;
        const auto start = Clock::now();
        int sampled = s.sampled;
        if (const char* n = std::getenv("RAVELIN_POWER_CUT_SAMPLES"); n != nullptr && sampled > 0)
            sampled = std::atoi(n);
        expect_no_name_lost(
            sampled > 0 ? sampled_cuts(s.label, sampled, from) : every_cut(s.label, from), start);
    }
};

// At every operation of runs of about 300 files (in every build), of a 2,000-file run and at 50
// cuts drawn from runs of 10,000 files (these when RAVELIN_POWER_CUT=1 is set). A cut in
// the restore starts from the state before the run and makes the whole run again first, so the
// restore's cuts are drawn (300 of its 2,001 operations).
TEST_P(PowerCutScenario, RestoreAfterTheCutGivesEveryNameBack) {
    if (!GetParam().always) {
        SKIP_UNLESS_POWER_CUTS_ON();
    }
    cut_and_restore(GetParam());
}

namespace a = engine::aktion_code;

INSTANTIATE_TEST_SUITE_P(
    Runs, PowerCutScenario,
    ::testing::Values(
        Scenario{"folder_capitals_300", a::grossbuchstaben, Layout::folder, 300, 0, false, true},
        Scenario{"walk_capitals_320", a::grossbuchstaben, Layout::tree, 320, 0, false, true},
        Scenario{"chain_numbering_300", a::zahlen_vorne, Layout::chain, 300, 0, false, true},
        Scenario{"chain_shortening_300", a::länge8, Layout::chain, 300, 0, false, true},
        Scenario{"restore_capitals_300", a::grossbuchstaben, Layout::folder, 300, 0, true, true},
        Scenario{"folder_replace_300", a::ersetzen, Layout::folder, 300, 0, false, true},
        Scenario{"walk_replace_320", a::ersetzen, Layout::tree, 320, 0, false, true},

        Scenario{"folder_capitals", a::grossbuchstaben, Layout::folder, 2000},
        Scenario{"walk_capitals", a::grossbuchstaben, Layout::tree, 2000},
        Scenario{"chain_numbering", a::zahlen_vorne, Layout::chain, 2000},
        Scenario{"chain_shortening", a::länge8, Layout::chain, 2000},
        Scenario{"restore_capitals", a::grossbuchstaben, Layout::folder, 2000, 300, true},
        Scenario{"folder_prefix_logbook_10000", a::vorsetzen, Layout::folder, 10000, 50},
        Scenario{"walk_capitals_10000", a::grossbuchstaben, Layout::tree, 10000, 50}),
    testing::row_name);

// Most of the names shortened to eight characters are taken: the run's refused renames leave
// records that it marks and cuts back when it ends. A cut anywhere (between a refused record
// and its mark or its cut back too) leaves a journal whose restore lists nothing and gives
// every name back.
TEST_F(PowerCuts, RefusedRenamesLeaveNothingTheRestoreLists) {
    make_files("", 300);
    before = tree_snapshot(dir.path());
    g.aktion = std::string(a::länge8);
    w.mnukapphinten.checked = true;
    w.filebox.path = g.ordnerpfad;
    w.filebox_refresh();
    w.filebox.select_all();
    rig.start();
    ui::cmdstart_Click(w);
    rig.stop();
    ASSERT_GT(w.listfehler.items.size(), 250u) << "most renames were refused";
    ASSERT_NE(tree_snapshot(dir.path()), before) << "the run renamed";
    const auto start = Clock::now();
    expect_no_name_lost(every_cut("folder_shortening_refusals_300"), start);
}

// The tree walk the same: every other file has a twin in capitals already, so that its rename to
// capitals is refused.
TEST_F(PowerCuts, RefusedRenamesOfTheWalkLeaveNothingTheRestoreLists) {
    for (const char* folder : {"baum/ordner a", "baum/ordner b", "baum/ordner c"})
        for (int i = 1; i <= 60; ++i) {
            char name[32];
            std::snprintf(name, sizeof name, "datei %04d.txt", i);
            const std::string lower = std::string(folder) + "/" + name;
            dir.touch(lower, lower);
            if (i % 2 == 0)
                dir.touch(std::string(folder) + "/" + host::utf8::to_upper(name), "twin");
            files += i % 2 == 0 ? 2 : 1;
        }
    before = tree_snapshot(dir.path());
    g.aktion = std::string(a::grossbuchstaben);
    g.auswahl = std::string(engine::auswahl_code::unterverzeichnis);
    ASSERT_EQ(ui::set_dir1_path(w, dir.program_path("baum")), host::err::ok);
    rig.start();
    ui::cmdstart_Click(w);
    rig.stop();
    ASSERT_GE(w.listfehler.items.size(), 90u) << "the twins' renames were refused";
    ASSERT_NE(tree_snapshot(dir.path()), before) << "the run renamed";
    const auto start = Clock::now();
    expect_no_name_lost(every_cut("walk_capitals_refusals_270"), start);
}

// "Suchen und Ersetzen" where new names are names other files of the run give up: a chain
// (bab -> abb -> bba), a turn of three (abc -> bca -> cab -> abc) and a swap (ab <-> ba), each
// cycle through a temporary name. A power cut, or a kill (every operation made, nothing lost),
// after every operation of the run or of its restore: the restore gives every name back and
// lists nothing.
struct OrderScenario {
    const char* label;
    Layout layout;      // folder or tree
    bool kill = false;  // a kill: the disk keeps every operation made
    bool restore = false;
    // Files "1.txt" ... numbered anew from 2: in the list's order one chain, each name shifted
    // by one; in the walk's order (as the folder lists its entries) chains and cycles of every
    // length.
    int renumbered = 0;
    bool always = true;  // runs also without RAVELIN_POWER_CUT=1
};

class PowerCutOrder : public PowerCuts, public ::testing::WithParamInterface<OrderScenario> {
  protected:
    void lay_out(const std::string& folder, int renumbered) {
        if (renumbered > 0) {
            for (int i = 1; i <= renumbered; ++i) {
                const std::string path = folder + std::to_string(i) + ".txt";
                dir.touch(path, path);
            }
            files += static_cast<std::size_t>(renumbered);
            g.ersetzen_regel.durch = "{nr}";
            g.ersetzen_regel.zaehler_start = 2;
            return;
        }
        for (const char* name : {"ab", "ba", "abc", "bca", "cab", "bab", "abb", "q"}) {
            const std::string path = folder + name + ".txt";
            dir.touch(path, path);
            ++files;
        }
        g.ersetzen_regel.suchen = "^(.)(.+)$";
        g.ersetzen_regel.durch = "$2$1";
        g.ersetzen_regel.regex = true;
    }
    Tally every_kill(const std::string& label, std::size_t from) {
        Tally t{.label = label, .files = files, .operations = rig.operations()};
        for (std::size_t k = from; k <= rig.operations(); ++k)
            try_cut({k, Keep::all, Keep::all, 0}, t);
        return t;
    }
};

TEST_P(PowerCutOrder, RestoreAfterTheCutGivesEveryNameBack) {
    const OrderScenario& s = GetParam();
    if (!s.always) {
        SKIP_UNLESS_POWER_CUTS_ON();
    }
    const bool tree = s.layout == Layout::tree;
    lay_out(tree ? "baum/ordner/" : "", s.renumbered);
    std::size_t from = 0;
    if (s.restore) {
        from = run_then_restore(a::ersetzen);
    } else {
        run(a::ersetzen, tree ? "baum" : "");
        const std::string folder = tree ? "baum/ordner/" : "";
        if (s.renumbered > 0) {
            // The names from 2 on, in the walk's order in the tree mode.
            EXPECT_FALSE(std::filesystem::exists(dir.path() / folder / "1.txt"));
            EXPECT_TRUE(std::filesystem::exists(dir.path() / folder /
                                                (std::to_string(s.renumbered + 1) + ".txt")));
            if (!tree) {
                EXPECT_EQ(dir.read(folder + "3.txt"), folder + "2.txt");
            }
        } else {
            EXPECT_EQ(dir.read(folder + "ba.txt"), folder + "ab.txt");
            EXPECT_EQ(dir.read(folder + "bba.txt"), folder + "abb.txt");
            EXPECT_EQ(dir.read(folder + "abb.txt"), folder + "bab.txt");
            EXPECT_EQ(dir.read(folder + "cab.txt"), folder + "bca.txt");
        }
    }
    if (HasFatalFailure()) return;
    const auto start = Clock::now();
    const std::string label = std::string(s.label);
    expect_no_name_lost(s.kill ? every_kill(label, from) : every_cut(label, from), start);
}

INSTANTIATE_TEST_SUITE_P(
    Runs, PowerCutOrder,
    ::testing::Values(
        OrderScenario{"folder_replace_cycles", Layout::folder},
        OrderScenario{"walk_replace_cycles", Layout::tree},
        OrderScenario{"folder_replace_cycles_killed", Layout::folder, true},
        OrderScenario{"walk_replace_cycles_killed", Layout::tree, true},
        OrderScenario{"restore_replace_cycles", Layout::folder, false, true},
        OrderScenario{"restore_replace_cycles_killed", Layout::folder, true, true},
        OrderScenario{"folder_replace_renumbered_40", Layout::folder, false, false, 40},
        OrderScenario{"walk_replace_renumbered_40", Layout::tree, false, false, 40},
        OrderScenario{"folder_replace_renumbered_40_killed", Layout::folder, true, false, 40},
        OrderScenario{"restore_replace_renumbered_40", Layout::folder, false, true, 40},
        OrderScenario{"folder_replace_renumbered_600", Layout::folder, false, false, 600, false},
        OrderScenario{"walk_replace_renumbered_600", Layout::tree, false, false, 600, false},
        OrderScenario{"restore_replace_renumbered_600", Layout::folder, false, true, 600, false}),
    testing::row_name);

// 1,000 cuts drawn from runs of 100,000 files: many minutes, so run by hand
// (--gtest_also_run_disabled_tests; RAVELIN_POWER_CUT_SAMPLES sets how many cuts).
class LargePowerCutScenario : public PowerCutScenario {};

TEST_P(LargePowerCutScenario, DISABLED_RestoreAfterTheCutGivesEveryNameBack) {
    SKIP_UNLESS_POWER_CUTS_ON();
    cut_and_restore(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Runs, LargePowerCutScenario,
                         ::testing::Values(Scenario{"folder_capitals_100000", a::grossbuchstaben,
                                                    Layout::folder, 100000, 1000},
                                           Scenario{"walk_capitals_100000", a::grossbuchstaben,
                                                    Layout::tree, 100000, 1000},
                                           Scenario{"chain_numbering_100000", a::zahlen_vorne,
                                                    Layout::chain, 100000, 1000},
                                           Scenario{"restore_capitals_100000", a::grossbuchstaben,
                                                    Layout::folder, 100000, 1000, true}),
                         testing::row_name);

}  // namespace
}  // namespace ravelin::journal

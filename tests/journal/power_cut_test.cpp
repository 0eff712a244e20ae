// Power cuts. First the rig: a file system that keeps what a disk may keep at a cut and drops the
// rest. Then the runs on it: at every operation of a run (and of a restore) the disk keeps the
// worst it may, the program starts again, and its restore must give every file and folder the
// name it had before the run.

#include "testing/power_cut_file_system.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "engine/global.hpp"
#include "engine/restore.hpp"
#include "host/posix_file_system.hpp"
#include "testing/frm2_fixture.hpp"
#include "testing/tree_snapshot.hpp"
#include "ui/browser.hpp"
#include "ui/start.hpp"
#include "ui/undo.hpp"
#include "ui/window_ports.hpp"

namespace ravelin::journal {
namespace {

using testing::Keep;
using testing::PowerCut;
using testing::PowerCutFileSystem;
using testing::tree_snapshot;
using Names = std::vector<std::string>;

// --- the rig ----------------------------------------------------------------------------------

class PowerCutRig : public ::testing::Test {
  protected:
    std::string at(const std::string& name) const { return dir.program_path(name); }
    void append(host::OpenFile& f, std::string_view bytes) {
        ASSERT_EQ(f.append(bytes), host::err::ok);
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
    ASSERT_EQ(rig.open_append(at("log"), f), host::err::ok);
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
    ASSERT_EQ(rig.open_append(at("log"), f), host::err::ok);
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
    ASSERT_EQ(rig.open_append(at("neu"), f), host::err::ok);
    append(*f, "record\r\n");
    f.reset();
    ASSERT_EQ(rig.remove(at("weg")), host::err::ok);
    ASSERT_EQ(rig.append_text(at("buch"), "zeile\r\n"), host::err::ok);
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
    ASSERT_EQ(rig.open_append(at("log"), f), host::err::ok);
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

}  // namespace
}  // namespace ravelin::journal

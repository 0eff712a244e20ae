// What reaches the disk: whole logbook lines only, the journal synced per batch of a run.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "engine/global.hpp"
#include "host/proxy_file_system.hpp"
#include "testing/file_size_limit.hpp"
#include "testing/frm2_fixture.hpp"
#include "ui/start.hpp"
#include "ui/undo.hpp"

namespace ravelin::journal {
namespace {

using namespace std::string_view_literals;
using Names = std::vector<std::string>;

// Counts, per path, how often a file kept open for a run was brought to the disk.
class SyncCountingFileSystem final : public host::ProxyFileSystem {
  public:
    using host::ProxyFileSystem::ProxyFileSystem;
    std::map<std::string, int> syncs;

    host::Opened open_append(const std::string& path) override {
        host::Opened opened = inner().open_append(path);
        if (opened.ok())
            opened.file = std::make_unique<Counting>(std::move(opened.file), syncs[path]);
        return opened;
    }

  private:
    class Counting final : public host::OpenFile {
      public:
        Counting(std::unique_ptr<host::OpenFile> f, int& count) : f_(std::move(f)), count_(count) {}
        host::Appended append(std::string_view b) override { return f_->append(b); }
        host::Error truncate(uint64_t size) override { return f_->truncate(size); }
        host::Error sync() override {
            ++count_;
            return f_->sync();
        }

      private:
        std::unique_ptr<host::OpenFile> f_;
        int& count_;
    };
};

class Durability : public testing::Frm2Fixture {};

TEST_F(Durability, JournalIsFlushedOnceWhenARunEnds) {
    SyncCountingFileSystem counting{real};
    ui::Frm2 w{g, counting, view, clock};
    for (const char* n : {"a", "b", "c"}) dir.touch(n);
    start(engine::aktion_code::grossbuchstaben, w);
    EXPECT_EQ(counting.syncs[g.programmpfad + "undo.log"], 1) << "once, not per record";
    counting.syncs.clear();
    start(engine::aktion_code::grossbuchstaben, w);  // renames nothing: no journal to flush
    EXPECT_EQ(counting.syncs[g.programmpfad + "undo.log"], 0);
    EXPECT_FALSE(prog.exists("undo.log"));
}

// The chain passes of the tree mode write their records ahead in batches too: a chain of two
// folders syncs the journal once per folder at most, not once per file.
struct ChainSyncCase {
    const char* label;
    std::string_view aktion;
    Names after;
};

class ChainDurability : public Durability, public ::testing::WithParamInterface<ChainSyncCase> {};

TEST_P(ChainDurability, JournalIsSyncedPerBatchNotPerFile) {
    SyncCountingFileSystem counting{real};
    ui::Frm2 w{g, counting, view, clock};
    const Names before{"datei1_lang", "datei2_lang", "datei3_lang", "sub"};
    for (const char* n : {"T/datei1_lang", "T/datei2_lang", "T/datei3_lang", "T/sub/datei4_lang",
                          "T/sub/datei5_lang", "T/sub/datei6_lang"})
        dir.touch(n);
    g.auswahl = std::string(engine::auswahl_code::unterverzeichnis);
    g.startzahl = 1;
    w.mnukapphinten.checked = true;
    start_tree(GetParam().aktion, "T", w);
    EXPECT_EQ(dir.names("T"), GetParam().after);
    EXPECT_LE(counting.syncs[g.programmpfad + "undo.log"], 2) << "once per chain folder at most";
    ui::mnuundo_Click(w);
    EXPECT_EQ(dir.names("T"), before);
    EXPECT_EQ(dir.names("T/sub"), (Names{"datei4_lang", "datei5_lang", "datei6_lang"}));
}

INSTANTIATE_TEST_SUITE_P(
    Passes, ChainDurability,
    ::testing::Values(ChainSyncCase{"numbering",
                                    engine::aktion_code::zahlen_vorne,
                                    {"01datei1_lang", "02datei2_lang", "03datei3_lang", "sub"}},
                      ChainSyncCase{"shortening",
                                    engine::aktion_code::länge8,
                                    {"datei1_l", "datei2_l", "datei3_l", "sub"}}),
    [](const auto& info) { return std::string(info.param.label); });

// A logbook line that the disk takes only in part is cut back: the logbook holds whole lines.
TEST_F(Durability, LogbookLineWrittenInPartIsCutBack) {
    const std::string head(4090, 'x');
    for (const auto name : program_files::logbuch::all) prog.touch(std::string(name), head);
    for (const char* n : {"a", "b"}) dir.touch(n);
    g.zeichen_davor = "neu_";
    view.expect_message("Fehler bei der Erstellung des Logbuches davor.log");
    view.expect_message("Fehler bei der Erstellung des Logbuches davor.log");

    // No file may grow past 4,096 bytes: every logbook line fits only in part; the journal
    // stays far below.
    {
        const testing::FileSizeLimit limit(4096);
        ASSERT_TRUE(limit.in_force());
        start(engine::aktion_code::vorsetzen, f);
    }

    EXPECT_EQ(prog.read("davor.log"), head);
    EXPECT_EQ(dir.names(), (Names{"neu_a", "neu_b"})) << "the run goes on";
    ui::mnuundo_Click(f);
    EXPECT_EQ(dir.names(), (Names{"a", "b"}));
}

// A rename refused for a twin that another program made meanwhile may leave its record when
// the program is stopped or the power is cut before it is taken back: the file still has its
// old name, the new name is the twin's. The restore never renames the twin.
TEST_F(Durability, RecordOfARenameRefusedForATwinNeverMovesTheTwin) {
    dir.touch("datei", "mine");
    dir.touch("zwilling", "twin");
    const std::string d = g.ordnerpfad;
    prog.touch("undo.log", d + "datei\r\n" + d + "zwilling\r\n");
    // The restore cannot tell this record from a rename whose old name someone took since.
    view.expect_message("Es konnten nicht alle Dateinamen in den Originalzustand gebracht werden!");
    ui::mnuundo_Click(f);
    EXPECT_EQ(dir.read("datei"), "mine");
    EXPECT_EQ(dir.read("zwilling"), "twin");
    EXPECT_EQ(dir.names(), (Names{"datei", "zwilling"}));
}

// The folders a restore renamed in reach the disk before its journal goes. Where that sync
// fails, the journal stays (a power cut could undo the renames back, and nothing would name
// them any more) and the failure is told; the next restore finds the files given back and
// takes the journal away.
class FolderSyncFailing final : public host::ProxyFileSystem {
  public:
    FolderSyncFailing(host::FileSystem& inner, std::string folder)
        : ProxyFileSystem(inner), folder_(std::move(folder)) {}
    host::Error sync_folder(const std::string& folder) override {
        if (folder == folder_) return host::err::io_error;
        return ProxyFileSystem::sync_folder(folder);
    }

  private:
    std::string folder_;
};

TEST_F(Durability, RestoreWhoseRenamesCannotBeSyncedKeepsItsJournal) {
    for (const char* n : {"a", "b"}) dir.touch(n);
    start(engine::aktion_code::grossbuchstaben, f);
    ASSERT_EQ(dir.names(), (Names{"A", "B"}));

    FolderSyncFailing failing{real, g.ordnerpfad};
    ui::Frm2 w{g, failing, view, clock};
    w.filebox.path = g.ordnerpfad;
    view.expect_message("Fehler beim Wiederherstellen.\rFehlernummer: 57");
    ui::mnuundo_Click(w);
    EXPECT_EQ(dir.names(), (Names{"a", "b"}));
    EXPECT_TRUE(prog.exists("undo.log"));

    ui::mnuundo_Click(f);
    EXPECT_EQ(dir.names(), (Names{"a", "b"}));
    EXPECT_FALSE(prog.exists("undo.log"));
}

// The journal's mark says a batch finished only once the folders it renamed in are on the
// disk: while their sync fails, the mark stays behind the batch.
TEST_F(Durability, BatchWhoseFolderCannotBeSyncedIsNotMarkedFinished) {
    for (const char* failing : {"", "the data folder"}) {
        SCOPED_TRACE(failing);
        for (const char* n : {"a", "b"}) dir.touch(n);
        FolderSyncFailing syncs{real, *failing != 0 ? g.ordnerpfad : std::string("-")};
        ui::Frm2 w{g, syncs, view, clock};
        start(engine::aktion_code::grossbuchstaben, w);
        ASSERT_EQ(dir.names(), (Names{"A", "B"}));
        UndoJournal journal{real, g.programmpfad};
        ASSERT_TRUE(journal.read(std::string(program_files::undo_journal)).error == host::err::ok);
        if (!journal.marks().present) GTEST_SKIP() << "no marks on this file system";
        if (*failing != 0)
            EXPECT_EQ(journal.marks().finished, 0u);
        else
            EXPECT_EQ(journal.marks().finished, prog.read("undo.log").size());
        ui::mnuundo_Click(f);
        ASSERT_EQ(dir.names(), (Names{"a", "b"}));
        std::filesystem::remove(prog.path() / "undo.log");
        for (const char* n : {"a", "b"}) std::filesystem::remove(dir.path() / n);
    }
}

}  // namespace
}  // namespace ravelin::journal

// The tree walk and its restore: whatever a run over a tree changes lies inside the tree and
// comes back, files and folders alike; links are names, never ways out of the tree.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/global.hpp"
#include "testing/frm2_fixture.hpp"
#include "testing/named_rows.hpp"
#include "testing/tree_snapshot.hpp"
#include "ui/browser.hpp"
#include "ui/start.hpp"
#include "ui/undo.hpp"

namespace ravelin::engine {
namespace {

using testing::PrintTo;  // table rows print as their name

namespace fs = std::filesystem;
using namespace std::string_view_literals;
using testing::tree_snapshot;

class TreeRoundTrip : public testing::Frm2Fixture {
  protected:
    TreeRoundTrip() {
        g.auswahl = std::string(auswahl_code::unterverzeichnis);
        g.zeichen_davor = "v_";
        g.zeichen_dahinter = "_h";
        g.startzahl = 1;
        f.mnukapphinten.checked = true;
    }

    void make(const std::vector<std::string>& paths) const {
        for (const auto& p : paths) p.back() == '/' ? dir.make_folder(p) : dir.touch(p, p);
    }

    void start(std::string_view aktion, const std::string& folder) {
        start_tree(aktion, folder, f);
    }
};

struct WalkAction {
    const char* label;
    std::string_view aktion;
};

const WalkAction kEveryTreeAction[] = {
    {"capitals", aktion_code::grossbuchstaben},
    {"small_letters", aktion_code::kleinbuchstaben},
    {"word_capitals", aktion_code::properfunktion},
    {"blanks", aktion_code::leerzeichen},
    {"prefix", aktion_code::vorsetzen},
    {"append", aktion_code::anhängen},
    {"both_ends", aktion_code::vorhinter},
    {"numbering", aktion_code::zahlen_vorne},
    {"eight_characters", aktion_code::länge8},
};

class EveryTreeAction : public TreeRoundTrip, public ::testing::WithParamInterface<WalkAction> {};

// Files and folders in mixed capitals, blanks and long names, three levels deep: the restore
// gives back the whole tree exactly, with no message that some names stayed.
TEST_P(EveryTreeAction, RestoreGivesBackEveryFileAndFolderName) {
    make({"T/mein Ordner/Unter ordner/ein langer dateiname.txt", "T/mein Ordner/Brief Nr 1.doc",
          "T/oben.TXT", "T/leer/", "T/mein Ordner/Unter ordner/tief/x y.jpg"});
    const testing::TreeSnapshot before = tree_snapshot(dir.path());
    start(GetParam().aktion, "T");
    EXPECT_NE(tree_snapshot(dir.path()), before) << "the run renamed something";
    ui::mnuundo_Click(f);
    EXPECT_EQ(tree_snapshot(dir.path()), before);
    EXPECT_FALSE(prog.exists("undo.log"));
}

INSTANTIATE_TEST_SUITE_P(Actions, EveryTreeAction, ::testing::ValuesIn(kEveryTreeAction),
                         testing::row_name);

class LinksInTheTree : public TreeRoundTrip, public ::testing::WithParamInterface<WalkAction> {};

// A link to a folder outside the tree, a link back up the tree, a dangling link and a link to
// a file: the outside folder is never read for renaming nor changed, by the run or by its
// restore; links to files and dangling links are renamed as names.
TEST_P(LinksInTheTree, NothingOutsideTheTreeChanges) {
    make({"draussen/geheim datei.txt", "draussen/unter/noch eine.txt", "T/brief eins.txt",
          "T/sub/foto eins.jpg"});
    fs::create_directory_symlink(dir.path() / "draussen", dir.path() / "T/nach draussen");
    fs::create_directory_symlink(dir.path() / "T", dir.path() / "T/sub/schleife");
    fs::create_symlink(dir.path() / "fehlt", dir.path() / "T/ins leere");
    fs::create_symlink(dir.path() / "draussen/geheim datei.txt", dir.path() / "T/zeiger datei");
    const testing::TreeSnapshot outside = tree_snapshot(dir.path() / "draussen");
    const testing::TreeSnapshot before = tree_snapshot(dir.path());

    start(GetParam().aktion, "T");
    EXPECT_EQ(tree_snapshot(dir.path() / "draussen"), outside);
    // The two links to folders keep their names (their folders may be renamed).
    int folder_links = 0;
    for (const auto& [path, what] : tree_snapshot(dir.path()))
        if (path.ends_with("/nach draussen") || path.ends_with("/schleife")) {
            EXPECT_TRUE(what.starts_with("link -> ")) << path;
            ++folder_links;
        }
    EXPECT_EQ(folder_links, 2);

    ui::mnuundo_Click(f);
    EXPECT_EQ(tree_snapshot(dir.path()), before);
}

INSTANTIATE_TEST_SUITE_P(Actions, LinksInTheTree, ::testing::ValuesIn(kEveryTreeAction),
                         testing::row_name);

TEST_F(TreeRoundTrip, LinkToAFileIsRenamedAsTheLinkNeverItsTarget) {
    make({"draussen/ziel.txt", "T/a.txt"});
    fs::create_symlink(dir.path() / "draussen/ziel.txt", dir.path() / "T/zeiger");
    start(aktion_code::grossbuchstaben, "T");
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(dir.path() / "T/ZEIGER")));
    EXPECT_TRUE(dir.exists("draussen/ziel.txt"));
    EXPECT_EQ(dir.read("draussen/ziel.txt"), "draussen/ziel.txt");
}

// Folder renames are journaled like files, only those that change a name, and before they
// happen.
TEST_F(TreeRoundTrip, CaseActionsJournalEachFolderRenameOnce) {
    make({"T/Sub/a.txt", "T/Sub/b.txt", "T/GROSS/c.txt"});
    start(aktion_code::grossbuchstaben, "T");
    const std::string journal = prog.read("undo.log");
    const std::string sub = dir.program_path("T/Sub");
    const std::string record = sub + "\r\n" + host::utf8::to_upper(sub) + "\r\n";
    EXPECT_EQ(journal.find(record), journal.rfind(record)) << "recorded once";
    EXPECT_NE(journal.find(record), std::string::npos);
    EXPECT_EQ(journal.find(dir.program_path("T/GROSS") + "\r\n"), std::string::npos)
        << "a folder whose name stays is not recorded";
}

TEST_F(TreeRoundTrip, FolderRenameWhoseRecordCannotBeWrittenIsNotMade) {
    make({"T/sub/a.txt"});
    fs.fail(testing::FsOp::append_text, 2, host::err::disk_full, false, "undo.log");
    view.expect_message("Fehler im Modul 'undo_schreiben' -Fehler-Nr 61");
    start(aktion_code::grossbuchstaben, "T");
    EXPECT_TRUE(dir.exists("T/sub/A.TXT"));
    EXPECT_TRUE(fs::exists(dir.path() / "T/sub")) << "the folder keeps its name";
    EXPECT_EQ(f.listfehler.items, std::vector<std::string>{dir.program_path("T/sub")});
    ui::mnuundo_Click(f);
    EXPECT_TRUE(dir.exists("T/sub/a.txt"));
}

// "Erster Buchstabe Groß" with nothing recorded ends the browser at the root of the drive it
// shows, not at the root of the host.
TEST_F(TreeRoundTrip, WordCapitalsWithoutRecordsEndAtTheDrivesRoot) {
    make({"T/leer/"});
    f.Drive1.drive = dir.program_path();
    start(aktion_code::properfunktion, "T");
    EXPECT_EQ(g.ordnerpfad, dir.program_path());
}

TEST_F(TreeRoundTrip, ResultThatWouldHideAFileIsListedNotDone) {
    make({"T/ .profil"});
    start(aktion_code::leerzeichen, "T");
    EXPECT_TRUE(dir.exists("T/ .profil"));
    EXPECT_FALSE(dir.exists("T/.profil"));
    EXPECT_EQ(f.listfehler.items, std::vector<std::string>{dir.program_path("T/ .profil")});
}

}  // namespace
}  // namespace ravelin::engine

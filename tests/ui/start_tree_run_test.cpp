/*
 * Presses Start in the tree mode on real folders below a test folder and checks three results
 * together: the names on the disk, the records in the undo journal, and the lists, labels and
 * messages of the window. A test makes its files, sets the action's texts and options, calls
 * start(), and then reads the outcome through tree(), records() and the window's fields. The
 * window works through a file system that notes renames, laid over one that can be told to fail,
 * so the order of renames can be compared with the order of journal records. The first half deals
 * with the walk, which visits each branch and may rename folders; the chain passes follow, and the
 * last tables cover names that have to stay and refusals that have to be listed.
 */
#include "engine/tree_run.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <utility>

#include "host/proxy_file_system.hpp"
#include "journal/undo_journal.hpp"
#include "testing/frm2_fixture.hpp"
#include "testing/named_rows.hpp"
#include "testing/unpack.hpp"
#include "ui/browser.hpp"
#include "ui/start.hpp"
#include "ui/undo.hpp"
#include "ui/window_ports.hpp"

using ravelin::testing::unpack;

namespace ravelin::engine {
namespace {

using testing::PrintTo;  // table rows print as their name

using namespace std::string_view_literals;
using testing::FsOp;
using Names = std::vector<std::string>;
using Pairs = std::vector<std::pair<std::string, std::string>>;

// Passes everything on and notes every rename, in the order asked for.
class RecordingFileSystem final : public host::ProxyFileSystem {
  public:
    using host::ProxyFileSystem::ProxyFileSystem;
    // Holds requests, not successes, with both paths exactly as the caller spelled them.
    Pairs renames;

    host::Error rename(const std::string& a, const std::string& b, Clash c) override {
        // Noted before it is passed on, so a rename that then fails is in the list as well.
        renames.emplace_back(a, b);
        return host::ProxyFileSystem::rename(a, b, c);
    }
};

// The tests drive this class's own window w, not the fixture's f. Its calls go through rec to fs,
// so a failure set with fs.fail still reaches it, while settings, view and clock are the fixture's
// own.
class SubfolderRun : public testing::Frm2Fixture {
  protected:
    SubfolderRun() { g.auswahl = std::string(auswahl_code::unterverzeichnis); }

    // Points the browser at a folder below the test folder and presses Start.
    void start(std::string_view aktion, const std::string& folder) {
        // Only the recorder starts afresh for each run; the journal and the fields of w keep what
        // an earlier run or the test itself put there.
        rec.renames.clear();
        start_tree(aktion, folder, w);
    }

    // Every file and folder below a folder of the test folder, folders ending in '/', sorted.
    Names tree(const std::string& folder = {}) const {
        Names out;
        const std::filesystem::path root = dir.path() / folder;
        for (const auto& e : std::filesystem::recursive_directory_iterator(root)) {
            // Paths are relative to the folder asked for: T/sub/a.txt appears as "T/sub/a.txt" in
            // tree() but as "sub/a.txt" in tree("T").
            std::string rel = e.path().lexically_relative(root).string();
            // is_directory() follows links, so a link to a folder has to be ruled out separately.
            // The iterator does not descend into such a link by default, so it shows up as a
            // single entry without a slash.
            if (e.is_directory() && !e.is_symlink()) rel += '/';
            out.push_back(std::string(rel));
        }
        // The host promises no order. The sort goes by bytes, so digits come before capitals and
        // capitals before small letters; expected lists in the tables must be written in that
        // order, for example "B/2001/" before "B/alt/".
        std::sort(out.begin(), out.end());
        return out;
    }

    void make(const Names& paths) const {
        // A path ending in '/' becomes an empty folder; any other becomes a file whose content is
        // its own original path. Paths must not be empty, since back() is read first.
        for (const auto& p : paths) p.back() == '/' ? dir.make_folder(p) : dir.touch(p, p);
    }

    // The journal's records as (old, new) pairs.
    Pairs records() const {
        // A record is two lines, old path then new path, each ended by CR LF. For "/a\r\n/b\r\n"
        // the first end is found at 2 and the second at 6, which gives "/a" and "/b", and pos
        // moves to 8, the end of the text. The loop counts on whole records, so call it only for a
        // journal with complete pairs.
        Pairs out;
        const std::string text = prog.read("undo.log");
        std::size_t pos = 0;
        while (pos < text.size()) {
            const std::size_t a = text.find("\r\n", pos);
            const std::size_t b = text.find("\r\n", a + 2);
            out.emplace_back(text.substr(pos, a - pos), text.substr(a + 2, b - a - 2));
            pos = b + 2;
        }
        return out;
    }

    // The names of a folder in the order the host lists them.
    Names listing(const std::string& folder) {
        // Asks the real file system directly and leaves the order unsorted, because tests use this
        // order to predict the walk.
        std::vector<host::DirEntry> entries;
        EXPECT_EQ(unpack(real.list(dir.program_path(folder)), entries), host::err::ok);
        Names out;
        for (const auto& e : entries) out.push_back(e.name);
        return out;
    }

    // Must stay declared before w: members are built in the order of declaration, and w is given
    // rec when it is built.
    RecordingFileSystem rec{fs};
    ui::Frm2 w{g, rec, view, clock};
};

// Which of the two entries of Fotos comes first is up to the host, so the expectation is built
// from the listing. If alt comes first, the order is bild.jpg, alt, urlaub.jpg; otherwise
// urlaub.jpg leads. In both cases bild.jpg goes before alt, since its old path would no longer be
// right once the folder had its new name.
TEST_F(SubfolderRun, CapitalsWalkDepthFirstAndRenameEachFolderBelowTheStartAfterItsFile) {
    make({"Fotos/urlaub.jpg", "Fotos/alt/bild.jpg"});
    const Names order = listing("Fotos");
    start(aktion_code::grossbuchstaben, "Fotos");

    const std::string fotos = dir.program_path("Fotos");
    const auto up = [](const std::string& s) { return host::utf8::to_upper(s); };
    // The new path is the whole old path in capitals, including the folders above. On the disk
    // only the last part changes with each rename, which is why tree() further down still shows
    // "Fotos/".
    const std::pair<std::string, std::string> bild{fotos + "/alt/bild.jpg",
                                                   up(fotos + "/alt/bild.jpg")};
    const std::pair<std::string, std::string> urlaub{fotos + "/urlaub.jpg",
                                                     up(fotos + "/urlaub.jpg")};
    // Both lists receive the same pairs in the same order: each rename, of a file or a folder, has
    // exactly one record.
    Pairs expected_renames, expected_records;
    for (const auto& name : order) {
        if (name == "alt") {
            expected_renames.push_back(bild);
            expected_renames.emplace_back(fotos + "/alt", up(fotos + "/alt"));
            expected_records.push_back(bild);
            expected_records.emplace_back(fotos + "/alt", up(fotos + "/alt"));
        } else {
            // The start folder keeps its name.
            expected_renames.push_back(urlaub);
            expected_records.push_back(urlaub);
        }
    }
    EXPECT_EQ(rec.renames, expected_renames);
    EXPECT_EQ(records(), expected_records);
    EXPECT_EQ(tree(), (Names{"Fotos/", "Fotos/ALT/", "Fotos/ALT/BILD.JPG", "Fotos/URLAUB.JPG"}));
    // The browser ends at the start folder, as the disk spells it.
    EXPECT_EQ(w.Dir1.path, dir.program_path("Fotos"));
    EXPECT_EQ(g.ordnerpfad, dir.program_path("Fotos/"));
    // Only urlaub.jpg, now in capitals, lies directly in Fotos; the file box does not count the
    // folder ALT.
    EXPECT_EQ(w.filebox.entries.size(), 1u);
    EXPECT_FALSE(w.lblfarbe.visible);
    EXPECT_FALSE(w.cmdstart.enabled);
    EXPECT_FALSE(view.busy);
    EXPECT_EQ(view.sounds.back(), g.data_folder + "fertig.wav");

    // The restore gives the files and the folders their names back.
    ui::mnuundo_Click(w);
    EXPECT_EQ(tree(), (Names{"Fotos/", "Fotos/alt/", "Fotos/alt/bild.jpg", "Fotos/urlaub.jpg"}));
}

TEST_F(SubfolderRun, CaseWalkRenamesAFolderAfterEveryEntryBelowIt) {
    // Every path the walk renames below a folder is still spelled as it was listed: the folder
    // takes its new name when its walk is done, whatever order the host lists its entries in.
    make({"T/sub/a.txt", "T/sub/b.txt", "T/sub/tief/c.txt"});
    start(aktion_code::grossbuchstaben, "T");
    const std::string t = dir.program_path("T");
    const Pairs made = rec.renames;
    // Three files and two folders, sub and tief.
    ASSERT_EQ(made.size(), 5u);
    // Gives the position of a rename by its old path below T; a path that was not renamed gives 5,
    // one past the last position.
    const auto at = [&](const std::string& old_path) {
        return std::find_if(made.begin(), made.end(),
                            [&](const auto& r) { return r.first == t + old_path; }) -
               made.begin();
    };
    // Position 4 is the last of five, so everything below sub was renamed before sub itself.
    EXPECT_EQ(at("/sub"), 4);
    EXPECT_LT(at("/sub/tief/c.txt"), at("/sub/tief"));
    for (const auto& r : made) EXPECT_EQ(r.second, host::utf8::to_upper(r.first));
    EXPECT_EQ(records(), made);
    EXPECT_EQ(tree("T"), (Names{"SUB/", "SUB/A.TXT", "SUB/B.TXT", "SUB/TIEF/", "SUB/TIEF/C.TXT"}));

    ui::mnuundo_Click(w);
    EXPECT_EQ(tree("T"), (Names{"sub/", "sub/a.txt", "sub/b.txt", "sub/tief/", "sub/tief/c.txt"}));
}

// One row of the walk table. The paths in before start at the test folder and so include "T/",
// while those in after are relative to T and must be in the byte order tree() sorts by. The two
// texts default to empty so that rows which add nothing can leave them out.
struct WalkCase {
    const char* label;
    std::string_view aktion;
    Names before;
    Names after;
    std::size_t records;  // files and folders renamed
    std::string davor = "", dahinter = "";
};

class SubfolderWalkTable : public SubfolderRun, public ::testing::WithParamInterface<WalkCase> {};

TEST_P(SubfolderWalkTable, RenamesTheTree) {
    const WalkCase& c = GetParam();
    make(c.before);
    g.zeichen_davor = c.davor;
    g.zeichen_dahinter = c.dahinter;
    start(c.aktion, "T");
    EXPECT_EQ(tree("T"), c.after);
    EXPECT_EQ(records().size(), c.records);
}

// The record counts follow from the names that change. In the first row nur holds no file of its
// own and stays, so only unter and a.txt count, which makes 2; in the second, two files and SUB
// make 3. The added text goes before the extension, so report.txt becomes report_x.txt. In the
// last row brief.txt becomes v_brief_h.txt, while brief_h.txt already ends with the text and is
// left alone, which makes 1.
INSTANTIATE_TEST_SUITE_P(
    Actions, SubfolderWalkTable,
    ::testing::Values(WalkCase{"folders_holding_only_folders_keep_their_names",
                               aktion_code::grossbuchstaben,
                               {"T/nur/unter/a.txt"},
                               {"nur/", "nur/UNTER/", "nur/UNTER/A.TXT"},
                               2},
                      WalkCase{"small_letters",
                               aktion_code::kleinbuchstaben,
                               {"T/SUB/A.TXT", "T/SUB/B.TXT"},
                               {"sub/", "sub/a.txt", "sub/b.txt"},
                               3},
                      WalkCase{"word_capitals_rename_the_folder_first",
                               aktion_code::properfunktion,
                               {"T/ein ordner/mein brief.txt"},
                               {"Ein Ordner/", "Ein Ordner/Mein Brief.txt"},
                               2},
                      WalkCase{"blanks_leave_folders_alone",
                               aktion_code::leerzeichen,
                               {"T/a b/c d.txt"},
                               {"a b/", "a b/cd.txt"},
                               1},
                      WalkCase{"prefix_even_when_already_there_and_on_hidden_files",
                               aktion_code::vorsetzen,
                               {"T/x_a.txt", "T/sub/.versteckt"},
                               {"sub/", "sub/x_.versteckt", "x_x_a.txt"},
                               2,
                               "x_"},
                      WalkCase{"append_skips_names_that_end_with_it",
                               aktion_code::anhängen,
                               {"T/a/report_x.txt", "T/b/report.txt"},
                               {"a/", "a/report_x.txt", "b/", "b/report_x.txt"},
                               1,
                               "",
                               "_x"},
                      WalkCase{"front_and_back",
                               aktion_code::vorhinter,
                               {"T/brief.txt", "T/brief_h.txt"},
                               {"brief_h.txt", "v_brief_h.txt"},
                               1,
                               "v_",
                               "_h"}),
    testing::row_name);

TEST_F(SubfolderRun, WordCapitalsEndAtTheDeepestRenamedFolder) {
    make({"T/a.txt", "T/tief/b.txt"});
    start(aktion_code::properfunktion, "T");
    // The target is the complete path in word capitals, including the folders above T that were
    // not renamed. The browser's path on the next line has the disk's spelling, where only tief
    // has changed.
    EXPECT_EQ(w.tree.proper_ziel, proper_text(dir.program_path("T/tief/")));
    EXPECT_EQ(g.ordnerpfad, dir.program_path("T/Tief/"));
}

TEST_F(SubfolderRun, EmptyTreeRenamesNothingAndWordCapitalsEndAtTheRoot) {
    make({"T/leer/"});
    // A leftover target from an earlier run; the empty value expected below shows that the run
    // replaces it even when it renames nothing.
    w.tree.proper_ziel = "/alt/";
    start(aktion_code::properfunktion, "T");
    EXPECT_EQ(tree("T"), Names{"leer/"});
    EXPECT_FALSE(prog.exists("undo.log"));
    EXPECT_EQ(w.tree.proper_ziel, "");
    EXPECT_EQ(w.Dir1.path, "/");
    EXPECT_EQ(g.ordnerpfad, "/");
}

TEST_F(SubfolderRun, BrokenJournalKeepsTheOldTarget) {
    // One line only: an old path without the line for its new name, so there is no whole record to
    // take a target from.
    prog.touch("undo.log", "/a/b.txt\r\n");
    w.tree.proper_ziel = "/vorher/";
    view.expect_message(
        std::string("Klicken Sie zur Aktualisierung der Verzeichnisnamen\r"
                    "bitte auf die/den übergeordneten Ordner"sv));
    // alter_ordner is called directly here, because pressing Start would first run an action over
    // a tree.
    ui::WindowPorts ports(w);
    RunContext ctx = ui::run_context(w, ports);
    alter_ordner(ctx);
    EXPECT_EQ(view.messages.at(0).title, "Hinweis");
    EXPECT_EQ(view.messages.at(0).icon, MsgIcon::information);
    EXPECT_EQ(w.tree.proper_ziel, "/vorher/");
}

TEST_F(SubfolderRun, ProgramFilesInsideTheTreeAreNeverRenamed) {
    make({"T/prog/leerzeichen.log", "T/prog/ravelin.ini", "T/prog/brief.txt"});
    g.programmname = "ravelin";
    // With the program's folder inside the tree, this run writes its journal into a folder it is
    // walking through. That is why undo.log is expected in T/prog and is read through dir and not
    // through prog.
    g.programmpfad = dir.program_path("T/prog/");
    g.zeichen_davor = "neu_";
    start(aktion_code::vorsetzen, "T");
    // Only the letter is renamed; the journal and the logbooks of this run stay in place.
    const Names names = tree("T/prog");
    for (const char* kept : {"leerzeichen.log", "ravelin.ini", "undo.log", "neu_brief.txt"})
        EXPECT_NE(std::find(names.begin(), names.end(), kept), names.end()) << kept;
    // Looking for the kept names alone would not notice an extra file with the prefix; exactly one
    // such name means that only the letter got it.
    EXPECT_EQ(std::count_if(names.begin(), names.end(),
                            [](const std::string& n) { return n.starts_with("neu_"); }),
              1);
    EXPECT_EQ(dir.read("T/prog/undo.log"),
              g.programmpfad + "brief.txt\r\n" + g.programmpfad + "neu_brief.txt\r\n");
}

// Following the link would lead back into T, where the walk would meet a.txt or its renamed form
// once more. A single record and a single x_ show that this did not happen, and the link keeps its
// name.
TEST_F(SubfolderRun, LinkBackUpTheTreeIsNotWalkedAgain) {
    make({"T/a.txt"});
    std::filesystem::create_directory_symlink(dir.path() / "T", dir.path() / "T/oben");
    g.zeichen_davor = "x_";
    start(aktion_code::vorsetzen, "T");
    EXPECT_EQ(tree("T"), (Names{"oben", "x_a.txt"}));
    EXPECT_EQ(records().size(), 1u);
}

// A record is written before its rename, so when the first one fails no name has changed yet. The
// walk then ends instead of trying the next file, as a rename without a record could not be taken
// back.
TEST_F(SubfolderRun, JournalThatCannotBeWrittenStopsTheWalk) {
    make({"T/a.txt", "T/b.txt", "T/sub/c.txt"});
    fs.fail(FsOp::append_text, 1, host::err::disk_full, false, "undo.log");
    view.expect_message(std::string("Fehler im Modul 'undo_schreiben' -Fehler-Nr 61"sv));
    start(aktion_code::grossbuchstaben, "T");
    EXPECT_EQ(tree("T"), (Names{"a.txt", "b.txt", "sub/", "sub/c.txt"}));
    EXPECT_FALSE(prog.exists("undo.log"));
}

TEST_F(SubfolderRun, RestoreAfterPrefixGivesEveryFileItsName) {
    const Names before = {"T/a.txt", "T/.hidden", "T/x/b.txt", "T/x/y/c.txt", "T/x/y/d e.txt"};
    make(before);
    // The list in before cannot serve as the expected value: its paths include "T/", it is not
    // sorted, and it does not name the folders.
    const Names original = tree("T");
    g.zeichen_davor = "neu ";
    start(aktion_code::vorsetzen, "T");
    EXPECT_NE(tree("T"), original);
    ui::mnuundo_Click(w);
    EXPECT_EQ(tree("T"), original);
    EXPECT_TRUE(w.listfehler.items.empty());
}

// --- chain passes ---------------------------------------------------------------------------

TEST_F(SubfolderRun, NumberingRunsOnAcrossTheChainInListOrder) {
    // Made out of order on purpose: the numbers follow the sorted file list, not the order of
    // creation. T comes first with a, b, c as 01 to 03, and the count runs on in sub with d as 04
    // and e as 05.
    make({"T/c", "T/a", "T/b", "T/sub/e", "T/sub/d"});
    g.startzahl = 1;
    start(aktion_code::zahlen_vorne, "T");
    EXPECT_EQ(tree("T"), (Names{"01a", "02b", "03c", "sub/", "sub/04d", "sub/05e"}));
    EXPECT_EQ(records().size(), 5u);
    EXPECT_EQ(g.ordnerpfad, dir.program_path("T/sub/"));
    const std::string log = prog.read("unterverzeichnis.log");
    // A logbook line is the old path, a tab, the new path and CR LF; the tab and the line end are
    // simply carried along in the names given to program_path().
    EXPECT_NE(log.find(dir.program_path("T/sub/d\t") + dir.program_path("T/sub/04d\r\n")),
              std::string::npos);
}

// Two tables share this type and read after differently. ChainStartTable takes it as the whole
// tree below D; LongChainTable takes its first element as the last line of the message and the
// others as sorted file names.
struct ChainCase {
    const char* label;
    std::string_view aktion;
    Names after;
};

class ChainStartTable : public SubfolderRun, public ::testing::WithParamInterface<ChainCase> {};

// The chain starts at the browser's folder and follows the one branch to the deepest folder.
TEST_P(ChainStartTable, LeavesEverythingOutsideTheChainAlone) {
    make({"D/abcdefghij.txt", "D/B/bbbbbbbbbbb.txt", "D/B/2001/ccccccccccc.txt",
          "D/B/alt/yyyyyyyyyyy.txt"});
    g.startzahl = 1;
    w.mnukapphinten.checked = true;
    start(GetParam().aktion, "D/B");
    // Read from D although the run starts at D/B, so that the file above the chain is compared
    // too.
    EXPECT_EQ(tree("D"), GetParam().after);
}

// The chain is B and then 2001, so numbering gives 01 in B and 02 in 2001, while B/alt, a branch
// beside it, keeps its file's name. Shortening cuts the eleven letters before the extension to the
// first eight: bbbbbbbbbbb.txt becomes bbbbbbbb.txt.
INSTANTIATE_TEST_SUITE_P(
    Actions, ChainStartTable,
    ::testing::Values(ChainCase{"numbering",
                                aktion_code::zahlen_vorne,
                                {"B/", "B/01bbbbbbbbbbb.txt", "B/2001/", "B/2001/02ccccccccccc.txt",
                                 "B/alt/", "B/alt/yyyyyyyyyyy.txt", "abcdefghij.txt"}},
                      ChainCase{"shortening",
                                aktion_code::länge8,
                                {"B/", "B/2001/", "B/2001/cccccccc.txt", "B/alt/",
                                 "B/alt/yyyyyyyyyyy.txt", "B/bbbbbbbb.txt", "abcdefghij.txt"}}),
    testing::row_name);

class LongChainTable : public SubfolderRun, public ::testing::WithParamInterface<ChainCase> {};

TEST_P(LongChainTable, OnlyTenFoldersTakePart) {
    // Twelve chain folders: T and eleven below it, one long-named file in each.
    std::string path = "T/";
    // The file is made before the path grows: the first round fills T itself and the twelfth fills
    // T/1/2/ and so on down to 11. The "12/" added at the very end is never created.
    for (int k = 0; k < 12; ++k) {
        make({path + "langername.txt"});
        path += std::to_string(k + 1) + "/";
    }
    g.startzahl = 1;
    w.mnukapphinten.checked = true;
    view.expect_message(host::cat("Die Kette der Unterverzeichnisse ist länger als 10 Ordner.\r"sv,
                                  GetParam().after.front()));
    start(GetParam().aktion, "T");
    Names files;
    // For the file directly in T there is no '/', so rfind gives npos, and adding 1 wraps to 0,
    // which keeps the whole name.
    for (const auto& p : tree("T"))
        if (p.back() != '/') files.push_back(p.substr(p.rfind('/') + 1));
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, Names(GetParam().after.begin() + 1, GetParam().after.end()));
}

// The message line, then ten shortened names for the folders that took part and two untouched ones
// for the rest. The names are already in sorted order, because '.' comes before 'm'.
Names long_chain_shortened() {
    Names out = {std::string("Nur die ersten 10 Ordner wurden gekürzt."sv)};
    for (int k = 0; k < 10; ++k) out.push_back("langerna.txt");
    out.push_back("langername.txt");
    out.push_back("langername.txt");
    return out;
}

// The two actions treat a chain that is too long differently: numbering gives up the whole pass
// and all twelve names stay, while shortening works on the first ten folders and leaves the last
// two.
INSTANTIATE_TEST_SUITE_P(
    Actions, LongChainTable,
    ::testing::Values(ChainCase{"numbering_renames_nothing", aktion_code::zahlen_vorne,
                                [] {
                                    Names out = {"Es wurde nichts nummeriert."};
                                    for (int k = 0; k < 12; ++k) out.push_back("langername.txt");
                                    return out;
                                }()},
                      ChainCase{"shortening_takes_the_first_ten", aktion_code::länge8,
                                long_chain_shortened()}),
    testing::row_name);

// Both files shorten to Jahresbe.txt. The first in the list gets the name; the second finds it
// taken, keeps its own, and is listed under the name it could not have. The labels therefore show
// 1 of 2, and the journal has one record.
TEST_F(SubfolderRun, ShorteningListsTheNameTheFileWasToGet) {
    make({"T/Jahresbericht.txt", "T/Jahresbericht2.txt"});
    w.mnukapphinten.checked = true;
    w.Label4.visible = false;
    start(aktion_code::länge8, "T");
    EXPECT_EQ(tree("T"), (Names{"Jahresbe.txt", "Jahresbericht2.txt"}));
    EXPECT_EQ(w.listfehler.items, Names{"Jahresbe.txt"});
    EXPECT_EQ(w.xvony.caption, "1");
    EXPECT_EQ(w.lblgesamt.caption, "2");
    EXPECT_TRUE(w.Label4.visible);
    EXPECT_EQ(records().size(), 1u);
}

TEST_F(SubfolderRun, TreeWithoutFilesNumbersNothingWhateverAnEarlierRunFound) {
    make({"T/a", "T/leer/"});
    g.startzahl = 1;
    start(aktion_code::zahlen_vorne, "T");  // finds T
    make({"U/leer/"});
    // Together with the folder found by the run over T, this is stale state in the same window. If
    // the search in U did not start afresh, the second Start could work on T again, and 01a would
    // not keep its name.
    w.tree.depth = 99;
    start(aktion_code::zahlen_vorne, "U");
    EXPECT_EQ(w.tree.tiefster_ordner, "");
    EXPECT_EQ(tree("U"), Names{"leer/"});
    EXPECT_EQ(tree("T"), (Names{"01a", "leer/"}));
}

// --- the start folder and the program's folders keep their names ------------------------------

struct KeepCase {
    // Paths in before, after and listed all start at the test folder, and the run starts at
    // "fotos". The names in listed must be written in sorted order, because the test sorts only
    // the window's list.
    const char* label;
    std::string_view aktion;
    Names before;
    Names after;   // folders and text files
    Names listed;  // the program's folders that keep their names
    std::string program_folder = "", data_folder = "";  // below the test folder, "" for apart
};

class StartFolderKeptTable : public SubfolderRun, public ::testing::WithParamInterface<KeepCase> {};

TEST_P(StartFolderKeptTable, OnlyFoldersBelowItAreRenamed) {
    const KeepCase& c = GetParam();
    make(c.before);
    if (!c.program_folder.empty()) {
        g.programmname = "ravelin";
        g.programmpfad = dir.program_path(c.program_folder);
    }
    if (!c.data_folder.empty()) g.data_folder = dir.program_path(c.data_folder);
    start(c.aktion, "fotos");
    Names after;
    // Leaves out the journal and logbooks a run writes when the program's folder lies in the tree.
    // The ending is compared in small letters so that files renamed to .TXT still count.
    for (const auto& n : tree())
        if (n.back() == '/' || host::utf8::to_lower(n).ends_with(".txt")) after.push_back(n);
    EXPECT_EQ(after, c.after);
    // The path line shows a folder that exists.
    EXPECT_TRUE(std::filesystem::is_directory(w.Dir1.path)) << w.Dir1.path;
    Names listed;
    for (const auto& n : c.listed) listed.push_back(dir.program_path(n));
    Names items = w.listfehler.items;
    std::sort(items.begin(), items.end());
    EXPECT_EQ(items, listed);
}

// In the last two rows the files are renamed but the folders holding them are not. Renaming share
// would change the path to the data folder just as renaming daten would, so both are kept and both
// are listed.
INSTANTIATE_TEST_SUITE_P(
    Actions, StartFolderKeptTable,
    ::testing::Values(KeepCase{"capitals",
                               aktion_code::grossbuchstaben,
                               {"fotos/a.txt", "fotos/sub/b.txt"},
                               {"fotos/", "fotos/A.TXT", "fotos/SUB/", "fotos/SUB/B.TXT"},
                               {}},
                      KeepCase{"small_letters",
                               aktion_code::kleinbuchstaben,
                               {"fotos/A.TXT", "fotos/SUB/B.TXT"},
                               {"fotos/", "fotos/a.txt", "fotos/sub/", "fotos/sub/b.txt"},
                               {}},
                      KeepCase{"word_capitals",
                               aktion_code::properfunktion,
                               {"fotos/a.txt", "fotos/sub/b.txt"},
                               {"fotos/", "fotos/A.txt", "fotos/Sub/", "fotos/Sub/B.txt"},
                               {}},
                      KeepCase{"program_folder_with_one_user_file",
                               aktion_code::grossbuchstaben,
                               {"fotos/prog/brief.txt"},
                               // The history of runs is the program's own, and keeps its name.
                               {"fotos/", "fotos/prog/", "fotos/prog/BRIEF.TXT",
                                "fotos/prog/verlauf/", "fotos/prog/verlauf/00000001.txt"},
                               {"fotos/prog"},
                               "fotos/prog/"},
                      KeepCase{"folders_above_the_data_folder",
                               aktion_code::grossbuchstaben,
                               {"fotos/share/a.txt", "fotos/share/daten/hilfe.txt"},
                               {"fotos/", "fotos/share/", "fotos/share/A.TXT", "fotos/share/daten/",
                                "fotos/share/daten/HILFE.TXT"},
                               {"fotos/share", "fotos/share/daten"},
                               "",
                               "fotos/share/daten/"}),
    testing::row_name);

// --- every refusal of the walk is listed ------------------------------------------------------

struct RefusalCase {
    // One row of the refusal table: listed starts at the test folder, while after is relative to
    // the start folder.
    const char* label;
    std::string_view aktion;
    Names before;
    std::string start;
    Names listed;  // below the test folder, in the order the walk meets them
    Names after;   // the tree below the start folder afterwards
    std::string davor = "";
};

class WalkRefusalTable : public SubfolderRun, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(WalkRefusalTable, IsListedAndRenamesNothingThere) {
    const RefusalCase& c = GetParam();
    make(c.before);
    g.zeichen_davor = c.davor;
    const Names before = tree();
    start(c.aktion, c.start);
    Names expected;
    for (const auto& n : c.listed) expected.push_back(dir.program_path(n));
    Names listed = w.listfehler.items;
    // Twins of one folder are met in the host's order.
    std::sort(listed.begin(), listed.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(listed, expected);
    EXPECT_EQ(tree(c.start), c.after);
}

// Both twins would become A.TXT, so neither is renamed, though their folder still becomes SUB. The
// text "x/" would turn a.txt into a file a in another folder, x. In the last row the path of
// t/a.txt in capitals leads through T, a different folder that exists here, so the file is refused
// and listed.
INSTANTIATE_TEST_SUITE_P(Cases, WalkRefusalTable,
                         ::testing::Values(RefusalCase{"case_twins_in_one_folder",
                                                       aktion_code::grossbuchstaben,
                                                       {"T/sub/a.txt", "T/sub/A.txt"},
                                                       "T",
                                                       {"T/sub/a.txt", "T/sub/A.txt"},
                                                       {"SUB/", "SUB/A.txt", "SUB/a.txt"}},
                                           RefusalCase{"separator_in_the_text",
                                                       aktion_code::vorsetzen,
                                                       {"T/a.txt", "T/sub/b.txt"},
                                                       "T",
                                                       {"T/a.txt", "T/sub/b.txt"},
                                                       {"a.txt", "sub/", "sub/b.txt"},
                                                       "x/"},
                                           RefusalCase{"case_twin_of_the_chosen_folder",
                                                       aktion_code::grossbuchstaben,
                                                       {"t/a.txt", "T/b.txt"},
                                                       "t",
                                                       {"t/a.txt"},
                                                       {"a.txt"}}),
                         testing::row_name);

TEST_F(SubfolderRun, FileWithoutAJournalFormIsListed) {
    dir.touch_host("T/tab\there.txt");  // a control character: no journal line holds it
    g.zeichen_davor = "x_";
    start(aktion_code::vorsetzen, "T");
    // The expected name is taken from the listing, so the test does not depend on how the control
    // character is spelled there. The single entry also shows that no second file appeared.
    const Names names = listing("T");
    ASSERT_EQ(names.size(), 1u);
    EXPECT_EQ(w.listfehler.items, Names{dir.program_path("T/") + names.front()});
    EXPECT_FALSE(prog.exists("undo.log"));
}

TEST_F(SubfolderRun, FolderThatCannotBeEnteredIsListed) {
    make({"T/a.txt", "T/sub/b.txt"});
    // The first listing of sub fails. Unlike a journal that cannot be written, this does not end
    // the walk: the folder is listed, its file stays as it is, and a.txt beside it still gets the
    // prefix.
    fs.fail(FsOp::list, 1, host::err::path_not_found, false, "/sub");
    g.zeichen_davor = "x_";
    start(aktion_code::vorsetzen, "T");
    EXPECT_EQ(w.listfehler.items, Names{dir.program_path("T/sub")});
    EXPECT_EQ(tree("T"), (Names{"sub/", "sub/b.txt", "x_a.txt"}));
}

}  // namespace
}  // namespace ravelin::engine

// What the tree mode covers, said plainly: numbering and shortening follow one chain of
// folders, and every other folder holding files is listed as left, in the window's list, in the
// plan and in the preview's note; the program's own files in the tree are listed as not done
// where the action would change them, as in the folder mode.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/plan.hpp"
#include "testing/frm2_fixture.hpp"
#include "testing/named_rows.hpp"
#include "ui/browser.hpp"
#include "ui/preview.hpp"
#include "ui/start.hpp"

namespace ravelin::engine {
namespace {

using namespace std::string_view_literals;
using testing::PrintTo;  // table rows print as their name
using Names = std::vector<std::string>;

class TreeCover : public testing::Frm2Fixture {
  protected:
    TreeCover() {
        g.auswahl = std::string(auswahl_code::unterverzeichnis);
        g.startzahl = 1;
        f.mnukapphinten.checked = true;
    }

    void point_at(const std::string& folder) {
        ASSERT_EQ(ui::set_dir1_path(f, dir.program_path(folder)), host::err::ok);
    }

    // The plan's entries that will not be done, as (path, reason).
    static std::vector<std::pair<std::string, NotDoneReason>> not_done(const Plan& plan) {
        std::vector<std::pair<std::string, NotDoneReason>> out;
        for (std::size_t i = 0; i < plan.entries.size(); ++i) {
            const FileOutcome o = plan.entries[i];
            if (o.fate == FileFate::not_done) out.emplace_back(o.path, o.reason);
        }
        return out;
    }
};

struct ChainCase {
    const char* label;
    std::string_view aktion;
};

class ChainCoverTable : public TreeCover, public ::testing::WithParamInterface<ChainCase> {};

// D holds the chain D/B/2001 (the deepest folder with a file); D/B/alt and D/C hold files too;
// D/leer holds none.
TEST_P(ChainCoverTable, FoldersLeftOutsideTheChainAreListedAndNamedInThePreview) {
    for (const char* p : {"D/abcdefghijk.txt", "D/B/bbbbbbbbbbb.txt", "D/B/2001/ccccccccccc.txt",
                          "D/B/alt/yyyyyyyyyyy.txt", "D/C/zzzzzzzzzzzz.txt"})
        dir.touch(p);
    dir.make_folder("D/leer");
    g.aktion = std::string(GetParam().aktion);
    point_at("D");

    const Plan plan = ui::plan_of_start(f);
    const std::vector<std::pair<std::string, NotDoneReason>> expected = {
        {dir.program_path("D/B/alt"), NotDoneReason::outside_chain},
        {dir.program_path("D/C"), NotDoneReason::outside_chain}};
    auto left = not_done(plan);
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, expected);
    const ui::Preview preview(plan, dir.program_path("D/"));
    EXPECT_EQ(
        preview.chain_note(),
        host::cat("Ordnerkette: "sv, dir.program_path("D/"),
                  ", B/, B/2001/; außerhalb der Kette, nicht bearbeitet: 2 Ordner mit Dateien"sv));
    EXPECT_NE(preview.counts().find(preview.chain_note()), std::string::npos);
    for (std::size_t row = 0; row < preview.rows(); ++row)
        if (preview.outcome(row).reason == NotDoneReason::outside_chain)
            EXPECT_EQ(preview.what(row), "nicht bearbeitet: Ordner außerhalb der Ordnerkette"sv);

    ui::cmdstart_Click(f);
    Names listed = f.listfehler.items;
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(listed, (Names{dir.program_path("D/B/alt"), dir.program_path("D/C")}));
    EXPECT_TRUE(dir.exists("D/B/alt/yyyyyyyyyyy.txt"));
    EXPECT_TRUE(dir.exists("D/C/zzzzzzzzzzzz.txt"));
    EXPECT_FALSE(dir.exists("D/B/2001/ccccccccccc.txt"));
}

INSTANTIATE_TEST_SUITE_P(Actions, ChainCoverTable,
                         ::testing::Values(ChainCase{"numbering", aktion_code::zahlen_vorne},
                                           ChainCase{"shortening", aktion_code::länge8}),
                         testing::row_name);

TEST_F(TreeCover, ATreeWhollyInTheChainHasNoNote) {
    dir.touch("T/a.txt");
    dir.touch("T/sub/b.txt");
    g.aktion = std::string(aktion_code::zahlen_vorne);
    point_at("T");
    const Plan plan = ui::plan_of_start(f);
    EXPECT_TRUE(not_done(plan).empty());
    EXPECT_EQ(ui::Preview(plan, dir.program_path("T/")).chain_note(), "");
}

TEST_F(TreeCover, NumberingEndedByAFailureListsNoChainFolderAsLeft) {
    dir.touch("D/a.txt");
    dir.touch("D/B/2001/c.txt");
    dir.touch("D/C/z.txt");
    g.aktion = std::string(aktion_code::zahlen_vorne);
    point_at("D");
    fs.fail(testing::FsOp::rename, 1, host::err::permission_denied);
    ui::cmdstart_Click(f);
    // The file whose rename ended the pass, and the one folder outside the chain.
    EXPECT_EQ(f.listfehler.items, (Names{"a.txt", dir.program_path("D/C")}));
    EXPECT_TRUE(dir.exists("D/B/2001/c.txt"));
}

struct OwnCase {
    const char* label;
    std::string_view aktion;
    std::string davor;
    Names listed;  // below the program folder, as the window's list names them
};

class OwnFilesInTheTree : public TreeCover, public ::testing::WithParamInterface<OwnCase> {};

// The program's folder lies in the tree and holds its settings file and a logbook beside a
// letter of the user's.
TEST_P(OwnFilesInTheTree, AreListedAsNotDoneAndKeepTheirNames) {
    const OwnCase& c = GetParam();
    g.programmname = "ravelin";
    g.programmpfad = dir.program_path("T/prog/");
    for (const char* p :
         {"T/prog/ravelin.ini", "T/prog/leerzeichen.log", "T/prog/langer_brief.txt"})
        dir.touch(p);
    g.aktion = std::string(c.aktion);
    g.zeichen_davor = c.davor;
    point_at("T");

    const Plan plan = ui::plan_of_start(f);
    ui::cmdstart_Click(f);
    Names expected;
    for (const std::string& n : c.listed)
        expected.push_back(n.find('/') == std::string::npos ? n : dir.program_path(n));
    Names listed = f.listfehler.items;
    std::sort(listed.begin(), listed.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(listed, expected);
    std::size_t own_rows = 0;
    for (const auto& [path, reason] : not_done(plan)) own_rows += reason == NotDoneReason::own_file;
    EXPECT_EQ(own_rows, c.listed.size());
    EXPECT_TRUE(dir.exists("T/prog/ravelin.ini"));
    EXPECT_TRUE(dir.exists("T/prog/leerzeichen.log"));
    EXPECT_FALSE(dir.exists("T/prog/langer_brief.txt"));
}

INSTANTIATE_TEST_SUITE_P(
    Actions, OwnFilesInTheTree,
    ::testing::Values(
        // The walk lists full paths; the chain pass lists names, as it lists its failures.
        OwnCase{
            "walk", aktion_code::vorsetzen, "x_", {"T/prog/ravelin.ini", "T/prog/leerzeichen.log"}},
        OwnCase{"numbering", aktion_code::zahlen_vorne, "", {"ravelin.ini", "leerzeichen.log"}},
        OwnCase{"shortening", aktion_code::länge8, "", {"leerzeichen.log"}}),
    testing::row_name);

}  // namespace
}  // namespace ravelin::engine

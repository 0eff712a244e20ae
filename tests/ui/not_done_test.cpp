// The list of files not done says why each was not done, in the preview's words, and for a name
// already taken which file has it.

#include "ui/not_done.hpp"

#include <gtest/gtest.h>

#include "testing/frm2_fixture.hpp"
#include "ui/preview.hpp"
#include "ui/start.hpp"

namespace ravelin::engine {
namespace {

using namespace std::string_view_literals;
using Names = std::vector<std::string>;

class NotDone : public testing::Frm2Fixture {};

// One file that a run has to leave undone, with the entry it gets in listfehler and the reason
// expected for that entry.
struct WhyCase {
    const char* label;
    std::string_view aktion;
    Names files;
    std::string davor;
    // True runs over the subfolders through start_tree; the entry is then a full path instead of a
    // bare name.
    bool tree;
    std::string listed;  // the entry of listfehler (below the folder for the tree)
    std::string reason;  // Windows-1252
};

class NotDoneTable : public NotDone, public ::testing::WithParamInterface<WhyCase> {};

// Runs the action, finds the entry by its text and asks for the reason by its position, since
// not_done_reason takes an index into listfehler.
TEST_P(NotDoneTable, EachEntrySaysWhy) {
    const WhyCase& c = GetParam();
    for (const auto& n : c.files) dir.touch(n);
    g.zeichen_davor = c.davor;
    if (c.tree) g.auswahl = std::string(auswahl_code::unterverzeichnis);
    if (c.tree)
        start_tree(c.aktion, "", f);
    else
        start(c.aktion);
    const std::string listed = c.tree ? dir.program_path(c.listed) : c.listed;
    const auto at = std::find(f.listfehler.items.begin(), f.listfehler.items.end(), listed);
    // Must stop here: without a match, the index worked out below would lie one past the last
    // entry.
    ASSERT_NE(at, f.listfehler.items.end())
        << ::testing::PrintToString(f.listfehler.items) << " " << dir.program_path();
    EXPECT_EQ(ui::not_done_reason(f, static_cast<std::size_t>(at - f.listfehler.items.begin())),
              c.reason);
}

// The part both name_taken rows share; each adds the name of the file in the way.
const std::string kTaken =
    std::string("geht nicht: Name schon vergeben (auch anders geschrieben)"sv);

// Capitals turn a.txt into A.TXT, which exists already, so the two files need a file system that
// tells case apart. "." before profil would give .profil. In the tree the holder is named without
// its folder: B.TXT, not sub/B.TXT. In the last row the entry is the folder a itself, not the file
// in it.
INSTANTIATE_TEST_SUITE_P(
    Reasons, NotDoneTable,
    ::testing::Values(WhyCase{"name_taken_names_the_holder",
                              aktion_code::grossbuchstaben,
                              {"a.txt", "A.TXT"},
                              "",
                              false,
                              "a.txt",
                              kTaken + " – von „"
                                       "A.TXT“"},
                      WhyCase{"would_hide",
                              aktion_code::vorsetzen,
                              {"profil"},
                              ".",
                              false,
                              "profil",
                              std::string("geht nicht: würde versteckt (Punkt am Anfang)"sv)},
                      WhyCase{"tree_name_taken",
                              aktion_code::grossbuchstaben,
                              {"sub/b.txt", "sub/B.TXT"},
                              "",
                              true,
                              "sub/b.txt",
                              kTaken + " – von „"
                                       "B.TXT“"},
                      WhyCase{"chain_pass_leaves_a_folder",
                              aktion_code::zahlen_vorne,
                              {"a/x.txt", "b/y.txt", "b/c/z.txt"},
                              "",
                              true,
                              "a",
                              std::string("nicht bearbeitet: Ordner außerhalb der Ordnerkette"sv)}),
    [](const auto& info) { return std::string(info.param.label); });

// Ties the reason to the preview's wording through fate_text, then shows that an index alone is
// not enough: the entry must still be the one the run listed.
TEST_F(NotDone, AListChangedSinceSaysNothingAndTheReasonIsThePreviews) {
    dir.touch("a.txt");
    dir.touch("A.TXT");
    start(aktion_code::grossbuchstaben);
    ASSERT_EQ(f.listfehler.items, Names{"a.txt"});
    // Built by hand to match what the run met: a.txt should become A.TXT, and the host answered
    // that this name exists.
    const FileOutcome o{
        dir.program_path("a.txt"), "A.TXT", false, FileFate::not_done, NotDoneReason::host_error,
        host::err::file_exists};
    // Only the start is compared, because the name of the holder follows the preview's words.
    EXPECT_TRUE(ui::not_done_reason(f, 0).starts_with(ui::fate_text(o)));
    // The list keeps its length of one, so index 0 stays valid and only the changed text can make
    // the reason empty.
    f.listfehler.items = {"etwas anderes"};  // as a restore lists what it could not take back
    EXPECT_EQ(ui::not_done_reason(f, 0), "");
}

}  // namespace
}  // namespace ravelin::engine

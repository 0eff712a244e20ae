// From the menu item through the input dialog and Start to the files on disk.

#include <gtest/gtest.h>

#include <algorithm>
#include <string_view>

#include "testing/frm2_fixture.hpp"
#include "testing/named_rows.hpp"
#include "ui/action_menu.hpp"
#include "ui/frminput.hpp"
#include "ui/start.hpp"

namespace ravelin::ui {
namespace {

using testing::PrintTo;  // table rows print as their name

using namespace std::string_view_literals;
using Names = std::vector<std::string>;
using Handler = void (*)(Frm2&, Frminput&);

// One row of the table: the handler of the menu item, what is typed into the dialog, and the names
// before and after. Rows are filled by position, so a new field in the middle shifts the values of
// all rows below it.
struct FlowCase {
    const char* label;
    Handler item;
    // Null leaves the dialog with the choice the menu item gave it; otherwise this handler runs
    // inside the open dialog, as a click on one of its options.
    Handler option;
    std::string upper, lower;
    // The caption expected in lblinfo once the dialog is done. It is compared whole, so the '\r'
    // between the two halves of delete_both_ends counts too.
    std::string example;
    Names before;
    // May be written in any order, since the test sorts a copy before it compares.
    Names after;
};

// Joins the main window's fixture with the table. GoogleTest builds a fresh object for each row,
// so neither the dialog nor the main window carries anything over from the row before.
class Flow : public testing::Frm2Fixture, public ::testing::WithParamInterface<FlowCase> {
  protected:
    // The item's handler, the option's handler and cmdraus_Click must all get this same dialog, as
    // the texts typed into it are what cmdraus_Click finds.
    Frminput d;
};

// Drives the handlers in the order a user would: menu item, option, texts, cmdraus, then Start.
// The example is checked before Start and the folder after it, so a failure tells whether the
// input or the renaming went wrong.
TEST_P(Flow, RenamesTheFilesAsTheExampleSays) {
    const FlowCase& c = GetParam();
    for (const auto& n : c.before) dir.touch(n);
    show_folder();
    g.warn_an = 1;
    view.fail_on_unexpected = false;  // the warning is the menu's matter
    // Plays the user while the dialog is open, so it has to be set before c.item runs. The ASSERT
    // inside leaves only this lambda: with another form nothing is typed, and the test goes on to
    // the checks below.
    view.on_show_modal = [&](engine::Form form) {
        ASSERT_EQ(form, engine::Form::frminput);
        // The option comes before the texts, so that whatever its handler does to the two fields,
        // the row's texts are what stands there when cmdraus_Click runs.
        if (c.option != nullptr) c.option(f, d);
        d.txtoben.text = c.upper;
        d.txtunten.text = c.lower;
        cmdraus_Click(f, d);
    };
    c.item(f, d);
    EXPECT_EQ(f.lblinfo.caption, c.example);
    // Calling the handler directly would run it even with the button disabled, so the state a user
    // depends on is checked first, and the row ends here if it is wrong.
    ASSERT_TRUE(f.cmdstart.enabled);

    ui::cmdstart_Click(f);
    Names after = c.after;
    std::sort(after.begin(), after.end());
    // Compares the whole folder, not just the new names: an old name left behind or an extra file
    // fails the row as well.
    EXPECT_EQ(dir.names(), after);
    EXPECT_TRUE(f.listfehler.items.empty());
}

INSTANTIATE_TEST_SUITE_P(Actions, Flow,
                         ::testing::Values(FlowCase{"prepend",
                                                    mnudavor_Click,
                                                    nullptr,
                                                    "ab",
                                                    "",
                                                    "abDATEINAME",
                                                    {"brief.txt"},
                                                    {"abbrief.txt"}},
                                           FlowCase{"append",
                                                    mnuanhängen_Click,
                                                    nullptr,
                                                    "",
                                                    "_x",
                                                    "DATEINAME_x",
                                                    {"brief.txt", "bild.jpeg"},
                                                    {"brief_x.txt", "bild_x.jpeg"}},
                                           FlowCase{"both_sides",
                                                    mnuvorhinter_Click,
                                                    nullptr,
                                                    "a-",
                                                    "-z",
                                                    "a-DATEINAME-z",
                                                    {"brief.txt"},
                                                    {"a-brief-z.txt"}},
                                           FlowCase{"numbering",
                                                    mnunummervorn_Click,
                                                    nullptr,
                                                    "7",
                                                    "",
                                                    "7DATEINAME",
                                                    {"a.txt", "b.txt", "c.txt"},
                                                    {"07a.txt", "08b.txt", "09c.txt"}},
                                           FlowCase{"delete_front_count",
                                                    mnulösch_Click,
                                                    nullptr,
                                                    "**",
                                                    "",
                                                    "2  Zeichen vorne weg",
                                                    {"brief.txt"},
                                                    {"ief.txt"}},
                                           FlowCase{"delete_back_text",
                                                    mnulösch_Click,
                                                    optdahinter_Click,
                                                    "",
                                                    "_alt",
                                                    "jede(s) letzte '_alt' weg",
                                                    {"brief_alt.txt"},
                                                    {"brief.txt"}},
                                           FlowCase{"delete_both_ends",
                                                    mnulösch_Click,
                                                    optvornhinten_Click,
                                                    "x",
                                                    "y",
                                                    "jede(s) erste 'x' weg\rjede(s) letzte 'y' weg",
                                                    {"xmiddley.txt"},
                                                    {"middle.txt"}},
                                           FlowCase{"delete_everywhere",
                                                    mnulösch_Click,
                                                    optalles_Click,
                                                    "a",
                                                    "",
                                                    std::string("lösche alle: a"sv),
                                                    {"banana.txt"},
                                                    {"bnn.txt"}}));

}  // namespace
}  // namespace ravelin::ui

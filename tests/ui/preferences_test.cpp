/*
 * Drives the preference menu handlers and the info and contact boxes directly, without a real
 * window. The handlers read and write the fixture's window state `f` and settings `g`, while
 * `view` records the messages, help topics and forms they ask for. Steps within a test build on
 * each other: a second click starts from the state the first one left.
 */
#include "ui/preferences.hpp"

#include <gtest/gtest.h>

#include "testing/frm2_fixture.hpp"
#include "ui/info_boxes.hpp"

namespace ravelin::ui {
namespace {

using namespace std::string_view_literals;

class Preferences : public testing::Frm2Fixture {};

TEST_F(Preferences, WarningsOffAndOnAgainEachShowTheirMessage) {
    // The menu mark is the inverse of this flag: 1 goes with no mark, 0 with a mark.
    g.warn_an = 1;
    view.expect_message(host::cat("Hiermit schalten Sie sämtliche Sicherheitshinweise aus!\r"sv,
                                  "Alle Veränderungen an den Dateinamen\r"sv,
                                  "-außer Groß- und Kleinschreibung-\r"sv,
                                  "können zu Störungen führen, wenn System- oder "
                                  "Programmdateien\r"sv,
                                  "manipuliert werden."sv));
    mnuwarn_Click(f);
    EXPECT_TRUE(f.mnuwarn.checked);
    EXPECT_EQ(g.warn_an, 0);
    // back() is the latest message, so title and icon have to be checked before the next click.
    EXPECT_EQ(view.messages.back().title, "Nur dieser Hinweis noch . . .");
    EXPECT_EQ(view.messages.back().icon, engine::MsgIcon::critical);

    view.expect_message("Warnmeldungen wieder aktiviert");
    mnuwarn_Click(f);
    EXPECT_FALSE(f.mnuwarn.checked);
    EXPECT_EQ(g.warn_an, 1);
    EXPECT_EQ(view.messages.back().title, "Sicherheitsabfragen aktiv");
    EXPECT_EQ(view.messages.back().icon, engine::MsgIcon::information);
}

TEST_F(Preferences, LogbooksAndSoundsToggleTheirFlags) {
    f.mnuklang.checked = true;
    g.klang_an = 1;
    mnuklang_Click(f);
    EXPECT_FALSE(f.mnuklang.checked);
    EXPECT_EQ(g.klang_an, 0);
    mnulogbuch_Click(f);  // checked as laid out
    EXPECT_FALSE(f.mnulogbuch.checked);
    EXPECT_EQ(g.logbuch_an, 0);
    mnulogbuch_Click(f);
    EXPECT_EQ(g.logbuch_an, 1);
}

TEST_F(Preferences, CentringThenRememberedPositionGoesBackToWhereTheProgramStarted) {
    g.altpos_links = 100;  // the defaults of a first start
    g.altpos_oben = 100;
    f.place = {3000, 2000, 7020, 4305};  // moved by the user since
    mnuzentrieren_Click(f);
    // The window's own size counts, not its old position; 4305 / 2 is integer division and gives
    // 2152.
    EXPECT_EQ(f.place.left, view.screen.width / 2 - 7020 / 2);
    EXPECT_EQ(f.place.top, view.screen.height / 2 - 4305 / 2);
    EXPECT_EQ(g.fensterposition, "zentrieren");
    mnualtpos_Click(f);
    EXPECT_EQ(f.place.left, 100);
    EXPECT_EQ(f.place.top, 100);
    EXPECT_TRUE(f.mnualtpos.checked);
    EXPECT_FALSE(f.mnuzentrieren.checked);
    // The click on mnualtpos moves the window and swaps the marks but leaves this text as the
    // centring set it.
    EXPECT_EQ(g.fensterposition, "zentrieren") << "the shut-down derives it from the marks";
}

TEST_F(Preferences, HelpAndBoxesGoThroughTheView) {
    mnuinfo_Click(f);
    mnuueber_Click(f);
    mnukontakt_Click(f);
    // Three clicks give one help topic and two forms, the forms in click order.
    EXPECT_EQ(view.help_topics, std::vector<int>{0});
    EXPECT_EQ(view.forms_shown, (std::vector{engine::Form::frminfo, engine::Form::frmkontakt}));
}

TEST_F(Preferences, BoxesCentreOnTheMainWindowAndCloseWithZurueck) {
    f.place = {1000, 500, 7020, 4305};
    Frminfo info;
    frminfo_Form_Load(f, info);
    // Centre of the main window less half the box: 3510 + 1000 - 2925 = 1585 for left, 2152 + 500
    // - 1125 = 1527 for top.
    EXPECT_EQ(info.place.left, 7020 / 2 + 1000 - 5850 / 2);
    EXPECT_EQ(info.place.top, 4305 / 2 + 500 - 2250 / 2);
    EXPECT_EQ(info.Image1, g.data_folder + "thumbup.wmf");
    EXPECT_EQ(info.Image2, g.data_folder + "contract.wmf");
    EXPECT_TRUE(info.visible);
    EXPECT_EQ(info.Command1.caption, "&zurück"sv);
    frminfo_Command1_Click(info);
    EXPECT_FALSE(info.visible);

    Frmkontakt kontakt;
    frmkontakt_Form_Load(f, kontakt);
    // Same formula with this box's height of 3030: 2152 + 500 - 1515 = 1137.
    EXPECT_EQ(kontakt.place.top, 4305 / 2 + 500 - 3030 / 2);
    EXPECT_EQ(kontakt.Text3.tooltip, "eMail Adresse zum Kopieren");
    frmkontakt_cmdkestrow_Click(kontakt);
    EXPECT_FALSE(kontakt.visible);
}

}  // namespace
}  // namespace ravelin::ui

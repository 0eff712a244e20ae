/*
 * Tests the reader and the writer of the settings file through a window fixture: ini_lesen and
 * ini_schreiben work on the variables in g, the form f and a file in the temporary program folder.
 * Reading is driven by a table whose rows pair the file's bytes with the variables, message and
 * check marks expected afterwards. Writing is compared byte for byte, read back into a second set
 * of variables, and made to fail through the fixture's file system. A message that a call should
 * raise is registered with the view before that call.
 */
#include "app/settings.hpp"
#include "ui/settings_window.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "testing/frm2_fixture.hpp"
#include "testing/named_rows.hpp"

namespace ravelin::app {
namespace {

// The window's start-up and shut-down, and its side of the settings file.
using namespace ravelin::ui;

using testing::PrintTo;  // table rows print as their name

using namespace std::string_view_literals;
using engine::MsgIcon;
using testing::FsOp;
using Lines = std::vector<std::string>;

constexpr const char* kIni = "ravelin.ini";
const std::string kReadError = "Fehler beim Lesen der Einstellungsdatei";

// Ends the last line with CR LF too, so an empty list gives an empty string rather than a blank
// line.
std::string datei(const Lines& lines) {
    std::string out;
    for (const auto& l : lines) out += l + "\r\n";
    return out;
}

// Numbered from zero: patterns(21) runs from *.e0 to *.e20, so a pattern that is lost or out of
// place shows up in the comparison.
Lines patterns(int n) {
    Lines out;
    for (int i = 0; i < n; ++i) out.push_back("*.e" + std::to_string(i));
    return out;
}

// A file as the program writes it, with n patterns and the given flag and edge lines.
struct IniLines {
    std::string fensterposition = "alte Position";
    std::string startordner = "/home/u/Fotos/";
    // text() does not derive this line from endungen, so a row that changes the number of patterns
    // has to change both. Numbers stand between two blanks; a negative one has its sign in place
    // of the first, as in "-120 ".
    std::string count = " 2 ";
    Lines endungen = {"*.html", "*.jpg"};
    // In file order: start-up notice, top edge, left edge, warnings, logbook, automatic deletion
    // of the log, sound. The top edge comes before the left one, while Frm2's place has left
    // first.
    Lines rest = {" 0 ", " 300 ", " 200 ", " 1 ", " 1 ", " 0 ", " 1 "};

    // The order is the file's format. The count has to precede the patterns, since it tells how
    // many of the following lines are patterns and where the flags begin.
    [[nodiscard]] std::string text() const {
        Lines all = {fensterposition, startordner, count};
        all.insert(all.end(), endungen.begin(), endungen.end());
        all.insert(all.end(), rest.begin(), rest.end());
        return datei(all);
    }
};

// What the reader leaves in the program-wide variables. "<prog>" stands for the program's
// folder; the present window edges in the fixture are 555 (left) and 666 (top).
struct ReadValues {
    std::string fensterposition;
    std::string startordner;
    std::string ordnerpfad;
    int16_t endungen_anzahl = 0;
    Lines endungen;  // entries 0 .. size-1; the rest stay empty
    uint8_t startmeldung_an = 0;
    // A row whose reading stops before the edge lines keeps these two defaults and so expects the
    // window's present edges, not zero.
    int16_t fenster_oben = 666;
    int16_t fenster_links = 555;
    uint8_t warn_an = 0;
    uint8_t logbuch_an = 0;
    uint8_t log_autoloesch = 0;
    uint8_t klang_an = 0;
};

// The text is registered before the read, while icon and title are compared afterwards.
struct Meldung {
    std::string text;
    MsgIcon icon;
    std::string title;
};

// Filled by position in the rows, so the order of the three members matters.
struct Marks {
    bool sound, logbook, autodelete;
};
// The check marks before reading: different from every state the file rows produce.
constexpr Marks kMarksBefore{true, false, true};

struct ReadCase {
    const char* name;
    std::optional<std::string> file;  // nullopt: no settings file
    ReadValues values;
    std::optional<Meldung> meldung;
    Marks marks;
};

// What an unchanged IniLines must read as. The current folder stays the fixture's although the
// file names another start folder. It has to be defined above kReadCases: both are initialised at
// run time in order of definition, and the rows copy it.
const ReadValues kBase = {
    "alte Position", "/home/u/Fotos/", "<dir>", 2, {"*.html", "*.jpg"}, 0, 300, 200, 1, 1, 0, 1};

// Takes the values by copy, so kBase stays as it is for the next row. The plain function pointer
// accepts lambdas without captures.
ReadValues with_change(ReadValues w, void (*change)(ReadValues&)) {
    change(w);
    return w;
}

std::string ini_lines(void (*change)(IniLines&)) {
    IniLines z;
    change(z);
    return z.text();
}

// When reading fails, the variables keep what was taken before the bad line, and the check marks
// are not touched. In FlagOf256Overflows the notice flag 1, the edges 300 and 200 and the warning
// flag 0 have arrived when 256 fails to fit a uint8_t; the logbook flag and the two after it stay
// 0.
const ReadCase kReadCases[] = {
    {"NoFile",
     std::nullopt,
     {"zentrieren", "<prog>", "<prog>", 0, {}, 1, 100, 100, 1, 1, 0, 1},
     Meldung{"Einstellungsdatei nicht gefunden. Evtl. wurde das Programm\r"
             "zum ersten Mal gestartet.\r"
             "Es werden Standardeinstellungen ü"
             "bernommen.",
             MsgIcon::information, "Einstellungsdatei lesen"},
     {kMarksBefore.sound, true, kMarksBefore.autodelete}},
    {"AsWritten", IniLines{}.text(), kBase, std::nullopt, {true, true, false}},
    {"EmptyStartFolderIsTheRoot",
     ini_lines([](IniLines& z) { z.startordner = ""; }),
     with_change(kBase, [](ReadValues& w) { w.startordner = "/"; }),
     std::nullopt,
     {true, true, false}},
    {"OddPlacementKeptAsRead",
     ini_lines([](IniLines& z) { z.fensterposition = " irgendwo"; }),
     with_change(kBase, [](ReadValues& w) { w.fensterposition = " irgendwo"; }),
     std::nullopt,
     {true, true, false}},
    {"ZeroPatterns",
     ini_lines([](IniLines& z) {
         // With a count of 0, the line right after it must already be taken as the first flag.
         z.count = " 0 ";
         z.endungen = {};
     }),
     with_change(kBase,
                 [](ReadValues& w) {
                     w.endungen_anzahl = 0;
                     w.endungen = {};
                 }),
     std::nullopt,
     {true, true, false}},
    {"TwentyOnePatterns",
     ini_lines([](IniLines& z) {
         // The highest count accepted: all 21 patterns are stored and the flags behind them are
         // still found.
         z.count = " 21 ";
         z.endungen = patterns(21);
     }),
     with_change(kBase,
                 [](ReadValues& w) {
                     w.endungen_anzahl = 21;
                     w.endungen = patterns(21);
                 }),
     std::nullopt,
     {true, true, false}},
    {"TwentyTwoPatternsIsOutOfRange",
     ini_lines([](IniLines& z) {
         // One too many: the count 22 itself stays in the variable and the first 21 patterns are
         // stored, then reading ends with the error, before the flags.
         z.count = " 22 ";
         z.endungen = patterns(22);
     }),
     {"alte Position", "/home/u/Fotos/", "<dir>", 22, patterns(21)},
     Meldung{kReadError, MsgIcon::critical, "Einstellungdatei lesen"},
     kMarksBefore},
    {"FlagOfTwoCountsAsOff",
     ini_lines([](IniLines& z) { z.rest = {" 2 ", " 300 ", " 200 ", " 2 ", " 2 ", " 2 ", " 2 "}; }),
     with_change(kBase,
                 [](ReadValues& w) {
                     // A 2 is kept in the variables as read, yet the marks come out unchecked: a
                     // mark needs a 1, not just a value other than zero.
                     w.startmeldung_an = w.warn_an = w.logbuch_an = w.log_autoloesch = w.klang_an =
                         2;
                 }),
     std::nullopt,
     {false, false, false}},
    {"FlagOf256Overflows",
     ini_lines(
         [](IniLines& z) { z.rest = {" 1 ", " 300 ", " 200 ", " 0 ", " 256 ", " 1 ", " 1 "}; }),
     {"alte Position", "/home/u/Fotos/", "<dir>", 2, {"*.html", "*.jpg"}, 1, 300, 200, 0},
     Meldung{kReadError, MsgIcon::critical, "Einstellungdatei lesen"},
     kMarksBefore},
    {"CutAfterThePatterns",
     ini_lines([](IniLines& z) { z.rest = {}; }),
     {"alte Position", "/home/u/Fotos/", "<dir>", 2, {"*.html", "*.jpg"}},
     Meldung{kReadError, MsgIcon::critical, "Einstellungdatei lesen"},
     kMarksBefore},
    {"NegativeLeftEdge",
     ini_lines([](IniLines& z) { z.rest = {" 0 ", "-5 ", "-120 ", " 1 ", " 1 ", " 0 ", " 1 "}; }),
     with_change(kBase,
                 [](ReadValues& w) {
                     w.fenster_oben = -5;
                     w.fenster_links = -120;
                 }),
     std::nullopt,
     {true, true, false}},
};

class SettingsRead : public testing::Frm2Fixture, public ::testing::WithParamInterface<ReadCase> {
  protected:
    SettingsRead() {
        // As at start-up: every flag zero; the window where the layout put it.
        g.programmname = "ravelin";
        g.klang_an = 0;
        g.logbuch_an = 0;
        // Left edge first, then top: 555 and 666 are the defaults of fenster_links and
        // fenster_oben in ReadValues.
        f.place = {555, 666, 9000, 6000};
        f.mnuklang.checked = kMarksBefore.sound;
        f.mnulogbuch.checked = kMarksBefore.logbook;
        f.mnulogautolösch.checked = kMarksBefore.autodelete;
        // A leftover entry, so that the empty list checked at the end of the test proves that the
        // reader cleared it.
        f.cmbendung.add_item("*.alt");
    }
    // Puts in the folders that exist only once the fixture is built, whereas the table is filled
    // before any test runs. Other texts, such as "/", pass through unchanged.
    std::string ort(const std::string& w) const {
        if (w == "<prog>") return g.programmpfad;
        if (w == "<dir>") return dir.program_path();
        return w;
    }
};

TEST_P(SettingsRead, TakesWhatItReadsAndReportsFailures) {
    const ReadCase& c = GetParam();
    // A row without a file leaves the folder as it is, which differs from touching an empty one.
    if (c.file) prog.touch(kIni, *c.file);
    if (c.meldung) view.expect_message(c.meldung->text);

    ini_lesen(f);

    const ReadValues& w = c.values;
    EXPECT_EQ(g.fensterposition, w.fensterposition);
    EXPECT_EQ(g.startordner, ort(w.startordner));
    EXPECT_EQ(g.ordnerpfad, ort(w.ordnerpfad));
    EXPECT_EQ(g.endungen_anzahl, w.endungen_anzahl);
    // Goes over the whole array, not just the expected patterns, so an entry stored beyond them is
    // noticed as well.
    for (std::size_t i = 0; i < g.endungen.size(); ++i)
        EXPECT_EQ(g.endungen[i], i < w.endungen.size() ? w.endungen[i] : "") << "pattern " << i;
    EXPECT_EQ(g.startmeldung_an, w.startmeldung_an);
    EXPECT_EQ(g.fenster_oben, w.fenster_oben);
    EXPECT_EQ(g.fenster_links, w.fenster_links);
    EXPECT_EQ(g.warn_an, w.warn_an);
    EXPECT_EQ(g.logbuch_an, w.logbuch_an);
    EXPECT_EQ(g.log_autoloesch, w.log_autoloesch);
    EXPECT_EQ(g.klang_an, w.klang_an);

    // Has to be fatal: with no message recorded, messages[0] below would read past the end.
    ASSERT_EQ(view.messages.size(), c.meldung ? 1u : 0u);
    if (c.meldung) {
        EXPECT_EQ(view.messages[0].icon, c.meldung->icon);
        EXPECT_EQ(view.messages[0].title, c.meldung->title);
        EXPECT_EQ(view.messages[0].buttons, engine::MsgButtons::ok);
    }
    EXPECT_EQ(f.mnuklang.checked, c.marks.sound);
    EXPECT_EQ(f.mnulogbuch.checked, c.marks.logbook);
    EXPECT_EQ(f.mnulogautolösch.checked, c.marks.autodelete);
    // The list is filled afterwards by the start-up, from what was read.
    EXPECT_TRUE(f.cmbendung.items.empty());
}

INSTANTIATE_TEST_SUITE_P(Files, SettingsRead, ::testing::ValuesIn(kReadCases), testing::row_name);

// Sets up the state that kGeschrieben spells out. The entry "*.nie" in endungen must not reach the
// file; it would show that the patterns were taken from the wrong place.
class SettingsWrite : public testing::Frm2Fixture {
  protected:
    SettingsWrite() {
        g.programmname = "ravelin";
        g.fensterposition = "alte Position";
        g.startordner = std::string("/home/u/Bücher/"sv);
        // The patterns come from the list, in its sorted order, not from `endungen`.
        g.endungen_anzahl = 2;
        g.endungen[0] = "*.nie";
        f.cmbendung.add_item("*.jpg");
        f.cmbendung.add_item("*.html");
        g.startmeldung_an = 0;
        g.fenster_oben = 300;
        g.fenster_links = -120;
        g.warn_an = 1;
        g.logbuch_an = 1;
        g.log_autoloesch = 0;
        g.klang_an = 0;
        // The mark decides what is written for the sound: the read-back test checks this mark,
        // leaves g.klang_an at 0 and still gets 1 back.
        f.mnuklang.checked = false;
    }
};

// The ü is two bytes of UTF-8 in startordner and the single Windows-1252 byte FC here. The literal
// is split after it because a hex escape takes in all hex digits that follow, and the c of "cher"
// is one.
const std::string kGeschrieben =
    "alte Position\r\n/home/u/B\xFC"
    "cher/\r\n 2 \r\n*.html\r\n*.jpg\r\n 0 \r\n 300 \r\n-120 \r\n 1 \r\n 1 \r\n 0 \r\n 0 \r\n";

TEST_F(SettingsWrite, WritesTextAndNumberLinesByteForByte) {
    ini_schreiben(f);
    EXPECT_EQ(prog.read(kIni), kGeschrieben);
}

TEST_F(SettingsWrite, WhatIsWrittenReadsBackTheSame) {
    // A pattern holding a comma is read whole; a checked sound mark turns the sound on.
    f.cmbendung.add_item("*.a,b");
    // The count is held apart from the list, so it is raised along with the added item.
    g.endungen_anzahl = 3;
    // The two ends of the int16_t range; both edges must survive the way through text.
    g.fenster_oben = -32768;
    g.fenster_links = 32767;
    f.mnuklang.checked = true;
    ini_schreiben(f);

    // The second set of variables shares just the program's path and name, which lead the reader
    // to the same file. Whatever else matches afterwards must have come from that file.
    engine::Global back;
    back.programmpfad = g.programmpfad;
    back.programmname = g.programmname;
    ui::Frm2 f2{back, fs, view, clock};
    ini_lesen(f2);

    EXPECT_TRUE(view.messages.empty());
    EXPECT_EQ(back.fensterposition, g.fensterposition);
    EXPECT_EQ(back.startordner, g.startordner);
    EXPECT_EQ(back.endungen_anzahl, 3);
    EXPECT_EQ(Lines(back.endungen.begin(), back.endungen.begin() + 3), f.cmbendung.items);
    EXPECT_EQ(back.startmeldung_an, 0);
    EXPECT_EQ(back.fenster_oben, -32768);
    EXPECT_EQ(back.fenster_links, 32767);
    EXPECT_EQ(back.warn_an, 1);
    EXPECT_EQ(back.logbuch_an, 1);
    EXPECT_EQ(back.log_autoloesch, 0);
    EXPECT_EQ(back.klang_an, 1);
    EXPECT_TRUE(f2.mnuklang.checked);
}

// A folder or a pattern beyond Windows-1252 is written as a marked line (0x81, then its UTF-8)
// and read back exactly; the lines Windows-1252 holds keep their bytes.
TEST_F(SettingsWrite, TextsBeyondWindows1252AreMarkedAndReadBack) {
    g.startordner = "/home/u/Музыка 東京/";
    f.cmbendung.add_item("*.фото");
    g.endungen_anzahl = 3;
    ini_schreiben(f);
    const std::string bytes = prog.read(kIni);
    // Windows-1252 assigns no character to 0x81, so the mark cannot be confused with the first
    // letter of an ordinary line.
    EXPECT_TRUE(bytes.starts_with("alte Position\r\n\x81/home/u/Музыка 東京/\r\n")) << bytes;
    EXPECT_NE(bytes.find("\r\n*.html\r\n*.jpg\r\n\x81*.фото\r\n"), std::string::npos) << bytes;

    engine::Global back;
    back.programmpfad = g.programmpfad;
    back.programmname = g.programmname;
    ui::Frm2 f2{back, fs, view, clock};
    ini_lesen(f2);
    EXPECT_TRUE(view.messages.empty());
    EXPECT_EQ(back.startordner, g.startordner);
    EXPECT_EQ(Lines(back.endungen.begin(), back.endungen.begin() + 3), f.cmbendung.items);
}

TEST_F(SettingsWrite, OneFailedAttemptIsRepeatedOnACleanFile) {
    prog.touch(kIni, "an old file that is longer than the new one\r\n");
    // Fails the first write alone, so the second attempt succeeds after the file has been deleted
    // once in between.
    fs.fail(FsOp::write_text, 1, host::err::disk_full);
    ini_schreiben(f);
    EXPECT_EQ(fs.calls(FsOp::remove), 1);
    EXPECT_EQ(prog.read(kIni), kGeschrieben);
}

struct WriteFailure {
    const char* name;
    host::Error write_error;
    host::Error remove_error;  // 0: the deletion works
    std::string text;
};

// The write error selects the text, except in the last row: there the deletion before the second
// attempt fails, and the general text appears although the write had reported a full disk.
const WriteFailure kWriteFailures[] = {
    {"DiskFull", host::err::disk_full, host::err::ok, "Fehler!Datenträger voll!"},
    {"DeviceUnavailable", host::err::device_unavailable, host::err::ok,
     "Fehler!Datenträger nicht vorhanden!"},
    {"DiskNotReady", host::err::disk_not_ready, host::err::ok,
     "Fehler!Kein Diskettenzugriff möglich!"},
    {"PathNotFound", host::err::path_not_found, host::err::ok, "Fehler!Pfad nicht gefunden"},
    {"Other", host::err::io_error, host::err::ok,
     "Fehler!Fehler beim Schreiben der Einstellungsdatei"},
    {"DeletionFails", host::err::disk_full, host::err::permission_denied,
     "Fehler!Fehler beim Schreiben der Einstellungsdatei"},
};

class SettingsWriteFails : public SettingsWrite,
                           public ::testing::WithParamInterface<WriteFailure> {};

TEST_P(SettingsWriteFails, SecondFailureIsReported) {
    const WriteFailure& c = GetParam();
    prog.touch(kIni, "old\r\n");
    // The final true makes the failure last beyond the first call, so the repeated write fails
    // too.
    fs.fail(FsOp::write_text, 1, c.write_error, true);
    if (c.remove_error != host::err::ok) fs.fail(FsOp::remove, 1, c.remove_error);
    view.expect_message(c.text);

    ini_schreiben(f);

    ASSERT_EQ(view.messages.size(), 1u);
    EXPECT_EQ(view.messages[0].icon, MsgIcon::critical);
    EXPECT_EQ(view.messages[0].title, "Einstellungdatei speichern");
    // If the deletion fails, no second write is tried: one call instead of two.
    EXPECT_EQ(fs.calls(FsOp::write_text), c.remove_error != host::err::ok ? 1 : 2);
}

INSTANTIATE_TEST_SUITE_P(Errors, SettingsWriteFails, ::testing::ValuesIn(kWriteFailures),
                         testing::row_name);

}  // namespace
}  // namespace ravelin::app

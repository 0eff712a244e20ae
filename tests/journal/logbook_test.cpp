/*
 * Runs the logbook code the way a rename run and the menu do: entries go in through log_schreiben,
 * deletions through the click handlers. Afterwards the tests compare the folder listing and the
 * raw bytes of the logs with expected values built by hand. The fixture supplies a temporary
 * program folder, a clock that can be set, a view that collects messages and a file system that
 * fails at a chosen call. A failure and the message it should cause are set up before the call
 * under test. The last tests bracket entries with begin_run and end_run, because lines of a run
 * may wait in memory.
 */
#include "journal/logbook.hpp"

#include <gtest/gtest.h>

#include "host/text/stored_line.hpp"
#include "testing/text.hpp"

#include "engine/messages.hpp"
#include "engine/run_state.hpp"

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "testing/frm2_fixture.hpp"
#include "testing/named_rows.hpp"
#include "ui/logbook_menu.hpp"

namespace ravelin::journal {
namespace {

using namespace ui;
using testing::PrintTo;  // table rows print as their name

using namespace std::string_view_literals;
using testing::FsOp;
using Names = std::vector<std::string>;

using testing::cp;

// Spelled out byte by byte, so that the test does not take the Windows-1252 form on trust.
const std::string kHeader =
    "[Auflistung der ver\xe4nderten Dateien mit den Originaldateinamen]\r\n"
    "[Datum]\t[Zeit]\t[Pfad und Originalname]\t[ge\xe4ndert in ........]\r\n";

// Message texts keep their umlauts as written in this source, unlike kHeader, which is compared as
// stored bytes. This text is expected for an unavailable device whether a logbook is being created
// or appended to.
const std::string kNoAccess = "Kein Zugriff auf Datenträger möglich!";

// The eight logbooks that every entry makes sure of, as the host spells them.
const Names kEightOnDisk = {
    "angehängt.log", "davor.log",      "leerzeichen.log",      "löschen.log",
    "normal.log",    "vornhinten.log", "unterverzeichnis.log", "zahldavor.log",
};

// CR LF is added after the encoding, so just the four tab-separated fields pass through
// encode_stored_line. With "01.01.2000", "12:00", "/a/x" and "/a/y" the line is 01.01.2000, tab,
// 12:00, tab, /a/x, tab, /a/y, then CR LF.
std::string entry(std::string_view date, std::string_view time_of_day, std::string_view old_path,
                  std::string_view neu) {
    // The line as the logbook stores it (Windows-1252 where it has that form).
    return host::cat(host::utf8::encode_stored_line(
                         host::cat(date, "\t", time_of_day, "\t", old_path, "\t", neu)),
                     "\r\n");
}

class Logbook : public testing::Frm2Fixture {
  protected:
    // Every logbook present with earlier entries of its own.
    void touch_all() {
        // Goes through logbuch::all, which includes länge8.log, so this lays down nine files and
        // not just the eight that an entry would create.
        for (const auto name : logbuch::all) prog.touch(cp(name), content_of(name));
    }
    // The last line is the logbook's own name, which makes the bytes differ from file to file. An
    // entry that lands in the wrong logbook, or two files that were swapped, therefore shows up in
    // a comparison.
    static std::string content_of(std::string_view name) {
        return host::cat(kHeader, entry("01.01.2000", "12:00", "/a/x", "/a/y"), name, "\r\n");
    }
    // Names in the program's folder as the host spells them (UTF-8), sorted.
    Names auf_der_platte() const {
        Names out;
        for (const auto& e : std::filesystem::directory_iterator(prog.path()))
            out.push_back(e.path().filename().string());
        // directory_iterator promises no order. Strings compare byte by byte, so a UTF-8 umlaut
        // sorts after the ASCII letters: leerzeichen.log comes before löschen.log. An expected
        // list has to be sorted the same way or written down in that order.
        std::sort(out.begin(), out.end());
        return out;
    }
    // One rename as the runs report it.
    void write_entry(std::string_view logbuch, const std::string& old_path,
                     const std::string& neu) {
        // The old path and the logbook name travel in st, the new path as an argument.
        // log_schreiben leaves the date and time it used in st.log_datum and st.log_zeit, where
        // EntryMoment checks them.
        st.altname = old_path;
        st.logbuchname = std::string(logbuch);
        engine::log_schreiben(st, f.logbooks, f.messages, st.logbuchname, neu);
    }
    // Shared by the entries of one test, as in a run. GoogleTest builds a new fixture for each
    // test, so nothing carries over into the next.
    engine::RunState st;
};

// log_neu is called directly because an ordinary entry does not create länge8.log. It returns its
// failures instead of showing them, so they are handed to show_failures; an unexpected one would
// then reach the view.
TEST_F(Logbook, NewLogbookHoldsOnlyItsTwoHeaderLines) {
    engine::show_failures(f.messages, f.logbooks.log_neu(cp(logbuch::länge8)));
    EXPECT_EQ(auf_der_platte(), Names{"länge8.log"});
    EXPECT_EQ(prog.read(cp(logbuch::länge8)), kHeader);
}

TEST_F(Logbook, EntriesFollowTheHeaderOldestFirstEachWithItsOwnMoment) {
    // The capital Ü has a Windows-1252 form, so these paths also cover the encoding of names
    // inside an entry, not just plain ASCII ones.
    const std::string old_path = g.ordnerpfad + cp("Über alles.txt"sv);
    const std::string neu = g.ordnerpfad + cp("xÜber alles.txt"sv);
    write_entry(logbuch::davor, old_path, neu);
    // Moved between two entries to show that the time is taken per entry and not once for all. The
    // second line must read 04.03.2001 and 17:30, with the 12 seconds dropped, while the first
    // keeps 03.03.2001 and 09:05.
    clock.moment = {2001, 3, 4, 17, 30, 12};
    write_entry(logbuch::davor, g.ordnerpfad + "b", g.ordnerpfad + "xb");

    EXPECT_EQ(prog.read(cp(logbuch::davor)),
              kHeader + entry("03.03.2001", "09:05", old_path, neu) +
                  entry("04.03.2001", "17:30", g.ordnerpfad + "b", g.ordnerpfad + "xb"));
}

struct Moment {
    const char* name;
    host::LocalDateTime now;
    const char* date;
    const char* time_of_day;
};

// WithParamInterface is used instead of TestWithParam because Logbook already derives from the
// GoogleTest base class, and a second copy of that base would clash.
class EntryMoment : public Logbook, public ::testing::WithParamInterface<Moment> {};

TEST_P(EntryMoment, DateAndTimeHaveFixedWidths) {
    clock.moment = GetParam().now;
    write_entry(logbuch::normal, "/a/alt", "/a/Alt");
    EXPECT_EQ(st.log_datum, GetParam().date);
    EXPECT_EQ(st.log_zeit, GetParam().time_of_day);
    EXPECT_EQ(prog.read(cp(logbuch::normal)),
              kHeader + entry(GetParam().date, GetParam().time_of_day, "/a/alt", "/a/Alt"));
}

// Day, month, hour and minute are padded to two digits: 3 March, 9:05 becomes 03.03.2001 and
// 09:05. Seconds are cut off, not rounded, so 23:59:59 on 31 December stays 23:59 in the old year.
INSTANTIATE_TEST_SUITE_P(
    Moments, EntryMoment,
    ::testing::Values(Moment{"EarlyInTheYear", {2001, 3, 3, 9, 5, 0}, "03.03.2001", "09:05"},
                      Moment{
                          "SecondsAreDropped", {1999, 12, 31, 23, 59, 59}, "31.12.1999", "23:59"},
                      Moment{"Midnight", {2024, 10, 1, 0, 0, 0}, "01.10.2024", "00:00"}),
    testing::row_name);

TEST_F(Logbook, FirstEntryAfterDeletingAllRecreatesTheEightAndLandsInTheNamedOne) {
    touch_all();
    mnuallelog_Click(f);
    // An assertion that stops the test, since a logbook left over here would make the later check
    // for newly created files meaningless.
    ASSERT_TRUE(auf_der_platte().empty());

    write_entry(logbuch::davor, "/a/b.txt", "/a/xb.txt");

    // Umlaut names reach the disk in the host's spelling; "länge8.log" is left to the start-up.
    Names erwartet = kEightOnDisk;
    std::sort(erwartet.begin(), erwartet.end());
    EXPECT_EQ(auf_der_platte(), erwartet);
    for (const auto name : logbuch::all) {
        if (name == logbuch::länge8) continue;
        // Creating the eight writes just their headers; the entry itself may appear in davor.log
        // alone.
        const std::string soll =
            name == logbuch::davor ? kHeader + entry("03.03.2001", "09:05", "/a/b.txt", "/a/xb.txt")
                                   : kHeader;
        EXPECT_EQ(prog.read(cp(name)), soll) << std::string(name);
    }
}

TEST_F(Logbook, PresentLogbooksAreNeitherRecreatedNorTouched) {
    touch_all();
    // Under another mix of capitals the logbook is still there for the check.
    std::filesystem::rename(prog.path() / "leerzeichen.log", prog.path() / "LEERZEICHEN.LOG");
    // Taken after the rename, so it holds LEERZEICHEN.LOG. If the check for missing logbooks
    // minded capitals, it would create a second leerzeichen.log and the listing would no longer
    // match.
    const Names before = auf_der_platte();

    write_entry(logbuch::löschen, "/a/abc", "/a/bc");

    EXPECT_EQ(auf_der_platte(), before);
    for (const auto name : logbuch::all) {
        const std::string soll =
            name == logbuch::löschen
                ? content_of(name) + entry("03.03.2001", "09:05", "/a/abc", "/a/bc")
                : content_of(name);
        // The file must be read under the spelling it has on disk, because a case-sensitive file
        // system finds nothing under the other one.
        const std::string read_back =
            prog.read(name == logbuch::leerzeichen ? "LEERZEICHEN.LOG" : cp(name));
        EXPECT_EQ(read_back, soll) << std::string(name);
    }
}

// A failure while writing an entry: its message, nothing else changed, and the next entry is
// written again.
struct EntryFailure {
    const char* name;
    FsOp op;
    // Which call of op fails, counted from 1. Just that one call fails, which is why the test can
    // write its second entry without clearing the failure first.
    int k;
    host::Error error;
    std::string_view logbuch;
    std::string message;
};

class LogbookEntryFailure : public Logbook, public ::testing::WithParamInterface<EntryFailure> {};

TEST_P(LogbookEntryFailure, IsReportedAndLosesOnlyThisEntry) {
    const EntryFailure& p = GetParam();
    // With every logbook present no header has to be written, so the first append_text is the
    // entry itself. Without this step the same failure would hit the creation of a logbook and
    // give another message.
    touch_all();
    fs.fail(p.op, p.k, p.error);
    view.expect_message(p.message);

    write_entry(p.logbuch, "/a/verloren", "/a/verloren2");

    // Must stop the test on a mismatch, because the next lines index messages[0].
    ASSERT_EQ(view.messages.size(), 1u);
    EXPECT_EQ(view.messages[0].buttons, engine::MsgButtons::ok);
    EXPECT_EQ(view.messages[0].icon, engine::MsgIcon::none);
    EXPECT_EQ(view.messages[0].title, "");
    // Holds for the target logbook too: a failed append may not leave part of a line behind.
    for (const auto name : logbuch::all)
        EXPECT_EQ(prog.read(cp(name)), content_of(name)) << std::string(name);

    write_entry(p.logbuch, "/a/alt", "/a/neu");
    EXPECT_EQ(prog.read(cp(p.logbuch)),
              content_of(p.logbuch) + entry("03.03.2001", "09:05", "/a/alt", "/a/neu"));
}

// The error decides the text. An unavailable device gives kNoAccess, whichever call met it, while
// disk_full and io_error give the message that names the logbook.
INSTANTIATE_TEST_SUITE_P(
    Failures, LogbookEntryFailure,
    ::testing::Values(
        EntryFailure{"DiskFull", FsOp::append_text, 1, host::err::disk_full, logbuch::davor,
                     "Fehler bei der Erstellung des Logbuches davor.log"},
        EntryFailure{"DiskFullUmlautName", FsOp::append_text, 1, host::err::disk_full,
                     logbuch::angehängt, "Fehler bei der Erstellung des Logbuches angehängt.log"},
        EntryFailure{"DeviceUnavailable", FsOp::append_text, 1, host::err::device_unavailable,
                     logbuch::unterverzeichnis, kNoAccess},
        // A folder that cannot even be looked at gives no logbook a chance.
        EntryFailure{"FolderUnreachable", FsOp::find, 3, host::err::device_unavailable,
                     logbuch::normal, kNoAccess},
        EntryFailure{"FolderUnreadable", FsOp::find, 1, host::err::io_error, logbuch::zahldavor,
                     "Fehler bei der Erstellung des Logbuches zahldavor.log"}),
    testing::row_name);

struct CreationFailure {
    const char* name;
    host::Error error;
    std::string message;
};

class LogbookCreationFailure : public Logbook,
                               public ::testing::WithParamInterface<CreationFailure> {};

TEST_P(LogbookCreationFailure, IsReportedAndTheOtherLogbooksAreStillCreated) {
    // No logbook exists yet, so each append_text up to the eighth writes the header of a new one.
    // Failing the second leaves davor.log out and lets the others through.
    fs.fail(FsOp::append_text, 2, GetParam().error);  // the second logbook checked: davor.log
    view.expect_message(GetParam().message);

    write_entry(logbuch::leerzeichen, "/a/b c", "/a/bc");

    Names erwartet = kEightOnDisk;
    erwartet.erase(std::find(erwartet.begin(), erwartet.end(), "davor.log"));
    std::sort(erwartet.begin(), erwartet.end());
    EXPECT_EQ(auf_der_platte(), erwartet);
    EXPECT_EQ(prog.read(cp(logbuch::leerzeichen)),
              kHeader + entry("03.03.2001", "09:05", "/a/b c", "/a/bc"));
    // zahldavor.log comes after the failed one, so finding its header shows that creation went on
    // past the failure.
    EXPECT_EQ(prog.read(cp(logbuch::zahldavor)), kHeader);
}

// The creation message does not name the logbook, unlike the message for a failed entry.
INSTANTIATE_TEST_SUITE_P(Failures, LogbookCreationFailure,
                         ::testing::Values(CreationFailure{"DiskFull", host::err::disk_full,
                                                           "Fehler beim Erstellen des Logbuches"},
                                           CreationFailure{"DeviceUnavailable",
                                                           host::err::device_unavailable,
                                                           kNoAccess}),
                         testing::row_name);

TEST_F(Logbook, EveryCreationFailingReportsEachAndThenTheLostEntry) {
    fs.fail(FsOp::append_text, 1, host::err::disk_full, /*forever=*/true);
    // Eight failed creations and one failed entry make nine messages. The failure does not end
    // after one call here, so the append for the entry fails as well and no file is left.
    for (int i = 0; i < 8; ++i) view.expect_message("Fehler beim Erstellen des Logbuches");
    view.expect_message("Fehler bei der Erstellung des Logbuches normal.log");

    write_entry(logbuch::normal, "/a/x", "/a/X");

    EXPECT_TRUE(auf_der_platte().empty());
}

using Handler = void (*)(ui::Frm2&);

struct DeleteItem {
    // Used by row_name in the name of the test, where GoogleTest accepts just ASCII letters,
    // digits and underscores, hence loeschenlog without its umlaut.
    const char* name;
    Handler click;
    std::string_view logbuch;
    const char* on_disk;  // the logbook under another mix of capitals, as the host spells it
};

class LogbookDeleteItem : public Logbook, public ::testing::WithParamInterface<DeleteItem> {};

TEST_P(LogbookDeleteItem, DeletesItsLogbookInAnyCaseAndNothingElse) {
    const DeleteItem& p = GetParam();
    touch_all();
    // Gives the logbook a spelling the handler does not use itself, so a plain remove of the usual
    // name would miss it on a case-sensitive disk.
    std::filesystem::rename(prog.path() / std::string(p.logbuch), prog.path() / p.on_disk);
    prog.touch("undo.log");
    Names erwartet = auf_der_platte();
    // Removing one element keeps the list sorted, so it can be compared directly with the next
    // listing.
    erwartet.erase(std::find(erwartet.begin(), erwartet.end(), p.on_disk));

    p.click(f);

    EXPECT_EQ(auf_der_platte(), erwartet);
}

// The rows with ANGEHÄNGT.LOG, LÖSCHEN.log and LÄNGE8.LOG need a comparison that also folds
// umlauts; one that folds ASCII letters alone would leave these files in place.
INSTANTIATE_TEST_SUITE_P(
    Items, LogbookDeleteItem,
    ::testing::Values(
        DeleteItem{"leerlog", mnuleerlog_Click, logbuch::leerzeichen, "LEERZEICHEN.LOG"},
        DeleteItem{"davorlog", mnudavorlog_Click, logbuch::davor, "Davor.log"},
        DeleteItem{"angehaengtlog", mnuangehängtlog_Click, logbuch::angehängt, "ANGEHÄNGT.LOG"},
        DeleteItem{"loeschenlog", mnulöschenlog_Click, logbuch::löschen, "LÖSCHEN.log"},
        DeleteItem{"vornhintenlog", mnuvornhintenlog_Click, logbuch::vornhinten, "vornhinten.LOG"},
        DeleteItem{"lognormal", mnulognormal_Click, logbuch::normal, "Normal.Log"},
        DeleteItem{"logunterverz", mnulogunterverz_Click, logbuch::unterverzeichnis,
                   "UnterVerzeichnis.log"},
        DeleteItem{"logzahldavor", mnulogzahldavor_Click, logbuch::zahldavor, "ZAHLDAVOR.LOG"},
        DeleteItem{"loglaenge8", mnuloglänge8_Click, logbuch::länge8, "LÄNGE8.LOG"}),
    testing::row_name);

TEST_F(Logbook, AlleDeletesTheNineLogbooksAndLeavesTheOtherFiles) {
    touch_all();
    prog.touch("undo.log");
    prog.touch("ravelin.ini");
    // Starts like a logbook name, so it catches deletion by prefix, just as undo.log catches
    // deletion by the .log ending.
    prog.touch("normal.log.bak");

    mnuallelog_Click(f);

    EXPECT_EQ(auf_der_platte(), (Names{"normal.log.bak", "ravelin.ini", "undo.log"}));
}

TEST_F(Logbook, DeletingMissingLogbooksShowsNothingAndChangesNothing) {
    prog.touch("undo.log");
    // The item for all logbooks and the nine single ones. A missing file counts as nothing to do,
    // and no handler may create a logbook on the way.
    for (const Handler click :
         {mnuallelog_Click, mnuleerlog_Click, mnudavorlog_Click, mnuangehängtlog_Click,
          mnulöschenlog_Click, mnuvornhintenlog_Click, mnulognormal_Click, mnulogunterverz_Click,
          mnulogzahldavor_Click, mnuloglänge8_Click})
        click(f);
    EXPECT_EQ(auf_der_platte(), Names{"undo.log"});
    EXPECT_TRUE(view.messages.empty());
}

TEST_F(Logbook, ALogbookThatCannotBeDeletedIsSilentlyKept) {
    touch_all();
    // One refused removal must not end the loop: the other eight logbooks still go.
    fs.fail(FsOp::remove, 1, host::err::permission_denied);  // "alle" starts with angehängt.log

    mnuallelog_Click(f);
    EXPECT_EQ(auf_der_platte(), Names{"angehängt.log"});

    // The earlier failure was used up by the previous click, so it has to be set again for the
    // single item.
    fs.fail(FsOp::remove, 1, host::err::permission_denied);
    mnuangehängtlog_Click(f);
    EXPECT_EQ(auf_der_platte(), Names{"angehängt.log"});
    // Checked once at the end, it covers both clicks.
    EXPECT_TRUE(view.messages.empty());
}

// The check mark and log_autoloesch must change together. The first click turns both on, the
// second brings both back, so a handler that just sets them would fail.
TEST_F(Logbook, AutomaticDeletionTogglesCheckMarkAndFlag) {
    mnulogautolösch_Click(f);
    EXPECT_TRUE(f.mnulogautolösch.checked);
    EXPECT_EQ(g.log_autoloesch, 1);

    mnulogautolösch_Click(f);
    EXPECT_FALSE(f.mnulogautolösch.checked);
    EXPECT_EQ(g.log_autoloesch, 0);
}

// Another program changes a logbook between two entries of one run: the second entry still
// lands in the file the folder now holds under that name, never in one that is gone.
struct OutsideChange {
    const char* name;
    // What the other program does to davor.log (with a folder of its own on the same disk);
    // returns what the file holds afterwards.
    std::string (*change)(const testing::TempDir& prog, const testing::TempDir& elsewhere);
};

class LogbookChangedDuringRun : public Logbook,
                                public ::testing::WithParamInterface<OutsideChange> {};

TEST_P(LogbookChangedDuringRun, NextEntryLandsInTheFileNowThere) {
    touch_all();
    // Entries between begin_run and end_run belong to one run, in which a file or its position
    // might be kept from one entry to the next. The change made in between tests exactly that.
    f.logbooks.begin_run(g.programmpfad);
    write_entry(logbuch::davor, "/a/b1", "/a/xb1");
    const std::string before = GetParam().change(prog, dir);
    write_entry(logbuch::davor, "/a/b2", "/a/xb2");
    engine::show_failures(f.messages, f.logbooks.end_run());
    EXPECT_EQ(prog.read(cp(logbuch::davor)),
              before + entry("03.03.2001", "09:05", "/a/b2", "/a/xb2"));
}

// These lambdas capture nothing, which is what lets them convert to the plain function pointer in
// change.
INSTANTIATE_TEST_SUITE_P(
    Outside, LogbookChangedDuringRun,
    ::testing::Values(OutsideChange{"Removed",
                                    [](const testing::TempDir& prog, const testing::TempDir&) {
                                        std::filesystem::remove(prog.path() / "davor.log");
                                        // The next entry has to create the file again, so a bare
                                        // header comes before it and the earlier entries are gone.
                                        return kHeader;
                                    }},
                      OutsideChange{
                          "ReplacedByAFileFromElsewhere",
                          [](const testing::TempDir& prog, const testing::TempDir& elsewhere) {
                              elsewhere.touch("neu.tmp", "ersetzt\r\n");
                              // Renaming onto an existing name replaces it in one step: davor.log
                              // is there throughout but is now a different file. Both folders must
                              // be on one disk, as a rename cannot cross file systems.
                              std::filesystem::rename(elsewhere.path() / "neu.tmp",
                                                      prog.path() / "davor.log");
                              return std::string("ersetzt\r\n");
                          }},
                      OutsideChange{"MovedAwayAndMadeAgain",
                                    [](const testing::TempDir& prog, const testing::TempDir&) {
                                        // The old file lives on as alt.txt, so a write through a
                                        // handle still open on it would succeed and go unnoticed
                                        // except by the missing line in davor.log.
                                        std::filesystem::rename(prog.path() / "davor.log",
                                                                prog.path() / "alt.txt");
                                        prog.touch("davor.log", "neu\r\n");
                                        return std::string("neu\r\n");
                                    }}),
    testing::row_name);
}  // namespace
}  // namespace ravelin::journal

namespace ravelin::journal {
namespace {

// A run's lines beyond its first ones wait for the end of their batch: however many wait, a
// single one included, every line reaches the logbook, in order.
TEST_F(Logbook, EveryLineOfARunReachesTheLogbookHoweverManyWaitedForTheirBatch) {
    // With 16 lines written singly, as in the run of seventeen files below, these counts leave 1,
    // 2 and 24 lines beyond them.
    for (const int lines : {17, 18, 40}) {
        SCOPED_TRACE(lines);
        // Resets the logbook for each count, so that expected can start again from content_of.
        touch_all();
        f.logbooks.begin_run(g.programmpfad);
        std::string expected = content_of(logbuch::davor);
        for (int i = 0; i < lines; ++i) {
            const std::string n = std::to_string(i);
            write_entry(logbuch::davor, "/a/b" + n, "/a/xb" + n);
            expected += entry("03.03.2001", "09:05", "/a/b" + n, "/a/xb" + n);
        }
        // Lines still waiting are not in the file yet, so the logbook can be read only after the
        // batch is flushed and the run ended.
        engine::show_failures(f.messages, f.logbooks.flush_entries());
        engine::show_failures(f.messages, f.logbooks.end_run());
        EXPECT_EQ(prog.read(cp(logbuch::davor)), expected);
    }
}

// The same through a run: a run of 17 files writes 16 lines one by one and the last at the end
// of its batch.
TEST_F(Logbook, ARunOfSeventeenFilesLogsEveryOne) {
    for (int i = 0; i < 17; ++i) dir.touch("x y" + std::to_string(i));
    start(engine::aktion_code::leerzeichen);
    // No flush is called here: the run itself must have written its waiting line by the time start
    // returns.
    const std::string logged = prog.read(cp(logbuch::leerzeichen));
    for (int i = 0; i < 17; ++i) {
        const std::string n = std::to_string(i);
        // The tabs and the CR LF are part of the search, so "x y1" cannot be satisfied by the line
        // for "x y10". For n = 1 the old name ends in "x y1" and the new one in "xy1". The order
        // of the lines is left open.
        EXPECT_NE(logged.find(
                      host::cat("\t", g.ordnerpfad, "x y", n, "\t", g.ordnerpfad, "xy", n, "\r\n")),
                  std::string::npos)
            << n;
    }
}

}  // namespace
}  // namespace ravelin::journal

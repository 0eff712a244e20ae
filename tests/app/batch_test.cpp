// The batch mode: what its command line refuses, that it renames exactly as the window does
// (names, journal, history, logbooks), its exit statuses, the preview, the undo, and the guard
// it shares with the window.

#include "app/batch.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "app/command_line.hpp"
#include "app/settings.hpp"
#include "host/posix/posix_file_system.hpp"
#include "host/text/text.hpp"
#include "testing/failing_file_system.hpp"
#include "testing/frm2_fixture.hpp"
#include "testing/named_rows.hpp"
#include "testing/scripted_view.hpp"
#include "testing/temp_dir.hpp"
#include "testing/tree_snapshot.hpp"
#include "ui/action_menu.hpp"
#include "ui/browser.hpp"
#include "ui/frminput.hpp"
#include "ui/preview.hpp"
#include "ui/replace_dialog.hpp"
#include "ui/selection_menu.hpp"
#include "ui/settings_window.hpp"
#include "ui/start.hpp"
#include "ui/startkontrolle.hpp"

namespace ravelin::app {
namespace {

// The window's start-up and shut-down, and its side of the settings file.
using namespace ravelin::ui;

using testing::PrintTo;  // table rows print as their name
using Args = std::vector<std::string>;
namespace fs = std::filesystem;

// --- the command line --------------------------------------------------------------------------

struct Refusal {
    // Names the row in the test output. GoogleTest wants the names within one instantiation to be
    // unique and made of letters, digits and underscores, so keep labels to that form.
    const char* label;
    // The "d" in most rows stands for the folder. It need not exist: parsing only looks at the
    // words, and a missing folder is refused later, by run_batch.
    Args args;
    // Compared as a substring, so the wording around it may change without touching this table.
    std::string says;  // part of the message
};

// Where a rule has a limit, the row sits just beyond it: six characters against five, counts 0 and
// 6 against 1 to 5, 1000 against three digits. In replace_unknown_token the position counts from
// one, so the brace in "a{foo}" stands at 2. A star is refused in an end text for löscheinsvorne,
// where counts are given with --vorne, although löschalles takes one.
const Refusal kRefusals[] = {
    {"quote", {"--aktion", "vorsetzen", "--davor", "a\"b", "d"}, "Anführungszeichen"},
    {"slash", {"--aktion", "anhängen", "--dahinter", "a/b", "d"}, "Schrägstrich"},
    {"six_characters", {"--aktion", "vorsetzen", "--davor", "abcdef", "d"}, "höchstens 5"},
    {"not_utf8", {"--aktion", "vorsetzen", "--davor", "a\xFF", "d"}, "nicht schreiben"},
    {"control_character", {"--aktion", "vorsetzen", "--davor", "a\tb", "d"}, "Steuerzeichen"},
    {"blanks_only", {"--aktion", "vorsetzen", "--davor", "  ", "d"}, "nur Leerzeichen"},
    {"text_missing", {"--aktion", "vorhinter", "--davor", "a", "d"}, "braucht --dahinter"},
    {"not_taken", {"--aktion", "grossbuchstaben", "--davor", "a", "d"}, "passt nicht zu"},
    {"count_with_text_missing", {"--aktion", "löscheinsvorne", "d"}, "--davor TEXT oder --vorne"},
    {"count_and_text",
     {"--aktion", "löscheinsvorne", "--davor", "a", "--vorne", "1", "d"},
     "gehen nicht zusammen"},
    {"count_zero", {"--aktion", "löscheinshinten", "--hinten", "0", "d"}, "1 bis 5"},
    {"count_six", {"--aktion", "löscheinshinten", "--hinten", "6", "d"}, "1 bis 5"},
    {"star_in_end_text", {"--aktion", "löscheinsvorne", "--davor", "a*", "d"}, "--vorne N"},
    {"delete_blank_only", {"--aktion", "löschalles", "--loeschen", " ", "d"}, "nur Leerzeichen"},
    {"start_letters", {"--aktion", "zahlen vorne", "--startzahl", "1a", "d"}, "nur Ziffern"},
    {"start_four_digits", {"--aktion", "zahlen vorne", "--startzahl", "1000", "d"}, "höchstens 3"},
    {"start_missing", {"--aktion", "zahlen vorne", "d"}, "braucht --startzahl"},
    {"side_missing", {"--aktion", "länge8", "d"}, "braucht --kuerzen"},
    {"side_wrong", {"--aktion", "länge8", "--kuerzen", "mitte", "d"}, "„vorne“ oder „hinten“"},
    {"unknown_code", {"--aktion", "gross", "d"}, "unbekannte Aktion"},
    {"code_in_capitals", {"--aktion", "GROSSBUCHSTABEN", "d"}, "unbekannte Aktion"},
    {"no_folder", {"--aktion", "kleinbuchstaben"}, "es fehlt der ORDNER"},
    {"two_folders", {"--aktion", "kleinbuchstaben", "a", "b"}, "nur ein ORDNER"},
    {"pattern_and_tree",
     {"--aktion", "kleinbuchstaben", "--muster", "*.txt", "--unterordner", "d"},
     "gehen nicht zusammen"},
    {"delete_in_tree",
     {"--aktion", "löschalles", "--loeschen", "a", "--unterordner", "d"},
     "Lösch-Aktionen"},
    {"undo_with_more", {"--rueckgaengig", "d"}, "steht allein"},
    {"partly_without_undo", {"--aktion", "kleinbuchstaben", "--teilweise", "d"}, "--rueckgaengig"},
    {"value_missing", {"--aktion", "vorsetzen", "d", "--davor"}, "fehlt der Wert"},
    {"twice", {"--aktion", "vorsetzen", "--davor", "a", "--davor", "b", "d"}, "mehrfach"},
    {"unknown_option", {"--aktion", "kleinbuchstaben", "--schnell", "d"}, "unbekannte Option"},
    {"flag_with_value", {"--aktion", "kleinbuchstaben", "--vorschau=ja", "d"}, "keinen Wert"},
    {"replace_without_durch", {"--aktion", "ersetzen", "--suchen", "a", "d"}, "braucht --durch"},
    {"replace_option_elsewhere", {"--aktion", "kleinbuchstaben", "--regex", "d"}, "passt nicht zu"},
    {"replace_text_elsewhere",
     {"--aktion", "vorsetzen", "--davor", "a", "--durch", "b", "d"},
     "--durch passt nicht zu"},
    {"replace_counter_letters",
     {"--aktion", "ersetzen", "--durch", "{nr}", "--zaehler-start", "1a", "d"},
     "--zaehler-start: eine ganze Zahl"},
    {"replace_bad_expression",
     {"--aktion", "ersetzen", "--regex", "--suchen", "(a", "--durch", "x", "d"},
     "--suchen: Ungültiger regulärer Ausdruck an Stelle"},
    {"replace_unknown_token",
     {"--aktion", "ersetzen", "--durch", "a{foo}", "d"},
     "--durch: Unbekannter Platzhalter {foo} an Stelle 2"},
    {"replace_not_utf8", {"--aktion", "ersetzen", "--durch", "a\xFF", "d"}, "nicht schreiben"},
    {"undo_with_replace", {"--rueckgaengig", "--regex"}, "steht allein"},
};

// Carries no state of its own; it exists so that every row of kRefusals becomes a separate test
// with its own name.
class BatchRefusal : public ::testing::TestWithParam<Refusal> {};

TEST_P(BatchRefusal, NamesWhatIsWrong) {
    BatchRequest r;
    std::string message;
    // An assertion rather than an expectation: if the words were accepted, the checks on the
    // message below would say nothing.
    ASSERT_FALSE(parse_batch(GetParam().args, r, message));
    // The program's name in front is part of the contract for every refusal, whichever rule was
    // broken.
    EXPECT_TRUE(message.starts_with("ravelin: ")) << message;
    EXPECT_NE(message.find(GetParam().says), std::string::npos) << message;
}

INSTANTIATE_TEST_SUITE_P(CommandLine, BatchRefusal, ::testing::ValuesIn(kRefusals),
                         testing::row_name);

TEST(BatchCommandLine, TakesTheCodesSpellingsAndTheDialogsTexts) {
    // The same request is handed to every parse below. The later checks therefore also show that a
    // parse starts afresh: after a rule with "ä", regex on and counter start -5, the next one
    // reads back "", false and 1.
    BatchRequest r;
    std::string m;
    // Two spellings in one line: the hyphenated code is stored as "zahlen vorne", with its blank,
    // and the value may follow an equals sign instead of being a word of its own.
    ASSERT_TRUE(parse_batch({"--aktion", "zahlen-vorne", "--startzahl=007", "d"}, r, m)) << m;
    EXPECT_EQ(r.action_code, "zahlen vorne");
    EXPECT_EQ(r.start_number, 7);  // "007", read as the dialog reads its digits
    // The limit of five counts characters, not bytes: "äöüß€" is 11 bytes in UTF-8 and still fits.
    // The "--" ends the options, so "-d" after it is a folder and not an unknown option.
    ASSERT_TRUE(parse_batch({"--aktion", "anhaengen", "--dahinter", "äöüß€", "--", "-d"}, r, m))
        << m;
    EXPECT_EQ(r.action_code, "anhängen");
    EXPECT_EQ(r.after_text, "äöüß€");  // five characters, each one
    EXPECT_EQ(r.folder, "-d");
    // One end is given by count and the other by text, which is allowed because each end has its
    // own box. The blanks around "x" must survive, since they are part of the text to delete.
    ASSERT_TRUE(parse_batch(
        {"--aktion", "loeschvornhinten", "--vorne", "3", "--dahinter", " x ", "d"}, r, m))
        << m;
    EXPECT_EQ(r.action_code, "löschvornhinten");
    EXPECT_EQ(r.before_text, "***");  // three placeholders: three characters at the front
    EXPECT_EQ(r.after_text, " x ");
    ASSERT_TRUE(parse_batch({"--aktion", "löschalles", "--loeschen", "a*", "d"}, r, m)) << m;
    EXPECT_EQ(r.delete_text, "a*");  // taken as it stands, as the dialog does
    // No --davor or --dahinter belongs to this action; the side to shorten is the only thing it
    // needs.
    ASSERT_TRUE(parse_batch({"--aktion", "laenge8", "--kuerzen", "vorne", "d"}, r, m)) << m;
    EXPECT_EQ(r.shorten, engine::ShortenSide::front);
    // Undo takes no folder, because the journal already holds the paths.
    ASSERT_TRUE(parse_batch({"--rueckgaengig"}, r, m)) << m;
    EXPECT_EQ(r.kind, BatchRequest::Kind::undo);

    // "-5" follows its option as a separate word and must be read as a negative number, not as
    // another option, while the step uses the equals form. Both forms have to work for the
    // counter.
    ASSERT_TRUE(parse_batch(
        {"--aktion", "ersetzen", "--suchen", "ä", "--durch", "{nr:3}_", "--regex", "--gross-klein",
         "--mit-endung", "--zaehler-start", "-5", "--zaehler-schritt=10", "d"},
        r, m))
        << m;
    EXPECT_EQ(r.action_code, "ersetzen");
    // The rule is optional in the request, so it is checked before it is dereferenced.
    ASSERT_TRUE(r.replace_rule.has_value());
    EXPECT_EQ(r.replace_rule->suchen, "ä");
    EXPECT_EQ(r.replace_rule->durch, "{nr:3}_");
    EXPECT_TRUE(r.replace_rule->regex && r.replace_rule->gross_klein && r.replace_rule->mit_endung);
    EXPECT_EQ(r.replace_rule->zaehler_start, -5);
    EXPECT_EQ(r.replace_rule->zaehler_schritt, 10);
    // Leaving out --suchen is allowed, unlike leaving out --durch, which the refusal table covers.
    // The counter starts at 1 when nothing is said.
    ASSERT_TRUE(parse_batch({"--aktion", "ersetzen", "--durch", "x", "d"}, r, m)) << m;
    EXPECT_EQ(r.replace_rule->suchen, "");  // the whole name
    EXPECT_FALSE(r.replace_rule->regex);
    EXPECT_EQ(r.replace_rule->zaehler_start, 1);
    EXPECT_NE(usage_text().find("--zaehler-schritt"), std::string::npos);

    // This first look only sorts the call into window, batch or help. "x" is no known action, yet
    // the kind is batch; the unknown code is refused later, by parse_batch.
    EXPECT_EQ(parse_command_line({"--aktion", "x", "d"}).kind, CommandLine::Kind::batch);
    EXPECT_EQ(parse_command_line({"--rueckgaengig"}).kind, CommandLine::Kind::batch);
    // Help wins even when batch options stand before it.
    EXPECT_EQ(parse_command_line({"--aktion", "x", "--help"}).kind, CommandLine::Kind::help);
    // After "--" the word "--aktion" is a plain argument, so the window starts rather than the
    // batch.
    EXPECT_EQ(parse_command_line({"--", "--aktion"}).kind, CommandLine::Kind::window);
    EXPECT_NE(usage_text().find("--rueckgaengig"), std::string::npos);
    EXPECT_NE(usage_text().find("--startzahl"), std::string::npos);
}

// A rule the dialog refuses ends the batch with the very message the dialog shows under its box.
TEST(BatchCommandLine, ARuleTheDialogRefusesEndsWithTheDialogsMessage) {
    // One rule per row, fed both to the dialog and to the command line. The option says which of
    // the two boxes is at fault, and thereby which label must carry the message.
    const struct {
        std::string suchen, durch;
        bool regex;
        const char* option;
    } rules[] = {
        {"(a", "x", true, "--suchen"},        {"a[", "x", true, "--suchen"},
        {"(a)", "$2", true, "--durch"},       {"", "{nr:x}", false, "--durch"},
        {"", "{datum:%Q}", false, "--durch"}, {"", "{", false, "--durch"},
    };
    testing::TempDir prog;
    host::PosixFileSystem fs;
    testing::ScriptedView view;
    testing::FixedClock clock;
    engine::Global g;
    g.programmpfad = prog.program_path();
    ui::Frm2 f(g, fs, view, clock);
    for (const auto& rule : rules) {
        // A fresh dialog per rule, so that a message left by the row before cannot satisfy the
        // checks of this one.
        ui::ReplaceDialog d;
        d.txtsuchen.text = std::string(rule.suchen);
        d.txtdurch.text = std::string(rule.durch);
        d.chkregex.value = rule.regex;
        // Called after both boxes and the checkbox are filled, since the labels and the button are
        // judged on the three together: "$2" is wrong only because the expression "(a)" has a
        // single group.
        ui::replace_dialog_changed(f, d);
        EXPECT_FALSE(d.cmduebernehmen.enabled) << rule.durch;
        // Picks the label under the box that the option corresponds to, so an error shown under
        // the wrong box fails too.
        const ui::Label& under =
            std::string_view(rule.option) == "--suchen" ? d.fehlersuchen : d.fehlerdurch;
        ASSERT_TRUE(under.visible) << rule.durch;

        // For the rows with an empty search text the value is passed as an empty word of its own.
        // That counts as a value given, not as a value missing.
        Args args = {"--aktion", "ersetzen", "--suchen", rule.suchen, "--durch", rule.durch};
        if (rule.regex) args.emplace_back("--regex");
        args.emplace_back("d");
        BatchRequest r;
        std::string message;
        EXPECT_FALSE(parse_batch(args, r, message));
        // The batch only puts its own prefix in front of the dialog's caption, as in "ravelin:
        // --durch: " followed by the caption. A text changed in one place but not in the other
        // shows up here.
        EXPECT_EQ(message,
                  "ravelin: " + std::string(rule.option) + ": " + std::string(under.caption));
    }
}

// --- what the runs report, entry by entry ------------------------------------------------------

TEST(BatchOutcomes, PrintsEachEntryAndGivesTheStatus) {
    using engine::FileFate;
    using engine::NotDoneReason;
    // Ends with a slash. The printed names are what follows this prefix, so "/m/Fotos/Unter/b.txt"
    // comes out as "Unter/b.txt".
    const std::string start = "/m/Fotos/";
    engine::Plan plan;
    engine::PlanSink sink(plan);
    sink.entry({start + "Straß"
                        "e.txt",
                "STRASSE.TXT", false, FileFate::renamed});
    sink.entry({start + "gleich", "gleich", false, FileFate::unchanged});
    // The old name is printed with its subfolder but the new one without: a rename changes the
    // last part only, and the line reads "Unter/b.txt", tab, "B.TXT".
    sink.entry({start + "Unter/b.txt", "B.TXT", false, FileFate::renamed});
    sink.entry(
        {start + "Datei.txt", "DATEI.TXT", false, FileFate::not_done, NotDoneReason::name_taken});
    std::ostringstream out, err;
    // One file not done is enough for this status, although two others were renamed.
    EXPECT_EQ(print_outcomes(plan, start, {out, err}), kExitNotAllDone);
    // UTF-8, below the start folder; an unchanged file is no line.
    EXPECT_EQ(out.str(), "Straße.txt\tSTRASSE.TXT\nUnter/b.txt\tB.TXT\n");
    EXPECT_EQ(err.str(), "Datei.txt\tgeht nicht: Name schon vergeben (auch anders geschrieben)\n");

    engine::Plan all_done;
    engine::PlanSink done_sink(all_done);
    done_sink.entry({start + "a", "A", false, FileFate::renamed});
    done_sink.entry({start + "B", "B", false, FileFate::unchanged});
    std::ostringstream out2, err2;
    // An unchanged file does not spoil the status: "B" already had its name, so the run still
    // counts as done.
    EXPECT_EQ(print_outcomes(all_done, start, {out2, err2}), kExitDone);
    // The plan is the same as in the line before, so the status comes from the flags alone: the
    // last flag lowers it to not all done, and the one before it reports a journal failure.
    EXPECT_EQ(print_outcomes(all_done, start, {out2, err2}, false, true), kExitNotAllDone);
    EXPECT_EQ(print_outcomes(all_done, start, {out2, err2}, true), kExitJournal);

    // Added to the same plan through the same sink. A file left because the journal could not be
    // written gives the journal status, not the milder one for files left behind.
    done_sink.entry(
        {start + "c", "C", false, FileFate::not_done, NotDoneReason::journal_not_written});
    EXPECT_EQ(print_outcomes(all_done, start, {out2, err2}), kExitJournal);

    // A plan that reports no entries still names the files its run would leave.
    engine::Plan bare;
    bare.report.not_processed = {"datei.TXT"};
    std::ostringstream out3, err3;
    // The entry list is empty here, so both the status and the line have to come from
    // report.not_processed.
    EXPECT_EQ(print_outcomes(bare, start, {out3, err3}), kExitNotAllDone);
    EXPECT_EQ(err3.str(), "datei.TXT\tnicht bearbeitet\n");
}

// --- runs --------------------------------------------------------------------------------------

// Names with umlauts, ß, blanks, case twins, dots, a leading dot (hidden, never listed), and a
// subfolder for the tree mode, in a folder "Mappe" (the tree's case actions rename it too).
const std::vector<std::string> kAwkward = {
    "Äpfel und Birnen.txt",
    "straße.TXT",
    "Datei.txt",
    "datei.TXT",
    "a.b.c.d",
    "..zwei Punkte",
    ".versteckt",
    "  zwei Blanks vorn.jpg",
    "ein ganz langer Name",
    "abendrot.jpeg",
    "x",
    "Unter Ordner/Öl im Bild.txt",
    "Unter Ordner/öl.txt",
    "Unter Ordner/tiefer/Maß.md",
};

// Writes the name into the file as its content. The snapshots compare contents as well as names,
// so two files that swapped names would be noticed. The prefix stays out of the content.
void make_awkward(const testing::TempDir& dir, const std::string& below = {}) {
    for (const std::string& n : kAwkward) dir.touch_host(below + n, "Inhalt von " + n);
}

// Removes what is in the folder but keeps the folder itself, so a second run works under the very
// same path. The journals hold full paths and could not be equal otherwise.
void empty_folder(const testing::TempDir& dir) {
    for (const auto& e : fs::directory_iterator(dir.path())) fs::remove_all(e.path());
}

// The slash at the end matters: file names are appended directly to the result, and TouchRecorder
// uses it as a prefix that must not match a sibling folder whose name merely begins alike.
std::string folder_of(const testing::TempDir& dir) {
    return dir.path().string() + "/";
}

// Runs the batch in process. Programme files go to one temporary folder and the files to rename
// lie in another, so a test can compare either side alone. After a run, out and err hold the text
// of that run only.
class Batch : public ::testing::Test {
  protected:
    // Parses and then runs, the way the command line does. A command line refused by the parser is
    // a mistake in the test itself here; usage errors found by run_batch come back as a status.
    int batch(Args args, const testing::TempDir& program, host::FileSystem& on,
              bool progress = false) {
        BatchRequest r;
        std::string message;
        // The ASSERT macros need a function returning void, so the failure is recorded and -1
        // handed back. In this case out and err still hold the text of the run before.
        if (!parse_batch(args, r, message)) {
            ADD_FAILURE() << message;
            return -1;
        }
        // New streams for each run, so nothing printed earlier can leak into the checks.
        std::ostringstream o, e;
        const std::string p = folder_of(program);
        const int status = run_batch(r, {p, p, false}, on, clock, {o, e, progress});
        out = o.str();
        err = e.str();
        return status;
    }
    // The usual case: the fixture's own program folder, the real file system and no progress
    // output.
    int batch(Args args) { return batch(std::move(args), prog, real); }
    // Puts the folder last and returns a new list, so callers can reuse the options for another
    // run.
    Args with_folder(Args args) const {
        args.push_back(dir.path().string());
        return args;
    }

    testing::TempDir prog;
    testing::TempDir dir;
    host::PosixFileSystem real;
    // Shared by the window's run and the batch's run. With a moving clock their logbooks and
    // history could differ in the time alone.
    testing::FixedClock clock;
    std::string out, err;
};

using Handler = void (*)(ui::Frm2&, ui::Frminput&);
// How the files are chosen: one folder, one folder with a name pattern, or a folder with its
// subfolders. In window_run each value selects one menu handler; on the command line it
// corresponds to no option, --muster or --unterordner.
enum class Mode : uint8_t { verzeichnis, endung, unterverzeichnis };

// The same action written down twice: as command line words, and as the clicks and texts for the
// window. The two halves must be changed together, or the comparison fails for no fault of the
// program.
struct ActionCase {
    const char* label;
    // In rows with Mode::endung the pattern has to be the last word, because window_run takes it
    // from the back of this list.
    Args args;  // without the folder
    Mode mode;
    Handler item;
    Handler option;           // the dialog's delete option, or null
    // For the replace rows these are the search text and the replacement. For counts they hold
    // placeholders: "--vorne 2" on the command line corresponds to "**" here.
    std::string oben, unten;  // typed into the dialog, UTF-8
};

// Makes a lambda without captures, which converts to the plain function pointer Handler. The
// commas in a call are protected by its parentheses, so the macro sees one argument; "(void)d"
// quiets the warning where the dialog is not used.
#define ITEM(call) [](ui::Frm2& f, ui::Frminput& d) { call; }

// The dialog "Suchen und Ersetzen" of the window the table's rows drive.
ui::ReplaceDialog& replace_dialog() {
    // Static because the lambdas of the table cannot capture: the menu handler and the modal
    // callback in window_run must reach the same object. Both text boxes are filled anew whenever
    // the dialog is shown.
    static ui::ReplaceDialog d;
    return d;
}

// The spellings with and without umlauts are mixed on purpose, as both must lead to the same
// action. Where the command line has one code with options, the window may have several entries:
// länge8 is one code, but each side has its own menu handler.
const ActionCase kActions[] = {
    {"gross",
     {"--aktion", "grossbuchstaben"},
     Mode::verzeichnis,
     ITEM(ui::mnugross_Click(f); (void)d),
     nullptr,
     "",
     ""},
    {"klein",
     {"--aktion", "kleinbuchstaben"},
     Mode::verzeichnis,
     ITEM(ui::mnuklein_Click(f); (void)d),
     nullptr,
     "",
     ""},
    {"leerzeichen",
     {"--aktion", "leerzeichen"},
     Mode::verzeichnis,
     ITEM(ui::mnuleerzeich_Click(f); (void)d),
     nullptr,
     "",
     ""},
    {"vorsetzen",
     {"--aktion", "vorsetzen", "--davor", "ä "},
     Mode::verzeichnis,
     ITEM(ui::mnudavor_Click(f, d)),
     nullptr,
     "ä ",
     ""},
    {"anhaengen",
     {"--aktion", "anhaengen", "--dahinter", "_ß"},
     Mode::verzeichnis,
     ITEM(ui::mnuanhängen_Click(f, d)),
     nullptr,
     "",
     "_ß"},
    {"vorhinter",
     {"--aktion", "vorhinter", "--davor", "[", "--dahinter", "]"},
     Mode::verzeichnis,
     ITEM(ui::mnuvorhinter_Click(f, d)),
     nullptr,
     "[",
     "]"},
    {"loeschalles",
     {"--aktion", "löschalles", "--loeschen", "e"},
     Mode::verzeichnis,
     ITEM(ui::mnulösch_Click(f, d)),
     ui::optalles_Click,
     "e",
     ""},
    {"loescheinsvorne_text",
     {"--aktion", "loescheinsvorne", "--davor", "ab"},
     Mode::verzeichnis,
     ITEM(ui::mnulösch_Click(f, d)),
     ui::optdavor_Click,
     "ab",
     ""},
    {"loescheinsvorne_count",
     {"--aktion", "löscheinsvorne", "--vorne", "2"},
     Mode::verzeichnis,
     ITEM(ui::mnulösch_Click(f, d)),
     ui::optdavor_Click,
     "**",
     ""},
    {"loescheinshinten_text",
     {"--aktion", "löscheinshinten", "--dahinter", "e"},
     Mode::verzeichnis,
     ITEM(ui::mnulösch_Click(f, d)),
     ui::optdahinter_Click,
     "",
     "e"},
    {"loescheinshinten_count",
     {"--aktion", "löscheinshinten", "--hinten", "3"},
     Mode::verzeichnis,
     ITEM(ui::mnulösch_Click(f, d)),
     ui::optdahinter_Click,
     "",
     "***"},
    {"loeschvornhinten",
     {"--aktion", "löschvornhinten", "--davor", "a", "--hinten", "1"},
     Mode::verzeichnis,
     ITEM(ui::mnulösch_Click(f, d)),
     ui::optvornhinten_Click,
     "a",
     "*"},
    {"properfunktion",
     {"--aktion", "properfunktion"},
     Mode::verzeichnis,
     ITEM(ui::mnuproperfunktion_Click(f); (void)d),
     nullptr,
     "",
     ""},
    {"zahlen_vorne",
     {"--aktion", "zahlen-vorne", "--startzahl", "7"},
     Mode::verzeichnis,
     ITEM(ui::mnunummervorn_Click(f, d)),
     nullptr,
     "7",
     ""},
    {"laenge8_vorne",
     {"--aktion", "länge8", "--kuerzen", "vorne"},
     Mode::verzeichnis,
     ITEM(ui::mnukappvorn_Click(f); (void)d),
     nullptr,
     "",
     ""},
    {"laenge8_hinten",
     {"--aktion", "laenge8", "--kuerzen", "hinten"},
     Mode::verzeichnis,
     ITEM(ui::mnukapphinten_Click(f); (void)d),
     nullptr,
     "",
     ""},
    {"pattern",
     {"--aktion", "grossbuchstaben", "--muster", "*.txt;*.jpg"},
     Mode::endung,
     ITEM(ui::mnugross_Click(f); (void)d),
     nullptr,
     "",
     ""},
    {"tree_klein",
     {"--aktion", "kleinbuchstaben", "--unterordner"},
     Mode::unterverzeichnis,
     ITEM(ui::mnuklein_Click(f); (void)d),
     nullptr,
     "",
     ""},
    {"tree_proper",
     {"--aktion", "properfunktion", "--unterordner"},
     Mode::unterverzeichnis,
     ITEM(ui::mnuproperfunktion_Click(f); (void)d),
     nullptr,
     "",
     ""},
    {"tree_vorsetzen",
     {"--aktion", "vorsetzen", "--davor", "z", "--unterordner"},
     Mode::unterverzeichnis,
     ITEM(ui::mnudavor_Click(f, d)),
     nullptr,
     "z",
     ""},
    {"tree_zahlen",
     {"--aktion", "zahlen vorne", "--startzahl", "1", "--unterordner"},
     Mode::unterverzeichnis,
     ITEM(ui::mnunummervorn_Click(f, d)),
     nullptr,
     "1",
     ""},
    {"tree_laenge8",
     {"--aktion", "länge8", "--kuerzen", "hinten", "--unterordner"},
     Mode::unterverzeichnis,
     ITEM(ui::mnukapphinten_Click(f); (void)d),
     nullptr,
     "",
     ""},
    // "Suchen und Ersetzen": the boxes Suchen and Ersetzen durch are typed into.
    {"ersetzen",
     {"--aktion", "ersetzen", "--suchen", "e", "--durch", "{nr:2}ä"},
     Mode::verzeichnis,
     ITEM(ui::mnuersetzen_Click(f, replace_dialog()); (void)d),
     nullptr,
     "e",
     "{nr:2}ä"},
    {"ersetzen_endung",
     {"--aktion", "ersetzen", "--suchen", "e", "--durch", "E", "--muster", "*.txt"},
     Mode::endung,
     ITEM(ui::mnuersetzen_Click(f, replace_dialog()); (void)d),
     nullptr,
     "e",
     "E"},
    {"tree_ersetzen",
     {"--aktion", "ersetzen", "--suchen", "", "--durch", "{ordner} {name}", "--unterordner"},
     Mode::unterverzeichnis,
     ITEM(ui::mnuersetzen_Click(f, replace_dialog()); (void)d),
     nullptr,
     "",
     "{ordner} {name}"},
};

// Runs each row once at the window and once as a batch. The window gets its own program folder, so
// that its journal, history and logbooks can be compared with those of the batch.
class BatchAsWindow : public Batch, public ::testing::WithParamInterface<ActionCase> {
  protected:
    // The same action chosen at the window, with its own program folder: true when every
    // selected file was done.
    bool window_run(const ActionCase& c) {
        testing::ScriptedView view;
        view.fail_on_unexpected = false;  // the action's warning, the first start's notice
        // The paths and the program's name are set before ini_lesen, which needs them to look for
        // the settings file. The folder is new and has none, so the window works with its
        // defaults, as the batch does.
        engine::Global g;
        g.programmpfad = window_prog.program_path();
        g.data_folder = g.programmpfad;
        g.programmname = "ravelin";
        g.auswahl = std::string(engine::auswahl_code::verzeichnis);
        ui::Frm2 f(g, window_fs, view, clock);
        ini_lesen(f);
        EXPECT_EQ(ui::set_dir1_path(f, dir.program_path("Mappe")), host::err::ok);
        ui::mnu4_Click(f);
        if (c.mode == Mode::verzeichnis) ui::mnuverzeichnis_Click(f);
        if (c.mode == Mode::endung) {
            // Reads the pattern from the end of the row's command line words, so it is written
            // down only once.
            f.cmbendung.text = std::string(c.args.back());
            ui::mnuendung_Click(f);
        }
        if (c.mode == Mode::unterverzeichnis) ui::mnuunterverz_Click(f);
        ui::Frminput d;
        // Set before the menu handler is called: a modal dialog opens and closes inside that
        // click, so the answers must be ready. The captured row and dialogs live until this
        // function returns.
        view.on_show_modal = [&](engine::Form form) {
            if (form == engine::Form::ersetzen) {
                ui::ReplaceDialog& rd = replace_dialog();
                rd.txtsuchen.text = std::string(c.oben);
                rd.txtdurch.text = std::string(c.unten);
                // The check has to run before the rule is taken over: it decides whether
                // cmduebernehmen is enabled.
                ui::replace_dialog_changed(f, rd);
                ui::cmduebernehmen_Click(f, rd);
                return;
            }
            // The delete option is chosen before the texts are typed, so the boxes hold exactly
            // the row's texts when cmdraus_Click reads the dialog.
            if (c.option != nullptr) c.option(f, d);
            d.txtoben.text = std::string(c.oben);
            d.txtunten.text = std::string(c.unten);
            ui::cmdraus_Click(f, d);
        };
        ui::mnu3_Click(f);
        c.item(f, d);
        // Shows that the choice and the dialog went through; otherwise the start below would be no
        // fair comparison.
        EXPECT_TRUE(f.cmdstart.enabled);
        ui::cmdstart_Click(f);
        // Files that could not be done end up in this list, so an empty list corresponds to
        // kExitDone.
        return f.listfehler.items.empty();
    }

    testing::TempDir window_prog;
    host::PosixFileSystem window_fs;  // as the window's own program would have
};

// Counts line ends, not lines of text, so a last line without its line end would be missed.
std::size_t lines(const std::string& text) {
    return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

TEST_P(BatchAsWindow, RenamesAndJournalsAsTheWindowDoes) {
    const ActionCase& c = GetParam();
    // The files lie one level below the temporary folder, because the tree actions may rename the
    // chosen folder itself. The snapshot of the parent then shows that rename as well.
    make_awkward(dir, "Mappe/");
    const bool all_done = window_run(c);
    // Both snapshots are taken before the folder is emptied for the second run.
    const testing::TreeSnapshot by_window = testing::tree_snapshot(dir.path());
    const testing::TreeSnapshot window_files = testing::tree_snapshot(window_prog.path());
    // Without a journal the window did no work, and the batch could agree with it by doing nothing
    // either.
    ASSERT_TRUE(window_files.contains("undo.log")) << "the window renamed nothing";

    empty_folder(dir);
    make_awkward(dir, "Mappe/");
    Args args = c.args;
    // The path is built from the original name "Mappe", which exists again even if the window's
    // run had renamed it.
    args.push_back((dir.path() / "Mappe").string());
    const int status = batch(args);
    EXPECT_EQ(status, all_done ? kExitDone : kExitNotAllDone) << err;
    EXPECT_EQ(testing::tree_snapshot(dir.path()), by_window);
    // The journal, the history's facts and the logbooks, byte for byte; no marker is left.
    EXPECT_EQ(testing::tree_snapshot(prog.path()), window_files);
    // One line per renamed file (or folder): as many as the journal has records that change a
    // last name (a record may change only a folder part's capitals).
    const std::string journal = window_files.at("undo.log");
    std::size_t changing = 0;
    // A record is two lines ending in CR LF, the old path and then the new one. For "/m/x", CR LF,
    // "/m/X", CR LF the first end is found at 4, the second at 10, and the next record starts at
    // 12.
    for (std::size_t at = 0; at < journal.size();) {
        const std::size_t mid = journal.find("\r\n", at);
        // If the first search failed, mid + 2 wraps round to 1. This search is then pointless but
        // harmless, and the next line leaves the loop before any text is cut out.
        const std::size_t end = journal.find("\r\n", mid + 2);
        if (mid == std::string::npos || end == std::string::npos) break;
        const std::string_view old_path(journal.data() + at, mid - at);
        const std::string_view new_path(journal.data() + mid + 2, end - mid - 2);
        // Compares what follows the last slash. A record from ".../Mappe/x" to ".../mappe/x" has
        // the same last name on both sides and so corresponds to no printed line.
        if (old_path.substr(old_path.rfind('/') + 1) != new_path.substr(new_path.rfind('/') + 1))
            ++changing;
        at = end + 2;
    }
    EXPECT_EQ(lines(out), changing) << out;
    // Both directions are checked: a complete run prints no complaint, and an incomplete one must
    // say something.
    EXPECT_EQ(err.empty(), all_done) << err;
}

INSTANTIATE_TEST_SUITE_P(Actions, BatchAsWindow, ::testing::ValuesIn(kActions), testing::row_name);

// "Datei.txt" and "datei.TXT" would both become "DATEI.TXT", so neither is renamed, while
// "brief.txt" has no rival. One run thus covers both output streams.
TEST_F(Batch, PrintsOldAndNewNameAndWhatItLeft) {
    dir.touch_host("Datei.txt");
    dir.touch_host("datei.TXT");
    dir.touch_host("brief.txt");
    EXPECT_EQ(batch(with_folder({"--aktion", "grossbuchstaben"})), kExitNotAllDone);
    EXPECT_EQ(out, "brief.txt\tBRIEF.TXT\n");
    EXPECT_NE(err.find("Datei.txt\t"), std::string::npos) << err;
    EXPECT_NE(err.find("datei.TXT\t"), std::string::npos) << err;

    // A folder where every name is as the rule makes it: nothing to do is all done.
    EXPECT_EQ(batch(with_folder({"--aktion", "grossbuchstaben", "--muster", "BRIEF*"})), kExitDone);
    // The pattern finds the "BRIEF.TXT" made by the first run, which is already in capitals.
    // Unchanged files get no line on either stream.
    EXPECT_EQ(out, "");
    EXPECT_EQ(err, "");
}

// Splits escaped lines into their two fields; a line without exactly one tab fails.
std::vector<std::pair<std::string, std::string>> fields_of(const std::string& text) {
    // Sorted before it is returned, so the callers compare which files were reported and not the
    // order of the listing.
    std::vector<std::pair<std::string, std::string>> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        // An expectation, since a function with a return value cannot use ASSERT. If the tab is
        // missing, find gives npos, npos + 1 wraps to 0, and the whole line lands in both fields.
        EXPECT_EQ(std::count(line.begin(), line.end(), '\t'), 1) << line;
        const std::size_t tab = line.find('\t');
        out.emplace_back(line.substr(0, tab), line.substr(tab + 1));
    }
    std::sort(out.begin(), out.end());
    return out;
}

// Names with a tab, a line end, a backslash or bytes that are no UTF-8: each line is one file,
// and its escaped name reads back as the name's bytes; --null gives the bytes themselves. A name
// with a control character is never renamed; one with bytes that are no UTF-8 is, its bytes
// kept.
TEST_F(Batch, PrintsNamesSoThatTheyCanBeReadBack) {
    // In the literals the escape \xFF ends before the "x", which is no hexadecimal digit. Neither
    // byte can occur in UTF-8, and the two names differ only in that byte, so an output that
    // replaced bad bytes by one common sign would mix them up.
    for (const char* n : {"a\tb.txt", "zwei\nZeilen", "back\\slash", "e\xFFx", "e\xFEx", "ok"})
        dir.touch_host(n);
    // What is printed, as C++ literals: one backslash in the name comes out as two, and one bad
    // byte as the four characters \xFE. The pairs are in sorted order, because fields_of sorts.
    const std::vector<std::pair<std::string, std::string>> renamed = {
        {"back\\\\slash", "BACK\\\\SLASH"},
        {"e\\xFEx", "E\\xFEX"},
        {"e\\xFFx", "E\\xFFX"},
        {"ok", "OK"}};
    // The preview goes first, as it leaves the files alone. The real run is undone at the end, so
    // the check with --null below starts from the same names again.
    for (const bool preview : {true, false}) {
        Args args = with_folder({"--aktion", "grossbuchstaben"});
        if (preview) args.insert(args.begin(), "--vorschau");
        // Not all done in both rounds, because of the two names with control characters.
        ASSERT_EQ(batch(args), kExitNotAllDone) << err;
        EXPECT_EQ(fields_of(out), renamed) << out;
        std::vector<std::string> left;
        for (const auto& [name, why] : fields_of(err)) {
            left.push_back(name);
            EXPECT_NE(why.find("geht nicht"), std::string::npos) << why;
        }
        EXPECT_EQ(left, (std::vector<std::string>{"a\\tb.txt", "zwei\\nZeilen"})) << err;
        if (preview) continue;
        // The undo names the files it renamed back, escaped as well.
        ASSERT_EQ(batch({"--rueckgaengig"}), kExitDone) << err;
        // The undo prints the current name and then the full path it went back to, unlike a run,
        // which prints just the new name as the second field.
        EXPECT_NE(out.find("BACK\\\\SLASH\t" + folder_of(dir) + "back\\\\slash\n"),
                  std::string::npos)
            << out;
    }

    // For scripts: old NUL new NUL per renamed file, name NUL reason NUL per file left.
    ASSERT_EQ(batch(with_folder({"--aktion", "grossbuchstaben", "--null", "--vorschau"})),
              kExitNotAllDone);
    std::vector<std::string> out_fields, err_fields;
    // Cuts the text at each NUL. The assertion also ends the test when the last field has none:
    // npos + 1 would be 0, and the loop would start over without end.
    for (std::size_t at = 0; at < out.size();) {
        const std::size_t end = out.find('\0', at);
        ASSERT_NE(end, std::string::npos) << "a field without its NUL";
        out_fields.push_back(out.substr(at, end - at));
        at = end + 1;
    }
    for (std::size_t at = 0; at < err.size();) {
        const std::size_t end = err.find('\0', at);
        ASSERT_NE(end, std::string::npos) << "a field without its NUL";
        err_fields.push_back(err.substr(at, end - at));
        at = end + 1;
    }
    // Four files renamed with two fields each make 8, and two files left with name and reason make
    // 4. The sizes are asserted because fixed positions are read below.
    ASSERT_EQ(out_fields.size(), 8u);
    ASSERT_EQ(err_fields.size(), 4u);
    // The even positions hold the old names and the odd ones the new names. Sorting removes the
    // order of the listing.
    std::vector<std::string> olds = {out_fields[0], out_fields[2], out_fields[4], out_fields[6]};
    std::vector<std::string> lefts = {err_fields[0], err_fields[2]};
    std::sort(olds.begin(), olds.end());
    std::sort(lefts.begin(), lefts.end());
    EXPECT_EQ(olds, (std::vector<std::string>{"back\\slash", "e\xFEx", "e\xFFx", "ok"}));
    EXPECT_EQ(lefts, (std::vector<std::string>{"a\tb.txt", "zwei\nZeilen"}));
}

TEST_F(Batch, WrongUsageWritesNothing) {
    dir.touch_host("a.txt");
    // Taken before the first call, so even a marker or settings file left behind by a refused call
    // would show.
    const testing::TreeSnapshot before = testing::tree_snapshot(prog.path());
    EXPECT_EQ(batch({"--aktion", "grossbuchstaben", (dir.path() / "fehlt").string()}),
              kExitWrongUsage);
    // The words themselves are well formed, so this message comes from run_batch, once the folder
    // is looked up.
    EXPECT_NE(err.find("ist kein Ordner"), std::string::npos) << err;
    EXPECT_NE(err.find("--help"), std::string::npos) << err;
    // A file given is a selection of its own (batch_files_test.cpp); with one of another
    // folder it is wrong.
    const testing::TempDir other;
    other.touch("b.txt");
    EXPECT_EQ(batch({"--aktion", "grossbuchstaben", (dir.path() / "a.txt").string(),
                     (other.path() / "b.txt").string()}),
              kExitWrongUsage);
    EXPECT_EQ(testing::tree_snapshot(prog.path()), before);
    EXPECT_EQ(dir.names(), std::vector<std::string>{"a.txt"});
}

TEST_F(Batch, AJournalThatCannotBeWrittenEndsWithThree) {
    dir.touch_host("a.txt");
    dir.touch_host("b.txt");
    testing::FailingFileSystem failing(real);
    // Only opening undo.log for appending fails; the rest of the file system works, so the renames
    // themselves would have been possible.
    failing.fail(testing::FsOp::open_append, 1, host::err::disk_full, true, "undo.log");
    EXPECT_EQ(batch(with_folder({"--aktion", "grossbuchstaben"}), prog, failing), kExitJournal);
    // Both files keep their names: the journal has to be open before the first rename, as a rename
    // without a record could not be undone.
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"a.txt", "b.txt"}));
    EXPECT_NE(err.find("undo_schreiben"), std::string::npos) << err;
}

TEST_F(Batch, RefusesWhileAnotherCopyRunsAndTheWindowRefusesWhileItRuns) {
    dir.touch_host("a.txt");
    const std::string marker = folder_of(prog) + "gestartet.ktr";
    {
        // The temporary stream is closed at the end of this statement, so the text is on disk
        // before the lock is taken. The \xE4 is a single byte, not UTF-8.
        std::ofstream(marker) << "Programm l\xE4uft\r\n";
        // It is the held lock that marks a running copy, not the file alone. The lock goes away
        // with this block while the file stays, which sets up the left-over marker used next.
        host::InstanceLock window;
        ASSERT_TRUE(window.take(marker));
        EXPECT_EQ(batch(with_folder({"--aktion", "grossbuchstaben"})), kExitRunning);
        EXPECT_NE(err.find("Programm nur einmal starten!"), std::string::npos) << err;
        EXPECT_EQ(dir.names(), std::vector<std::string>{"a.txt"});
        // The refused batch must leave the marker of the other copy where it is.
        EXPECT_TRUE(fs::exists(marker));
    }
    // A marker nobody holds is a left-over: the batch runs, and takes its marker away again.
    EXPECT_EQ(batch(with_folder({"--aktion", "grossbuchstaben"})), kExitDone) << err;
    EXPECT_FALSE(fs::exists(marker));

    // The window started while a batch runs shows its notice.
    BatchGuard guard(real, prog.program_path());
    std::string why;
    // Now the roles change: the guard of a batch is held until the end of the test while the
    // window starts against it.
    ASSERT_TRUE(guard.take(why));
    EXPECT_EQ(why, "");
    testing::ScriptedView view;
    engine::Global g;
    g.programmpfad = prog.program_path();
    ui::Frm2 f(g, real, view, clock);
    Frmstop frmstop;
    // The notice is modal, so it is checked and answered from inside startkontrolle. The click on
    // its button is what lets that call return.
    view.on_show_modal = [&](engine::Form form) {
        ASSERT_EQ(form, engine::Form::frmstop);
        EXPECT_EQ(frmstop.lblhinweis.caption, "Hoppla -\rProgramm nur einmal starten!");
        Command1_Click(f, frmstop);
    };
    EXPECT_EQ(startkontrolle(f, frmstop), StartDecision::end_program);
    EXPECT_EQ(view.forms_shown.size(), 1u);
    // A second guard is refused as well, even within one process, as long as the first one is
    // alive.
    BatchGuard second(real, prog.program_path());
    EXPECT_FALSE(second.take(why));
}

// A marker that cannot be made or locked leaves no guard: the batch does not run, and writes
// nothing.
TEST_F(Batch, RefusesWhenTheMarkerCannotBeMade) {
    dir.touch_host("a.txt");
    // A folder in the marker's place makes it impossible to create the file.
    fs::create_directory(prog.path() / "gestartet.ktr");
    const testing::TreeSnapshot before = testing::tree_snapshot(prog.path());
    EXPECT_EQ(batch(with_folder({"--aktion", "grossbuchstaben"})), kExitRunning);
    EXPECT_NE(err.find("gestartet.ktr"), std::string::npos) << err;
    EXPECT_NE(err.find("nicht gestartet"), std::string::npos) << err;
    EXPECT_EQ(out, "");
    EXPECT_EQ(dir.names(), std::vector<std::string>{"a.txt"});
    EXPECT_EQ(testing::tree_snapshot(prog.path()), before);
    // The undo renames files too, so it needs the same guard and is refused in the same way.
    EXPECT_EQ(batch({"--rueckgaengig"}), kExitRunning);
    EXPECT_EQ(testing::tree_snapshot(prog.path()), before);

    // The same when the write is refused.
    fs::remove(prog.path() / "gestartet.ktr");
    testing::FailingFileSystem failing(real);
    // This time nothing is in the way, but writing the marker is denied. The message has to carry
    // the error number, and no half-made marker may stay behind.
    failing.fail(testing::FsOp::write_text, 1, host::err::permission_denied, true, "gestartet.ktr");
    EXPECT_EQ(batch(with_folder({"--aktion", "grossbuchstaben"}), prog, failing), kExitRunning);
    EXPECT_NE(err.find("Fehler-Nr 70"), std::string::npos) << err;
    EXPECT_EQ(dir.names(), std::vector<std::string>{"a.txt"});
    EXPECT_TRUE(prog.names().empty());
}

TEST_F(Batch, ReplacesThroughTheRuleAndListsWhatItRefusesWithTheReason) {
    dir.touch_host("IMG_1.jpg");
    dir.touch_host("IMG_2.jpg");
    dir.touch_host("brief.txt");
    // The counter counts the files the search finds something in, in the list's order.
    const Args preview = with_folder(
        {"--aktion", "ersetzen", "--suchen", "IMG_", "--durch", "Rom {nr:2} ", "--vorschau"});
    // Traced for the first file: "IMG_" is replaced by "Rom ", the counter as 01 and a blank, and
    // the rest "1.jpg" follows. "brief.txt" has no match, so it uses up no number, gets no line
    // and does not spoil the status.
    EXPECT_EQ(batch(preview), kExitDone) << err;
    EXPECT_EQ(out, "IMG_1.jpg\tRom 01 1.jpg\nIMG_2.jpg\tRom 02 2.jpg\n");
    EXPECT_TRUE(testing::tree_snapshot(prog.path()).empty());  // no rule kept by a preview
    EXPECT_EQ(batch(with_folder({"--aktion", "ersetzen", "--durch", "{aufnahme} {name}"})),
              kExitNotAllDone);
    EXPECT_EQ(out, "");
    // None of the files has a date of capture, so each is refused for itself with its reason. The
    // order is that of the file list, which ignores capitals: by bytes "IMG_1.jpg" would come
    // before "brief.txt".
    EXPECT_EQ(err,
              "brief.txt\tgeht nicht: kein Aufnahmedatum\nIMG_1.jpg\tgeht nicht: kein "
              "Aufnahmedatum\nIMG_2.jpg\tgeht nicht: kein Aufnahmedatum\n");
    EXPECT_TRUE(fs::exists(dir.path() / "IMG_1.jpg"));
}

TEST_F(Batch, PreviewChangesNothing) {
    make_awkward(dir);
    const testing::TreeSnapshot folder = testing::tree_snapshot(dir.path());
    const testing::TreeSnapshot own = testing::tree_snapshot(prog.path());
    // The "x" goes in front of both "Datei.txt" and "datei.TXT". The results still differ in
    // capitals only, so the plan must report a clash just as the run does.
    const Args args = with_folder({"--aktion", "vorsetzen", "--davor", "x", "--vorschau"});
    const int planned = batch(args);
    // Copied because the run below replaces out and err.
    const std::string plan_out = out, plan_err = err;
    EXPECT_EQ(testing::tree_snapshot(dir.path()), folder);
    EXPECT_EQ(testing::tree_snapshot(prog.path()), own);

    Args run = args;
    // Takes out just the preview flag, so the plan and the run cannot differ in anything else. The
    // flag must be in the list, since erasing at end() is undefined.
    run.erase(std::find(run.begin(), run.end(), "--vorschau"));
    const int done = batch(run);
    EXPECT_NE(testing::tree_snapshot(dir.path()), folder);
    // The plan shows what the run then does, line for line.
    ASSERT_FALSE(plan_out.empty());
    EXPECT_NE(plan_err.find("Name schon vergeben"), std::string::npos) << plan_err;  // a twin
    EXPECT_EQ(plan_out, out);
    EXPECT_EQ(plan_err, err);
    EXPECT_EQ(planned, done);
}

// Records every call that reads, writes or looks up a file below a folder (a listing of the
// folder itself aside).
class TouchRecorder final : public host::ProxyFileSystem {
  public:
    // Keeps the folder as a prefix with its slash. The wrapped file system does the actual work
    // and has to outlive the recorder.
    TouchRecorder(host::FileSystem& inner, std::string folder)
        : host::ProxyFileSystem(inner), folder_(std::move(folder)) {}
    std::vector<std::string> touched;

    host::Result<std::string> find(const std::string& p, bool hidden) override {
        // Noted before the call is passed on, here and in the methods below, so an attempt that
        // fails is recorded too. A new file operation needs an override of its own here, or it
        // goes unrecorded.
        note(p);
        return host::ProxyFileSystem::find(p, hidden);
    }
    host::Result<bool> lists_exactly(const std::string& p) override {
        note(p);
        return host::ProxyFileSystem::lists_exactly(p);
    }
    // Records the old path only, so a rename that brings a file into the folder from elsewhere is
    // not seen; the same holds for move.
    host::Error rename(const std::string& o, const std::string& n, Clash c) override {
        note(o);
        return host::ProxyFileSystem::rename(o, n, c);
    }
    host::Error remove(const std::string& p) override {
        note(p);
        return host::ProxyFileSystem::remove(p);
    }
    host::Error set_attributes(const std::string& p, const host::Attributes& a) override {
        note(p);
        return host::ProxyFileSystem::set_attributes(p, a);
    }
    host::Appended append_text(const std::string& p, std::string_view b) override {
        note(p);
        return host::ProxyFileSystem::append_text(p, b);
    }
    host::Error write_text(const std::string& p, std::string_view b) override {
        note(p);
        return host::ProxyFileSystem::write_text(p, b);
    }
    host::Opened open_append(const std::string& p) override {
        note(p);
        return host::ProxyFileSystem::open_append(p);
    }
    host::Result<std::string> read_text(const std::string& p) override {
        note(p);
        return host::ProxyFileSystem::read_text(p);
    }
    host::Error truncate(const std::string& p, uint64_t size) override {
        note(p);
        return host::ProxyFileSystem::truncate(p, size);
    }
    host::Error make_folder(const std::string& p) override {
        note(p);
        return host::ProxyFileSystem::make_folder(p);
    }
    host::Error move(const std::string& o, const std::string& n) override {
        note(o);
        return host::ProxyFileSystem::move(o, n);
    }

  private:
    void note(const std::string& p) {
        // A plain comparison of the beginning, case-sensitive and without resolving links or "..".
        // The path of the folder without its slash does not match.
        if (p.starts_with(folder_)) touched.push_back(p);
    }
    std::string folder_;
};

// The preview changes nothing, so it runs beside a window: it takes no lock, and no file of the
// program's folder is read or written.
TEST_F(Batch, PreviewRunsBesideTheWindow) {
    dir.touch_host("brief.txt");
    // Without --unterordner this file must not appear in the plan; the tree preview further down
    // does look at it.
    dir.touch_host("Unter/bild.jpg");
    const Args args = with_folder({"--aktion", "grossbuchstaben", "--vorschau"});
    ASSERT_EQ(batch(args), kExitDone) << err;
    // Planned with no other copy running, as the measure for the same preview beside the window.
    const std::string plan_out = out;
    EXPECT_EQ(plan_out, "brief.txt\tBRIEF.TXT\n");

    const std::string marker = folder_of(prog) + "gestartet.ktr";
    std::ofstream(marker) << "Programm l\xE4uft\r\n";
    // Held until the end of the test, so all the previews below run while the program counts as
    // started.
    host::InstanceLock window;
    ASSERT_TRUE(window.take(marker));
    const testing::TreeSnapshot own = testing::tree_snapshot(prog.path());
    TouchRecorder recorder(real, folder_of(prog));
    EXPECT_EQ(batch(args, prog, recorder), kExitDone) << err;
    EXPECT_EQ(out, plan_out);
    EXPECT_EQ(err, "");
    EXPECT_EQ(batch(with_folder({"--aktion", "kleinbuchstaben", "--unterordner", "--vorschau"}),
                    prog, recorder),
              kExitDone)
        << err;
    // The file names are in small letters already, so the folder is the only thing the plan would
    // change.
    EXPECT_EQ(out, "Unter\tunter\n");
    // "Suchen und Ersetzen" neither reads nor keeps the last rules of its dialog here.
    EXPECT_EQ(batch(with_folder({"--aktion", "ersetzen", "--suchen", "brief", "--durch", "Brief",
                                 "--vorschau"}),
                    prog, recorder),
              kExitDone)
        << err;
    EXPECT_EQ(out, "brief.txt\tBrief.txt\n");
    // Stronger than the snapshot below, which could not show a file that was only read.
    EXPECT_EQ(recorder.touched, std::vector<std::string>{});
    EXPECT_EQ(testing::tree_snapshot(prog.path()), own);
    // The previews must not have taken the lock away from the window.
    EXPECT_TRUE(window.held());
    // A run is still refused.
    EXPECT_EQ(batch(with_folder({"--aktion", "grossbuchstaben"})), kExitRunning);
}

TEST_F(Batch, PreviewOfTheTreeChangesNothing) {
    make_awkward(dir);
    const testing::TreeSnapshot folder = testing::tree_snapshot(dir.path());
    (void)batch(with_folder(
        {"--aktion", "zahlen vorne", "--startzahl", "5", "--unterordner", "--vorschau"}));
    EXPECT_EQ(testing::tree_snapshot(dir.path()), folder);
    // The tree mode also leaves no trace in the program folder: neither a journal nor a history
    // that a later undo could take for a run.
    EXPECT_FALSE(fs::exists(prog.path() / "undo.log"));
    EXPECT_FALSE(fs::exists(prog.path() / "verlauf"));
}

TEST_F(Batch, UndoTakesBackTheNewestRunThenTheOneBefore) {
    dir.touch_host("brief.txt");
    dir.touch_host("bild.jpg");
    ASSERT_EQ(batch(with_folder({"--aktion", "vorsetzen", "--davor", "a"})), kExitDone) << err;
    // Kept from the folder itself, so the undo of the second run is measured against the real
    // state after the first.
    const std::vector<std::string> after_first = dir.names();
    ASSERT_EQ(batch(with_folder({"--aktion", "anhängen", "--dahinter", "b"})), kExitDone) << err;
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"abildb.jpg", "abriefb.txt"}));

    // Each undo uses up one run, newest first: the first call removes the "b", the second the "a",
    // and the third finds nothing left.
    EXPECT_EQ(batch({"--rueckgaengig"}), kExitDone) << err;
    EXPECT_EQ(dir.names(), after_first);
    EXPECT_EQ(lines(out), 2u) << out;
    EXPECT_NE(out.find("abriefb.txt\t" + folder_of(dir) + "abrief.txt"), std::string::npos) << out;
    EXPECT_EQ(batch({"--rueckgaengig"}), kExitDone) << err;
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"bild.jpg", "brief.txt"}));
    // Nothing to undo is reported as not all done, so a script can tell it from an undo that
    // worked.
    EXPECT_EQ(batch({"--rueckgaengig"}), kExitNotAllDone);
    EXPECT_NE(err.find("keinen Lauf"), std::string::npos) << err;
    EXPECT_FALSE(fs::exists(prog.path() / "gestartet.ktr"));
}

// --- a damaged journal ----------------------------------------------------------------------

// The first n records of a journal's bytes (two lines each).
std::string first_records(const std::string& bytes, std::size_t n) {
    std::size_t at = 0;
    // Moves past one line end per turn, so 15 records take 30 turns. The bytes must hold at least
    // n records: without a further line end, npos + 1 is 0 and the count starts over.
    for (std::size_t lines = 0; lines < 2 * n; ++lines) at = bytes.find('\n', at) + 1;
    return bytes.substr(0, at);
}

std::string random_bytes(std::size_t n) {
    // The fixed seed gives the same bytes in every test run, as the standard lays down the
    // sequence of this generator. The number of readable records in the table depends on that.
    std::mt19937 random(32);
    std::string out(n, '\0');
    for (char& c : out) c = static_cast<char>(random() & 0xFF);
    return out;
}

// Needs the history folder to exist, as the iterator throws otherwise. The names are sorted
// because a directory has no fixed order.
std::vector<std::string> history_files(const testing::TempDir& prog) {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(prog.path() / "verlauf"))
        out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
}

// One way of spoiling a journal, together with the number of records the undo should still find in
// it.
struct Damage {
    const char* label;
    std::function<std::string(const std::string&)> of;  // the damaged bytes from the whole ones
    std::size_t readable;                               // of 30 records
};

// The cut falls between two records, so what is left looks like a complete, shorter journal. Only
// a count kept elsewhere can show that 15 of 30 are gone.
const Damage kDamages[] = {
    {"emptied", [](const std::string&) { return std::string(); }, 0},
    {"cut_at_a_record", [](const std::string& b) { return first_records(b, 15); }, 15},
    {"random_bytes", [](const std::string& b) { return random_bytes(b.size()); }, 0},
};

class BatchDamagedJournal : public Batch, public ::testing::WithParamInterface<Damage> {
  protected:
    // The beginning of a name tells how far a file has been taken back: "aDATEI_" after the second
    // run, "DATEI_" after the first, "datei_" at the start. The comparison must therefore respect
    // capitals.
    std::size_t count_starting(const std::string& prefix) const {
        std::size_t n = 0;
        for (const std::string& name : dir.names()) n += name.starts_with(prefix) ? 1 : 0;
        return n;
    }
};

// Three runs; the second run's journal in the history damaged. Its undo is refused until
// --teilweise is given, then takes back what is readable and keeps the journal aside, byte for
// byte; the first run is taken back after it.
TEST_P(BatchDamagedJournal, IsRefusedThenTakenBackAsFarAsReadableAndKeptAside) {
    // Numbers from 10 to 39, so all the names have the same length and no clash arises in any of
    // the three runs.
    for (int i = 0; i < 30; ++i) dir.touch_host("datei_" + std::to_string(10 + i) + ".txt");
    ASSERT_EQ(batch(with_folder({"--aktion", "grossbuchstaben"})), kExitDone) << err;
    ASSERT_EQ(batch(with_folder({"--aktion", "vorsetzen", "--davor", "a"})), kExitDone) << err;
    ASSERT_EQ(batch(with_folder({"--aktion", "anhängen", "--dahinter", "b"})), kExitDone) << err;
    fs::path second;
    // An older run lies in the history in a file whose name begins with its number in eight
    // digits. The rest of the name is not assumed here.
    for (const auto& e : fs::directory_iterator(prog.path() / "verlauf"))
        if (e.path().filename().string().starts_with("00000002_")) second = e.path();
    ASSERT_FALSE(second.empty());
    const std::string damaged = GetParam().of(prog.read("verlauf/" + second.filename().string()));
    // Binary mode keeps the bytes as they are, and truncating drops the old ones. The stream is
    // closed at the end of the statement, before the next batch reads the file.
    std::ofstream(second, std::ios::binary | std::ios::trunc) << damaged;

    ASSERT_EQ(batch({"--rueckgaengig"}), kExitDone) << err;  // the third run is whole
    const std::vector<std::string> before = dir.names();
    EXPECT_EQ(batch({"--rueckgaengig"}), kExitNotAllDone);
    EXPECT_NE(err.find("Lauf 2"), std::string::npos) << err;
    EXPECT_NE(err.find("es sollte 30 Umbenennungen"), std::string::npos) << err;
    // The message gives both numbers, expected and readable, so the user can judge what
    // --teilweise would bring back.
    EXPECT_NE(err.find("lesbar sind " + std::to_string(GetParam().readable) + "."),
              std::string::npos)
        << err;
    EXPECT_NE(err.find("--teilweise"), std::string::npos) << err;
    EXPECT_EQ(out, "");
    EXPECT_EQ(dir.names(), before);
    EXPECT_EQ(batch({"--rueckgaengig"}), kExitNotAllDone) << "refused again, not forgotten";
    // A refusal changes no file, not even those whose records could be read.
    EXPECT_EQ(dir.names(), before);

    // Still not all done, even where records were taken back: part of the run stays as it is.
    EXPECT_EQ(batch({"--rueckgaengig", "--teilweise"}), kExitNotAllDone) << err;
    EXPECT_NE(err.find("verlauf/00000002_beschaedigt.log"), std::string::npos) << err;
    EXPECT_EQ(prog.read("verlauf/00000002_beschaedigt.log"), damaged);
    // With 15 readable records of 30, 15 files lose their "a" again and 15 keep it. With none
    // readable, all 30 keep it.
    EXPECT_EQ(count_starting("aDATEI_"), 30 - GetParam().readable);
    EXPECT_EQ(count_starting("DATEI_"), GetParam().readable);

    // The first run: every file whose second rename came back.
    EXPECT_EQ(batch({"--rueckgaengig"}), GetParam().readable == 30 ? kExitDone : kExitNotAllDone);
    // Only files that are back at "DATEI_" can return to "datei_"; those still called "aDATEI_" no
    // longer match the first run's records.
    EXPECT_EQ(count_starting("datei_"), GetParam().readable);
    EXPECT_EQ(batch({"--rueckgaengig"}), kExitNotAllDone);
    EXPECT_NE(err.find("keinen Lauf"), std::string::npos) << err;
    EXPECT_EQ(prog.read("verlauf/00000002_beschaedigt.log"), damaged) << "never deleted";
    // The journals of the runs taken back are gone from the history; what remains is the damaged
    // one kept aside.
    const std::vector<std::string> left = history_files(prog);
    EXPECT_EQ(left, std::vector<std::string>{"00000002_beschaedigt.log"});
}

INSTANTIATE_TEST_SUITE_P(Kinds, BatchDamagedJournal, ::testing::ValuesIn(kDamages),
                         testing::row_name);

// undo.log itself cut at a record after its run ended: the count kept when the run ended tells.
TEST_F(Batch, AnUndoLogCutAfterItsRunIsRefused) {
    for (int i = 0; i < 40; ++i) dir.touch_host("bild_" + std::to_string(10 + i) + ".jpg");
    ASSERT_EQ(batch(with_folder({"--aktion", "grossbuchstaben"})), kExitDone) << err;
    const std::vector<std::string> renamed = dir.names();
    // Ten whole records of 40, so nothing in the file itself looks broken.
    const std::string cut = first_records(prog.read("undo.log"), 10);
    std::ofstream(prog.path() / "undo.log", std::ios::binary | std::ios::trunc) << cut;
    EXPECT_EQ(batch({"--rueckgaengig"}), kExitNotAllDone);
    EXPECT_NE(err.find("es sollte 40 Umbenennungen"), std::string::npos) << err;
    EXPECT_NE(err.find("lesbar sind 10."), std::string::npos) << err;
    EXPECT_EQ(dir.names(), renamed);
    // The refused undo also leaves the journal as it found it, so --teilweise would remain
    // possible.
    EXPECT_EQ(prog.read("undo.log"), cut);
}

// An undo.log whose lines end in LF alone, as an editor may leave it: the same records.
TEST_F(Batch, AnUndoLogWithLfLineEndsIsTheSameRecords) {
    for (int i = 0; i < 40; ++i) dir.touch_host("bild_" + std::to_string(10 + i) + ".jpg");
    const std::vector<std::string> original = dir.names();
    ASSERT_EQ(batch(with_folder({"--aktion", "grossbuchstaben"})), kExitDone) << err;
    std::string bytes = prog.read("undo.log");
    // None of the names contains a CR, so this changes the line ends and nothing else.
    std::erase(bytes, '\r');
    std::ofstream(prog.path() / "undo.log", std::ios::binary | std::ios::trunc) << bytes;
    EXPECT_EQ(batch({"--rueckgaengig"}), kExitDone) << err;
    // All 40 records were read, so the shorter line ends neither joined two lines nor left a sign
    // in a path.
    EXPECT_EQ(lines(out), 40u) << out;
    EXPECT_EQ(dir.names(), original);
}

TEST_F(Batch, TakesTheSettingsAsTheWindowReadsThem) {
    dir.touch_host("brief.txt");
    // Logbooks off, saved by the window.
    testing::ScriptedView view;
    engine::Global g;
    g.programmpfad = prog.program_path();
    g.programmname = "ravelin";
    ui::Frm2 window(g, real, view, clock);
    g.logbuch_an = 0;
    g.warn_an = 1;
    // The name of the file comes from programmname, here "ravelin.ini", so it has to be set before
    // saving.
    ini_schreiben(window);
    ASSERT_TRUE(fs::exists(prog.path() / "ravelin.ini"));
    const std::string settings = prog.read("ravelin.ini");

    EXPECT_EQ(batch(with_folder({"--aktion", "vorsetzen", "--davor", "a"})), kExitDone) << err;
    EXPECT_EQ(dir.names(), std::vector<std::string>{"abrief.txt"});
    // davor.log is the logbook this action writes when logbooks are on, as the second half shows.
    // Its absence proves that the saved setting was read.
    EXPECT_FALSE(fs::exists(prog.path() / "davor.log"));
    EXPECT_EQ(prog.read("ravelin.ini"), settings);  // read, never written

    // Without a settings file, the defaults: logbooks on.
    fs::remove(prog.path() / "ravelin.ini");
    EXPECT_EQ(batch(with_folder({"--aktion", "vorsetzen", "--davor", "b"})), kExitDone) << err;
    EXPECT_TRUE(fs::exists(prog.path() / "davor.log"));
    EXPECT_EQ(err, "");  // the first start's notice is for the window
}

TEST_F(Batch, ShowsProgressOnlyWhenAsked) {
    for (int i = 0; i < 20; ++i) dir.touch_host("f" + std::to_string(i));
    // Progress goes to the error stream, so that the list of renamed files on the other one stays
    // readable for scripts.
    EXPECT_EQ(batch(with_folder({"--aktion", "grossbuchstaben"}), prog, real, true), kExitDone);
    EXPECT_NE(err.find(" Dateien"), std::string::npos) << err;
    // A CR without a new line lets the display overwrite itself in place.
    EXPECT_NE(err.find('\r'), std::string::npos);
    // The helper's default is no progress, and a run without complaints then leaves the error
    // stream empty.
    EXPECT_EQ(batch(with_folder({"--aktion", "kleinbuchstaben"})), kExitDone);
    EXPECT_EQ(err, "");
}

}  // namespace
}  // namespace ravelin::app

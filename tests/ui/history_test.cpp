// Five runs of different actions over awkward names, taken back through the history window:
// the tree comes back name for name and byte for byte, a file renamed by hand is listed, and
// a call failing at any step of a move into the history or of the undo loses no run.

#include "ui/history.hpp"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "engine/global.hpp"
#include "host/proxy_file_system.hpp"
#include "testing/frm2_fixture.hpp"
#include "testing/named_rows.hpp"
#include "testing/tree_snapshot.hpp"
#include "ui/browser.hpp"
#include "ui/start.hpp"
#include "ui/undo.hpp"

namespace ravelin::ui {
namespace {

namespace fs = std::filesystem;
using testing::PrintTo;  // table rows print as their name
namespace a = engine::aktion_code;
using namespace std::string_view_literals;
using testing::FsOp;
using testing::tree_snapshot;

// Umlauts, ß, blanks, twins in case, dots, a leading dot.
const std::vector<std::string> kCorpus = {
    std::string("Äpfel und Birnen.txt"sv),
    std::string("straße.TXT"sv),
    "a b  c",
    "Case",
    "case",
    "archiv.tar.gz",
    ".versteckt",
    std::string("öl..doc"sv),
    "x",
};

struct Step {
    std::string_view aktion;
    const char* davor;
    const char* dahinter;
};
const Step kRuns[] = {
    {a::grossbuchstaben, "", ""}, {a::leerzeichen, "", ""},     {a::vorsetzen, "v_", ""},
    {a::anhängen, "", "_h"},      {a::kleinbuchstaben, "", ""},
};

class HistoryRuns : public testing::Frm2Fixture {
  protected:
    HistoryRuns() {
        g.logbuch_an = 0;
        g.klang_an = 0;
        view.fail_on_unexpected = false;
        make_corpus();
    }

    void make_corpus() {
        for (const auto& n : kCorpus) dir.touch(n, "inhalt von " + n);
        before = tree_snapshot(dir.path());
    }

    void run(Frm2& m, int i) {
        const Step& s = kRuns[i];
        g.aktion = std::string(s.aktion);
        g.zeichen_davor = s.davor;
        g.zeichen_dahinter = s.dahinter;
        m.filebox_refresh();
        m.filebox.select_all();
        cmdstart_Click(m);
    }

    // Takes back every run through the window: the oldest row, then its button.
    HistoryWindow undo_all(Frm2& m) {
        HistoryWindow w;
        history_window_Load(m, w);
        if (!w.rows.empty()) {
            run_list_Click(w, static_cast<int>(w.rows.size()) - 1);
            view.expect_message(take_back_question(w, w.selected), engine::MsgResult::yes);
            take_back_button_Click(m, w);
        }
        return w;
    }

    testing::TreeSnapshot before;
};

TEST_F(HistoryRuns, FiveRunsComeBackThroughTheWindowNameForNameAndByteForByte) {
    for (int i = 0; i < 5; ++i) run(f, i);
    ASSERT_NE(tree_snapshot(dir.path()), before);
    EXPECT_TRUE(f.mnuundo.enabled);

    HistoryWindow w;
    history_window_Load(f, w);
    ASSERT_EQ(w.rows.size(), 5u);
    EXPECT_EQ(w.rows[0].action, "Kleinbuchstaben");
    EXPECT_EQ(w.rows[1].action, host::cat("Zeichen anhängen "sv, "„_h“"));
    EXPECT_EQ(w.rows[4].action, "Grossbuchstaben");
    EXPECT_EQ(w.rows[4].folder, g.ordnerpfad);
    EXPECT_EQ(w.rows[4].when, "03.03.2001 09:05:00");
    for (const HistoryRow& r : w.rows) EXPECT_EQ(r.names, "ja") << r.action;
    EXPECT_FALSE(w.take_back_button.enabled);

    // Down to the third run: the two after it and it come back, the first two stay.
    run_list_Click(w, 2);
    ASSERT_TRUE(w.take_back_button.enabled);
    view.expect_message(take_back_question(w, 2), engine::MsgResult::yes);
    take_back_button_Click(f, w);
    EXPECT_EQ(w.rows.size(), 2u);
    EXPECT_TRUE(f.mnuundo.enabled);
    // "Rückgängig!" takes back the newest of those left, as before.
    mnuundo_Click(f);
    EXPECT_TRUE(f.mnuundo.enabled);
    undo_all(f);
    EXPECT_EQ(tree_snapshot(dir.path()), before);
    EXPECT_FALSE(f.mnuundo.enabled);
    EXPECT_TRUE(f.listfehler.items.empty());
    EXPECT_FALSE(fs::exists(prog.path() / "undo.log"));
}

TEST_F(HistoryRuns, AFileRenamedByHandBetweenTwoRunsIsListedAndAllOthersComeBack) {
    run(f, 0);
    run(f, 1);
    // "X" since the capitals (the first run); renamed by hand before the third run.
    fs::rename(dir.path() / "X", dir.path() / "von hand");
    for (int i = 2; i < 5; ++i) run(f, i);
    HistoryWindow w;
    history_window_Load(f, w);
    ASSERT_EQ(w.rows.size(), 5u);
    EXPECT_EQ(w.rows[0].names, "ja");
    EXPECT_EQ(w.rows[4].names, "1 von 6 geändert"sv);

    undo_all(f);
    auto expected = before;
    expected.erase("x");
    expected["von hand"] = "file: inhalt von x";
    EXPECT_EQ(tree_snapshot(dir.path()), expected);
    EXPECT_NE(std::find(f.listfehler.items.begin(), f.listfehler.items.end(), g.ordnerpfad + "x"),
              f.listfehler.items.end());
}

// A journal that cannot be read is shown as such and set aside; the runs before it are still
// taken back, and so are the runs after it.
TEST_F(HistoryRuns, AJournalThatCannotBeReadNeverStopsTheOthers) {
    testing::TempDir other;
    other.touch("foto.jpg", "bild");
    const auto other_before = tree_snapshot(other.path());
    run(f, 0);
    g.ordnerpfad = other.program_path();
    f.filebox.path = g.ordnerpfad;
    run(f, 2);  // "v_" in the other folder
    g.ordnerpfad = dir.program_path();
    f.filebox.path = g.ordnerpfad;
    run(f, 1);

    HistoryWindow w;
    history_window_Load(f, w);
    ASSERT_EQ(w.rows.size(), 3u);
    // The journal of the middle run (the only one naming v_foto.jpg) cannot be read,
    // wherever it stands.
    fs.fail_reads_holding(other.program_path() + "v_foto.jpg", host::err::io_error);
    run_list_Click(w, 2);
    view.expect_message(take_back_question(w, 2), engine::MsgResult::yes);
    take_back_button_Click(f, w);
    fs.clear();
    EXPECT_EQ(tree_snapshot(dir.path()), before);
    EXPECT_NE(tree_snapshot(other.path()), other_before);
    ASSERT_EQ(w.rows.size(), 1u);
    EXPECT_EQ(w.rows[0].names, "(Journal nicht lesbar)"sv);
    EXPECT_EQ(w.rows[0].action, host::cat("Zeichen davorsetzen "sv, "„v_“"));
    EXPECT_FALSE(f.mnuundo.enabled);

    // A later run is taken back before it as usual; the one set aside stays listed.
    run(f, 3);
    undo_all(f);
    EXPECT_EQ(tree_snapshot(dir.path()), before);
    history_window_Load(f, w);
    EXPECT_EQ(w.rows.size(), 1u);
}

// --- the history window's question and its answer ----------------------------------------------

std::size_t count_starting(const testing::TempDir& dir, std::string_view prefix) {
    std::size_t n = 0;
    for (const std::string& name : dir.names()) n += name.starts_with(prefix) ? 1 : 0;
    return n;
}

// "bis hierhin zurücknehmen" asks once with what it comes to; Nein changes nothing; Ja takes
// the runs back and says how many names came back and how many did not, and the main window
// counts them.
TEST_F(HistoryRuns, BisHierhinAsksOnceAndSaysHowItWent) {
    run(f, 0);
    run(f, 2);
    run(f, 3);
    // Renamed by hand after the runs: its three records cannot be taken back.
    fs::rename(dir.path() / "v_X_h", dir.path() / "von hand");
    HistoryWindow w;
    history_window_Load(f, w);
    ASSERT_EQ(w.rows.size(), 3u);
    std::size_t renames = 0;
    for (const HistoryRow& r : w.rows) renames += r.records;
    ASSERT_GT(renames, 20u);
    const auto renamed = tree_snapshot(dir.path());
    const std::string question =
        host::cat("3 Läufe mit "sv, std::to_string(renames), " Umbenennungen zurücknehmen?"sv);
    run_list_Click(w, 2);
    view.expect_message(question, engine::MsgResult::no);
    take_back_button_Click(f, w);
    EXPECT_EQ(tree_snapshot(dir.path()), renamed);
    EXPECT_EQ(w.rows.size(), 3u);

    f.xvony.caption = "99";
    run_list_Click(w, 2);
    view.expect_message(question, engine::MsgResult::yes);
    take_back_button_Click(f, w);
    EXPECT_TRUE(w.rows.empty());
    EXPECT_EQ(w.result_label.caption,
              host::cat(std::to_string(renames - 3), " Namen zurückbenannt, 3 nicht "sv,
                        "zurückbenannt."sv));
    EXPECT_EQ(f.xvony.caption, std::to_string(renames - 3));
    EXPECT_EQ(f.listfehler.items.size(), 3u);
    // One run of one rename is said so.
    HistoryWindow one;
    one.rows.resize(1);
    one.rows[0].records = 1;
    EXPECT_EQ(take_back_question(one, 0), "1 Lauf mit 1 Umbenennung zurücknehmen?"sv);
}

// The count of a journal is kept when its run ends: the next run moves the journal into the
// history without reading it, under a name that holds its records and bytes.
TEST_F(HistoryRuns, TheMoveIntoTheHistoryReadsNoJournal) {
    run(f, 0);
    const std::string bytes = prog.read("undo.log");
    const auto records = std::count(bytes.begin(), bytes.end(), '\n') / 2;
    fs.fail(FsOp::read_text, 1, host::err::io_error, /*forever=*/true, "undo.log");
    run(f, 2);
    fs.clear();
    EXPECT_TRUE(fs::exists(
        prog.path() / "verlauf" /
        ("00000001_" + std::to_string(records) + "_" + std::to_string(bytes.size()) + ".log")));
}

// A sync of the history's folders that fails is told, not passed over.
class FailingSync final : public host::ProxyFileSystem {
  public:
    using host::ProxyFileSystem::ProxyFileSystem;
    host::Error sync_folder(const std::string& folder) override {
        if (folder.find("verlauf") != std::string::npos) return host::err::io_error;
        return host::ProxyFileSystem::sync_folder(folder);
    }
};

TEST_F(HistoryRuns, AFailedSyncOfTheMoveIntoTheHistoryIsTold) {
    run(f, 0);
    FailingSync failing(real);
    Frm2 m{g, failing, view, clock};
    m.filebox.path = g.ordnerpfad;
    view.messages.clear();
    run(m, 2);
    bool told = false;
    for (const testing::ShownMessage& shown : view.messages)
        told = told || shown.text.find("Fehlernummer: 57") != std::string::npos;
    EXPECT_TRUE(told);
}

struct WindowDamage {
    const char* label;
    std::function<std::string(const std::string&)> of;  // the damaged bytes from the whole ones
    bool half;                                          // the first half readable, else none
};

std::string first_half(const std::string& bytes) {
    const auto lines = static_cast<std::size_t>(std::count(bytes.begin(), bytes.end(), '\n'));
    std::size_t at = 0;
    for (std::size_t n = 0; n < lines / 4 * 2; ++n) at = bytes.find('\n', at) + 1;
    return bytes.substr(0, at);
}

const WindowDamage kWindowDamages[] = {
    {"emptied", [](const std::string&) { return std::string(); }, false},
    {"cut_at_a_record", first_half, true},
    {"random_bytes",
     [](const std::string& b) {
         std::mt19937 random(7);
         std::string out(b.size(), '\0');
         for (char& c : out) c = static_cast<char>(random() & 0xFF);
         return out;
     },
     false},
};

class HistoryDamage : public HistoryRuns, public ::testing::WithParamInterface<WindowDamage> {};

// The second of three runs has its journal damaged in the history: "Rückgängig!" tells which
// run and how much of it is readable, and asks; Nein changes nothing, Ja takes back what is
// readable and keeps the journal aside, byte for byte.
TEST_P(HistoryDamage, RückgängigAsksAndKeepsTheJournalAside) {
    run(f, 0);
    run(f, 2);
    run(f, 3);
    fs::path second;
    for (const auto& e : fs::directory_iterator(prog.path() / "verlauf"))
        if (e.path().filename().string().starts_with("00000002_")) second = e.path();
    ASSERT_FALSE(second.empty());
    const std::string whole = prog.read("verlauf/" + second.filename().string());
    const auto records = static_cast<std::size_t>(std::count(whole.begin(), whole.end(), '\n')) / 2;
    const std::string damaged = GetParam().of(whole);
    std::ofstream(second, std::ios::binary | std::ios::trunc) << damaged;
    const std::size_t readable = GetParam().half ? records / 2 : 0;

    mnuundo_Click(f);  // the third run is whole
    const auto after_third = tree_snapshot(dir.path());
    ASSERT_EQ(count_starting(dir, "v_"), records);
    HistoryWindow shown;
    history_window_Load(f, shown);
    ASSERT_EQ(shown.rows.size(), 2u);
    EXPECT_EQ(shown.rows[0].names, host::cat("(Journal beschädigt: "sv, std::to_string(readable),
                                             " von ", std::to_string(records), " lesbar)"));
    const std::string told = host::cat(
        "Das Rückgängig-Journal von Lauf 2 (03.03.2001 09:05:00, Zeichen davorsetzen) ist "
        "beschädigt: es sollte "sv,
        std::to_string(records), " Umbenennungen in "sv, std::to_string(whole.size()),
        " Bytes enthalten, lesbar sind "sv, std::to_string(readable), ".\r\r");
    const std::string question =
        readable > 0
            ? host::cat(told, "Die lesbaren "sv, std::to_string(readable),
                        " Umbenennungen zurücknehmen? Das beschädigte Journal wird als "sv,
                        "verlauf/00000002_beschaedigt.log aufbewahrt."sv)
            : host::cat(told, "Das beschädigte Journal als verlauf/00000002_beschaedigt.log "sv,
                        "beiseitelegen, damit die Läufe davor zurückgenommen werden können?"sv);
    view.expect_message(question, engine::MsgResult::no);
    mnuundo_Click(f);
    EXPECT_EQ(tree_snapshot(dir.path()), after_third);
    EXPECT_TRUE(f.mnuundo.enabled);

    view.expect_message(question, engine::MsgResult::yes);
    mnuundo_Click(f);
    EXPECT_EQ(count_starting(dir, "v_"), records - readable);
    EXPECT_EQ(prog.read("verlauf/00000002_beschaedigt.log"), damaged);
    HistoryWindow w;
    history_window_Load(f, w);
    ASSERT_EQ(w.rows.size(), 1u) << "the damaged run is no run of the history any more";
    EXPECT_EQ(w.rows[0].action, "Grossbuchstaben");
    EXPECT_TRUE(f.mnuundo.enabled);
}

INSTANTIATE_TEST_SUITE_P(Kinds, HistoryDamage, ::testing::ValuesIn(kWindowDamages),
                         testing::row_name);

// A kill between forgetting the run taken back and bringing back the one before leaves the
// latter's journal in the history and no undo.log: "Rückgängig!" still takes it back.
TEST_F(HistoryRuns, RückgängigFindsTheNewestJournalInTheHistoryWhenUndoLogIsMissing) {
    run(f, 0);
    run(f, 1);
    mnuundo_Click(f);
    ASSERT_TRUE(fs::exists(prog.path() / "undo.log"));
    // Named with its counts, as the history names it.
    const std::string bytes = prog.read("undo.log");
    const auto lines = std::count(bytes.begin(), bytes.end(), '\n');
    fs::rename(prog.path() / "undo.log", prog.path() / "verlauf" /
                                             ("00000001_" + std::to_string(lines / 2) + "_" +
                                              std::to_string(bytes.size()) + ".log"));
    EXPECT_TRUE(history_holds_run(f));
    mnuundo_Click(f);
    EXPECT_EQ(tree_snapshot(dir.path()), before);
    EXPECT_FALSE(f.mnuundo.enabled);
    EXPECT_FALSE(history_holds_run(f));
}

// The history's files are the program's own: a tree run over the program's folder leaves the
// folder and every file in it as they are.
TEST_F(HistoryRuns, ATreeRunOverTheProgramsFolderLeavesTheHistoryAlone) {
    run(f, 0);
    run(f, 1);
    const auto history = tree_snapshot(prog.path() / "verlauf");
    ASSERT_EQ(history.size(), 3u);
    g.auswahl = std::string(engine::auswahl_code::unterverzeichnis);
    g.aktion = std::string(a::grossbuchstaben);
    ASSERT_EQ(set_dir1_path(f, prog.program_path()), host::err::ok);
    cmdstart_Click(f);
    ASSERT_TRUE(fs::is_directory(prog.path() / "verlauf"));
    auto now = tree_snapshot(prog.path() / "verlauf");
    // The tree run itself moved the journal of the run before in and wrote its facts.
    EXPECT_EQ(now.size(), 5u);
    for (const auto& [name, content] : history) EXPECT_EQ(now[name], content) << name;
}

// The program's own files: a failing call at each step, in the move into the history of the
// third run or in the undo of all five, then a restart (a new window over the same folders)
// and the same undo: everything comes back.
struct FailurePoint {
    const char* label;
    bool in_run;  // else in the undo
};

class HistoryFailures : public HistoryRuns, public ::testing::WithParamInterface<FailurePoint> {};

TEST_P(HistoryFailures, NoRunIsLost) {
    for (int k = 1; k < 400; ++k) {
        SCOPED_TRACE("call " + std::to_string(k));
        fs.clear();
        fs::remove_all(dir.path());
        fs::remove_all(prog.path());
        fs::create_directories(dir.path());
        fs::create_directories(prog.path());
        make_corpus();
        bool reached = false;
        {
            Frm2 m{g, fs, view, clock};
            m.filebox.path = g.ordnerpfad;
            for (int i = 0; i < 5; ++i) {
                const bool here = GetParam().in_run && i == 2;
                if (here) fs.fail(FsOp::any, k, host::err::io_error, false, prog.program_path());
                run(m, i);
                if (here) {
                    reached = fs.calls(FsOp::any) > 0 && fs.calls(FsOp::any) >= k;
                    fs.clear();
                }
            }
            if (!GetParam().in_run) {
                fs.fail(FsOp::any, k, host::err::io_error, false, prog.program_path());
                undo_all(m);
                reached = fs.calls(FsOp::any) >= k;
                fs.clear();
            }
        }
        Frm2 restarted{g, fs, view, clock};
        restarted.filebox.path = g.ordnerpfad;
        for (int round = 0; round < 3; ++round) undo_all(restarted);
        EXPECT_EQ(tree_snapshot(dir.path()), before);
        if (!reached || HasFailure()) break;
    }
}

INSTANTIATE_TEST_SUITE_P(Steps, HistoryFailures,
                         ::testing::Values(FailurePoint{"move_into_the_history", true},
                                           FailurePoint{"undo_of_five_runs", false}),
                         testing::row_name);

// The same with a real kill: a child process dies (SIGKILL) just before its k-th call on the
// program's folder; the parent then starts afresh over the same folders.
class KillingFileSystem final : public host::ProxyFileSystem {
  public:
    KillingFileSystem(host::FileSystem& inner, std::string part)
        : host::ProxyFileSystem(inner), part_(std::move(part)) {}
    int kill_at = 0;  // 0: never
    int calls = 0;
    host::Error list_each(const std::string& p, const std::function<void(std::size_t)>& begin,
                          const std::function<void(const host::DirEntryView&)>& visit) override {
        count(p);
        return host::ProxyFileSystem::list_each(p, begin, visit);
    }
    host::Result<std::string> find(const std::string& p, bool hidden) override {
        count(p);
        return host::ProxyFileSystem::find(p, hidden);
    }
    host::Error remove(const std::string& p) override {
        count(p);
        return host::ProxyFileSystem::remove(p);
    }
    host::Error move(const std::string& p, const std::string& to) override {
        count(p);
        return host::ProxyFileSystem::move(p, to);
    }
    host::Error write_text(const std::string& p, std::string_view bytes) override {
        count(p);
        return host::ProxyFileSystem::write_text(p, bytes);
    }
    host::Result<std::string> read_text(const std::string& p) override {
        count(p);
        return host::ProxyFileSystem::read_text(p);
    }
    host::Error truncate(const std::string& p, uint64_t size) override {
        count(p);
        return host::ProxyFileSystem::truncate(p, size);
    }
    host::Opened open_append(const std::string& p) override {
        count(p);
        return host::ProxyFileSystem::open_append(p);
    }

  private:
    void count(const std::string& p) {
        if (p.find(part_) == std::string::npos) return;
        if (++calls == kill_at) ::kill(::getpid(), SIGKILL);
    }
    std::string part_;
};

class HistoryKills : public HistoryRuns, public ::testing::WithParamInterface<FailurePoint> {};

TEST_P(HistoryKills, NoRunIsLost) {
    int kills = 0;
    for (int k = 1; k < 400; ++k) {
        SCOPED_TRACE("killed before call " + std::to_string(k));
        fs::remove_all(dir.path());
        fs::remove_all(prog.path());
        fs::create_directories(dir.path());
        fs::create_directories(prog.path());
        make_corpus();
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            host::PosixFileSystem own;  // its own watches, not the parent's
            KillingFileSystem killing(own, prog.program_path());
            Frm2 m{g, killing, view, clock};
            m.filebox.path = g.ordnerpfad;
            for (int i = 0; i < 5; ++i) {
                if (GetParam().in_run && i == 2) killing.kill_at = killing.calls + k;
                run(m, i);
                if (GetParam().in_run && i == 2) killing.kill_at = 0;
            }
            if (!GetParam().in_run) {
                killing.kill_at = killing.calls + k;
                undo_all(m);
            }
            ::_exit(0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        const bool killed = WIFSIGNALED(status);
        kills += killed ? 1 : 0;
        host::PosixFileSystem after_restart;
        Frm2 restarted{g, after_restart, view, clock};
        restarted.filebox.path = g.ordnerpfad;
        for (int round = 0; round < 3; ++round) undo_all(restarted);
        EXPECT_EQ(tree_snapshot(dir.path()), before);
        if (!killed || HasFailure()) break;
    }
    EXPECT_GT(kills, 5) << "the kills reached the steps";
}

INSTANTIATE_TEST_SUITE_P(Steps, HistoryKills,
                         ::testing::Values(FailurePoint{"move_into_the_history", true},
                                           FailurePoint{"undo_of_five_runs", false}),
                         testing::row_name);

}  // namespace
}  // namespace ravelin::ui

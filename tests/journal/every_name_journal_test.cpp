// The journal, the history and the logbooks hold every name: a line whose text Windows-1252
// holds is those bytes, as always; any other line is the byte 0x81 and the text's own bytes
// (CR, LF and 0xFF written as 0xFF 'r', 0xFF 'n', 0xFF 0xFF). The restore, the history window
// and a reader of the logbook read both back exactly.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "engine/global.hpp"
#include "host/text/stored_line.hpp"
#include "testing/frm2_fixture.hpp"
#include "testing/named_rows.hpp"
#include "testing/text.hpp"
#include "testing/tree_snapshot.hpp"
#include "ui/history.hpp"
#include "ui/undo.hpp"

namespace ravelin::journal {
namespace {

namespace fs = std::filesystem;
using testing::PrintTo;  // table rows print as their name
using testing::tree_snapshot;
using Lines = std::vector<std::string>;

// One file of a run: its name as the host spells it, and the stored bytes of its path below the
// test folder before and after the run ("x " put before it), spelled out byte by byte so that
// the test does not take the stored form on trust.
struct StoredName {
    const char* name;
    const char* stored_before;
    const char* stored_after;
    bool marked;  // the lines begin with 0x81
};

struct StoredCase {
    const char* label;
    const char* folder;  // the run's folder in the test folder
    std::vector<StoredName> files;
};

const StoredCase kCases[] = {
    {"windows_1252",
     "Lieder Öl",
     {{"Straße.txt",
       "Lieder \xd6l/Stra\xdf"
       "e.txt",
       "Lieder \xd6l/x Stra\xdf"
       "e.txt",
       false},
      {"café €.txt", "Lieder \xd6l/caf\xe9 \x80.txt", "Lieder \xd6l/x caf\xe9 \x80.txt", false},
      {"plain.txt", "Lieder \xd6l/plain.txt", "Lieder \xd6l/x plain.txt", false}}},
    // Each line as its own text asks: the names beyond Windows-1252 marked, the others not.
    {"both_in_one_journal",
     "Lieder",
     {{"Dvořák 1.mp3", "Lieder/Dvo\xc5\x99\xc3\xa1k 1.mp3", "Lieder/x Dvo\xc5\x99\xc3\xa1k 1.mp3",
       true},
      {"Ärger.txt", "Lieder/\xc4rger.txt", "Lieder/x \xc4rger.txt", false},
      {"東京 2.txt", "Lieder/\xe6\x9d\xb1\xe4\xba\xac 2.txt",
       "Lieder/x \xe6\x9d\xb1\xe4\xba\xac 2.txt", true},
      {"smile 😀.txt", "Lieder/smile \xf0\x9f\x98\x80.txt", "Lieder/x smile \xf0\x9f\x98\x80.txt",
       true}}},
    // A folder beyond Windows-1252 marks every line below it; a byte 0xFF is written twice.
    {"folder_beyond",
     "Москва",
     {{"Straße.txt",
       "\xd0\x9c\xd0\xbe\xd1\x81\xd0\xba\xd0\xb2\xd0\xb0/Stra\xc3\x9f"
       "e.txt",
       "\xd0\x9c\xd0\xbe\xd1\x81\xd0\xba\xd0\xb2\xd0\xb0/x Stra\xc3\x9f"
       "e.txt",
       true},
      {"bad\xff name.txt", "\xd0\x9c\xd0\xbe\xd1\x81\xd0\xba\xd0\xb2\xd0\xb0/bad\xff\xff name.txt",
       "\xd0\x9c\xd0\xbe\xd1\x81\xd0\xba\xd0\xb2\xd0\xb0/x bad\xff\xff name.txt", true}}},
};

// The lines of a stored file, without their CR LF.
Lines lines_of(const std::string& bytes) {
    Lines out;
    std::size_t begin = 0;
    for (std::size_t end; (end = bytes.find("\r\n", begin)) != std::string::npos; begin = end + 2)
        out.push_back(bytes.substr(begin, end - begin));
    EXPECT_EQ(begin, bytes.size()) << "every line ends in CR LF";
    return out;
}

class EveryNameStored : public testing::Frm2Fixture,
                        public ::testing::WithParamInterface<StoredCase> {
  protected:
    EveryNameStored() {
        g.zeichen_davor = "x ";
        g.zeichen_dahinter = "_h";
        g.klang_an = 0;
        view.fail_on_unexpected = false;
        const StoredCase& c = GetParam();
        for (const StoredName& n : c.files)
            dir.touch_host(std::string(c.folder) + "/" + n.name, n.name);
        before = tree_snapshot(dir.path());
        // The run's folder, as the browser gives it.
        g.ordnerpfad = std::string(dir.path().string() + "/" + c.folder + "/");
        f.filebox.path = g.ordnerpfad;
    }

    // The stored line of a path below the test folder (whose own path is plain ASCII).
    std::string stored(const char* below, bool marked) const {
        return (marked ? "\x81" : "") + dir.path().string() + "/" + below;
    }
    // The same path as a text, as a reader gives it back.
    std::string text(const std::string& below) const {
        return dir.path().string() + "/" + GetParam().folder + "/" + below;
    }

    // The journal's records as pairs of stored lines, sorted.
    static std::vector<std::pair<std::string, std::string>> records_of(const std::string& bytes) {
        const Lines lines = lines_of(bytes);
        EXPECT_EQ(lines.size() % 2, 0u);
        std::vector<std::pair<std::string, std::string>> out;
        for (std::size_t i = 0; i + 1 < lines.size(); i += 2)
            out.emplace_back(lines[i], lines[i + 1]);
        std::sort(out.begin(), out.end());
        return out;
    }
    std::vector<std::pair<std::string, std::string>> expected_records() const {
        std::vector<std::pair<std::string, std::string>> out;
        for (const StoredName& n : GetParam().files)
            out.emplace_back(stored(n.stored_before, n.marked), stored(n.stored_after, n.marked));
        std::sort(out.begin(), out.end());
        return out;
    }

    testing::TreeSnapshot before;
};

TEST_P(EveryNameStored, TheJournalHoldsEachPathInItsStoredFormAndTheRestoreReadsItBack) {
    start(engine::aktion_code::vorsetzen);
    ASSERT_TRUE(f.listfehler.items.empty()) << f.listfehler.items.front();
    EXPECT_EQ(records_of(prog.read("undo.log")), expected_records());
    ui::mnuundo_Click(f);
    EXPECT_EQ(tree_snapshot(dir.path()), before);
    EXPECT_TRUE(f.listfehler.items.empty());
    EXPECT_FALSE(prog.exists("undo.log"));
}

// The logbook's entries: "date TAB time TAB old path TAB new path", each line in its stored form
// and read back as the text it was.
TEST_P(EveryNameStored, TheLogbookHoldsEachEntryInItsStoredForm) {
    start(engine::aktion_code::vorsetzen);
    ASSERT_TRUE(f.listfehler.items.empty()) << f.listfehler.items.front();
    const Lines lines = lines_of(prog.read("davor.log"));
    ASSERT_GE(lines.size(), 2u) << "its two header lines";
    Lines entries(lines.begin() + 2, lines.end());
    Lines read_back;
    for (const std::string& line : entries)
        read_back.push_back(host::utf8::decode_stored_line(line));
    const std::string when = f.logbooks.date_text() + "\t" + f.logbooks.time_text() + "\t";
    Lines expected;
    for (const StoredName& n : GetParam().files) {
        expected.push_back(when + text(n.name) + "\t" + text(std::string("x ") + n.name));
        const auto it = std::find(read_back.begin(), read_back.end(), expected.back());
        if (it == read_back.end()) continue;
        EXPECT_EQ(host::utf8::is_marked_line(entries[it - read_back.begin()]), n.marked) << n.name;
    }
    std::sort(read_back.begin(), read_back.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(read_back, expected);
}

// The journal moves into the history byte for byte when the next run starts; the history window
// reads it (its folder, its records, whether its files still carry its names), and takes back
// both runs down to the first.
TEST_P(EveryNameStored, TheHistoryMovesTheJournalAsItIsAndTakesItBack) {
    start(engine::aktion_code::vorsetzen);
    ASSERT_TRUE(f.listfehler.items.empty()) << f.listfehler.items.front();
    const std::string first_journal = prog.read("undo.log");
    const std::string first_folder = g.ordnerpfad;
    start(engine::aktion_code::anhängen);
    ASSERT_TRUE(f.listfehler.items.empty()) << f.listfehler.items.front();

    std::vector<std::string> moved;
    for (const auto& e : fs::directory_iterator(prog.path() / "verlauf"))
        if (e.path().filename().string().ends_with(".log")) {
            std::ifstream in(e.path(), std::ios::binary);
            moved.emplace_back(std::istreambuf_iterator<char>(in),
                               std::istreambuf_iterator<char>());
        }
    EXPECT_EQ(moved, std::vector<std::string>{first_journal});

    ui::HistoryWindow w;
    ui::history_window_Load(f, w);
    ASSERT_EQ(w.rows.size(), 2u);
    const std::size_t files = GetParam().files.size();
    for (const ui::HistoryRow& r : w.rows) {
        EXPECT_EQ(r.folder, first_folder);
        EXPECT_EQ(r.records, files);
        EXPECT_TRUE(r.journal_readable);
    }
    EXPECT_EQ(w.rows[0].names, "ja") << "the newest run's files carry its names";
    ui::run_list_Click(w, 1);
    view.expect_message(ui::take_back_question(w, 1), engine::MsgResult::yes);
    ui::take_back_button_Click(f, w);
    EXPECT_EQ(tree_snapshot(dir.path()), before);
    EXPECT_TRUE(f.listfehler.items.empty());
}

INSTANTIATE_TEST_SUITE_P(Names, EveryNameStored, ::testing::ValuesIn(kCases), testing::row_name);

}  // namespace
}  // namespace ravelin::journal

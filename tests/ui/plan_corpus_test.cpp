// The plan is the run, over many awkward names: for every action, in the folder mode and in the
// tree mode (with the numbering and shortening passes), a corpus of more than 10,000 names
// (umlauts, ß, blanks, case twins, dots, leading dots, names beyond Windows-1252, control
// characters, numbers, 255-byte names, nested folders; as root also files and a folder that are
// immutable or append-only) gives the plan every outcome of the real run made right after it, in
// its order, the same report, the same journal bytes and the same tree afterwards.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/folder_run.hpp"
#include "engine/plan.hpp"
#include "engine/tree_run.hpp"
#include "testing/frm2_fixture.hpp"
#include "testing/locked_files.hpp"
#include "testing/named_rows.hpp"
#include "testing/outcomes.hpp"
#include "testing/unpack.hpp"
#include "ui/browser.hpp"
#include "ui/preview.hpp"
#include "ui/window_ports.hpp"

using ravelin::testing::unpack;

namespace ravelin::engine {
namespace {

using testing::PrintTo;  // table rows print as their name
using namespace std::string_view_literals;
using Names = std::vector<std::string>;

constexpr int kFolderFiles = 10400;
constexpr int kTreeFiles = 10200;

using Collect = testing::CollectOutcomes;
using testing::make_file;
constexpr auto same = testing::same_outcome;

// A stem, a number and an ending.
std::string plain(int i) {
    static const std::vector<std::string> kStems = {
        "Äpfel und Birnen", "straße",       "Maß",    "foto",    "FOTO",   "Bild", "a b c",
        " vorn leer",       "hinten leer ", "x.tar",  "Über Öl", "zahl",   "eeee", "ÄÖÜäöüß",
        "Mixed CaSe",       "punkt.",       "..zwei", "-strich", "_unter", "000"};
    static const std::vector<std::string> kEndings = {".txt", ".TXT",    ".jpg",  ".JPG", "",
                                                      ".",    ".tar.gz", ". doc", ".Ä",   ".log"};
    const std::size_t k = static_cast<std::size_t>(i);
    return kStems[k % kStems.size()] + " " + std::to_string(i / 5) +
           kEndings[(k / 3) % kEndings.size()];
}

// The i-th awkward name of the corpus, as the host spells it (UTF-8).
std::string awkward(int i) {
    const std::string number = std::to_string(i);
    switch (i % 53) {
        case 7:  // a leading dot
            return "." + plain(i);
        case 11:  // beyond Windows-1252: a marked journal line
            return "日本 " + number + ".txt";
        case 13:  // 255 bytes, the longest name a Linux file system holds
            return std::string(250 - number.size(), 'l') + number + ".txt";
        case 17: {  // 255 bytes with two-byte letters
            const std::size_t pad = (251 - number.size()) % 2;
            std::string name = std::string(pad, 'l') + number;
            while (name.size() + 4 < 255) name += "ä";
            return name + ".txt";
        }
        case 19:  // a control character: never renamed either
            return "tab\t" + number;
        case 23:  // numbers only
            return number;
        default:
            break;
    }
    // Case twins: one name in five is the one before it in capitals.
    if (i % 5 == 1) return std::string(host::utf8::to_upper(std::string(plain(i - 1))));
    return plain(i);
}

// A rule of "Suchen und Ersetzen".
struct RuleSpec {
    const char* suchen;
    const char* durch;  // UTF-8
    bool regex = false;
    bool gross_klein = false;
    bool mit_endung = false;
    int64_t start = 1;
    int64_t step = 1;
};

struct CorpusCase {
    const char* label;
    std::string_view aktion;
    bool tree;
    const RuleSpec* rule = nullptr;  // for "ersetzen"
};

class PlanEqualsRunOverCorpus : public testing::Frm2Fixture,
                                public ::testing::WithParamInterface<CorpusCase> {
  protected:
    void make_folder_corpus() {
        for (int i = 0; i < kFolderFiles; ++i) make_file(dir.path() / awkward(i));
        lock_some();
    }
    // As root, where the file system allows it, a few files of the start folder immutable or
    // append-only, and in the tree one of its folders immutable: the run cannot rename them.
    // (Only names the run keeps, so that their attributes can be taken off again by them.)
    void lock_some(const std::string& folder = {}) {
        for (int i = 2; i < 200; i += 61)
            lock(dir.path() / awkward(i),
                 i % 2 == 0 ? testing::Lock::immutable : testing::Lock::append_only);
        if (!folder.empty()) lock(dir.path() / folder, testing::Lock::immutable);
    }
    void lock(const std::filesystem::path& p, testing::Lock how) {
        if (std::filesystem::exists(p)) locks_.push_back(std::make_unique<testing::Locked>(p, how));
    }
    std::vector<std::unique_ptr<testing::Locked>> locks_;
    // Folders nested up to seven deep, twins in capitals, umlauts, a hidden one, one beyond
    // Windows-1252; the chain of the numbering and shortening passes holds many files.
    void make_tree_corpus() {
        const std::vector<std::string> kFolders = {
            "Tief",
            "Tief/Tiefer",
            "Tief/Tiefer/Ganz Tief",
            "Tief/Tiefer/Ganz Tief/Grund",
            "Tief/Tiefer/Ganz Tief/Grund/Keller",
            "Tief/Tiefer/Ganz Tief/Grund/Keller/Gewölbe",
            "Tief/Tiefer/Ganz Tief/Grund/Keller/Gewölbe/Boden",
            "Ordner",
            "ORDNER",
            "Ordner/unter",
            "Ordner/unter/UNTER",
            "Fotos 2001",
            "Fotos 2001/Maß",
            "straße",
            ".versteckt",
            "日本",
            "a.b.c",
            "Tief/tiefer",
        };
        for (const std::string& f : kFolders) std::filesystem::create_directories(dir.path() / f);
        for (int i = 0; i < kTreeFiles; ++i) {
            // The start folder too holds files; the chain folders hold most.
            const std::size_t k = static_cast<std::size_t>(i) % (kFolders.size() + 4);
            const std::string folder = k < kFolders.size() ? kFolders[k] : std::string();
            make_file(dir.path() / folder / awkward(i));
        }
        lock_some("a.b.c");
    }

    // Every entry below a folder as the file system shows it: relative paths, folders with a
    // trailing separator, sorted.
    static Names tree_of(host::FileSystem& fs, const std::string& root) {
        Names out;
        std::vector<std::string> todo{""};
        while (!todo.empty()) {
            const std::string rel = todo.back();
            todo.pop_back();
            std::vector<host::DirEntry> entries;
            EXPECT_EQ(unpack(fs.list(root + rel), entries), host::err::ok) << rel;
            for (const host::DirEntry& e : entries) {
                out.push_back(std::string(rel) + e.host_name + (e.is_folder ? "/" : ""));
                // A folder never renamed (a control character in its name) is not entered.
                if (e.is_folder && !e.is_link && e.renamable) todo.push_back(rel + e.name + "/");
            }
        }
        std::sort(out.begin(), out.end());
        return out;
    }
};

TEST_P(PlanEqualsRunOverCorpus, EveryOutcomeJournalAndTreeAreTheRuns) {
    const CorpusCase& c = GetParam();
    g.aktion = std::string(c.aktion);
    g.zeichen_davor = "x ";
    g.zeichen_dahinter = "_neu";
    g.zeichen_loesch = "e";
    f.mnukapphinten.checked = true;
    if (c.rule != nullptr)
        g.ersetzen_regel = {std::string(c.rule->suchen),
                            std::string(c.rule->durch),
                            c.rule->regex,
                            c.rule->gross_klein,
                            c.rule->mit_endung,
                            c.rule->start,
                            c.rule->step};
    if (c.tree) {
        make_tree_corpus();
        g.auswahl = std::string(auswahl_code::unterverzeichnis);
        ASSERT_EQ(ui::set_dir1_path(f, dir.program_path()), host::err::ok);
    } else {
        make_folder_corpus();
        show_folder();
        ASSERT_GE(f.filebox.entries.size(), static_cast<std::size_t>(kFolderFiles) - 300);
    }
    prog.touch("undo.log", "/alt\r\n/neu\r\n");
    const Names before = tree_of(real, dir.program_path());

    std::string planned_journal;
    host::Error planned_journal_read = host::err::ok;
    Names planned_tree;
    const Plan plan = ui::plan_of_start(f, [&](host::FileSystem& dry) {
        planned_journal_read =
            unpack(dry.read_text(prog.program_path("undo.log")), planned_journal);
        planned_tree = tree_of(dry, dir.program_path());
    });
    ASSERT_TRUE(plan.complete);
    EXPECT_EQ(tree_of(real, dir.program_path()), before);
    EXPECT_EQ(prog.read("undo.log"), "/alt\r\n/neu\r\n");

    // The real run, as Start makes it, with its outcomes collected.
    Collect real_run;
    ui::WindowPorts ports(f);
    RunContext ctx = ui::start_context(f, ports);
    ctx.outcomes = &real_run;
    g.keine_warnung = 0;
    (void)f.journal.undo_lösch();
    const RunReport report = c.tree ? tree_run(ctx) : folder_run(ctx);

    EXPECT_EQ(plan.report.not_processed, report.not_processed);
    EXPECT_EQ(plan.report.show_count, report.show_count);
    EXPECT_EQ(plan.report.changed, report.changed);
    EXPECT_EQ(plan.report.show_total, report.show_total);
    EXPECT_EQ(plan.report.total, report.total);
    EXPECT_EQ(plan.report.end_folder, report.end_folder);
    ASSERT_EQ(plan.entries.size(), real_run.all.size());
    int32_t renamed = 0;
    int differences = 0;
    for (std::size_t i = 0; i < real_run.all.size() && differences < 10; ++i) {
        const FileOutcome& o = real_run.all[i];
        renamed += o.fate == FileFate::renamed ? 1 : 0;
        if (same(plan.entries[i], o)) continue;
        ++differences;
        ADD_FAILURE() << i << ": " << o.path << " -> " << o.new_name;
    }
    EXPECT_EQ(plan.renamed, renamed);
    // Most of the corpus is met; the numbering pass ends at its first failure, in the start
    // folder.
    EXPECT_GE(real_run.all.size(), static_cast<std::size_t>(c.tree ? 200 : kFolderFiles - 300));

    // The journal the plan wrote in memory is the one the run wrote, byte for byte; the tree
    // the plan left in memory is the one the run left on the disk.
    std::string journal;
    EXPECT_EQ(unpack(real.read_text(prog.program_path("undo.log")), journal), planned_journal_read);
    EXPECT_EQ(planned_journal.size(), journal.size());
    EXPECT_TRUE(planned_journal == journal);
    const Names after = tree_of(real, dir.program_path());
    EXPECT_EQ(planned_tree.size(), after.size());
    EXPECT_TRUE(planned_tree == after);
}

// Rules of "Suchen und Ersetzen": a plain text (case ignored, umlauts too), a regular
// expression with groups over the whole name, a counter with a start and a step, the
// modification date, and a song tag that no file of the corpus has (every file refused).
constexpr RuleSpec kPlain = {"ä", "ae_"};
constexpr RuleSpec kGroups = {"^(\\w+) (\\d+)(.*)$", "$2 $1$3", true, true, true};
constexpr RuleSpec kCounter = {"", "{nr:4} {name}", false, false, false, 5, 3};
constexpr RuleSpec kDate = {"leer", "{datum:%Y}-{ordner}", false, false, false};
constexpr RuleSpec kTags = {"", "{interpret} - {name}"};

constexpr CorpusCase kCases[] = {
    {"folder_upper", aktion_code::grossbuchstaben, false},
    {"folder_lower", aktion_code::kleinbuchstaben, false},
    {"folder_blanks", aktion_code::leerzeichen, false},
    {"folder_before", aktion_code::vorsetzen, false},
    {"folder_after", aktion_code::anhängen, false},
    {"folder_both", aktion_code::vorhinter, false},
    {"folder_delete_all", aktion_code::löschalles, false},
    {"folder_delete_first", aktion_code::löscheinsvorne, false},
    {"folder_delete_last", aktion_code::löscheinshinten, false},
    {"folder_delete_ends", aktion_code::löschvornhinten, false},
    {"folder_proper", aktion_code::properfunktion, false},
    {"folder_number", aktion_code::zahlen_vorne, false},
    {"folder_shorten", aktion_code::länge8, false},
    {"tree_upper", aktion_code::grossbuchstaben, true},
    {"tree_lower", aktion_code::kleinbuchstaben, true},
    {"tree_blanks", aktion_code::leerzeichen, true},
    {"tree_before", aktion_code::vorsetzen, true},
    {"tree_after", aktion_code::anhängen, true},
    {"tree_both", aktion_code::vorhinter, true},
    {"tree_delete_all", aktion_code::löschalles, true},
    {"tree_delete_first", aktion_code::löscheinsvorne, true},
    {"tree_delete_last", aktion_code::löscheinshinten, true},
    {"tree_delete_ends", aktion_code::löschvornhinten, true},
    {"tree_proper", aktion_code::properfunktion, true},
    {"tree_number", aktion_code::zahlen_vorne, true},
    {"tree_shorten", aktion_code::länge8, true},
    {"folder_replace_plain", aktion_code::ersetzen, false, &kPlain},
    {"folder_replace_groups", aktion_code::ersetzen, false, &kGroups},
    {"folder_replace_counter", aktion_code::ersetzen, false, &kCounter},
    {"folder_replace_date", aktion_code::ersetzen, false, &kDate},
    {"folder_replace_tags", aktion_code::ersetzen, false, &kTags},
    {"tree_replace_plain", aktion_code::ersetzen, true, &kPlain},
    {"tree_replace_groups", aktion_code::ersetzen, true, &kGroups},
    {"tree_replace_counter", aktion_code::ersetzen, true, &kCounter},
    {"tree_replace_date", aktion_code::ersetzen, true, &kDate},
};

INSTANTIATE_TEST_SUITE_P(Actions, PlanEqualsRunOverCorpus, ::testing::ValuesIn(kCases),
                         testing::row_name);

}  // namespace
}  // namespace ravelin::engine

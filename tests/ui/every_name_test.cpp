// Every name a user has: names in many scripts (Latin with diacritics, Greek, Cyrillic, CJK,
// Hangul, emoji with modifiers, a flag, combining marks) and a name that is not UTF-8 go through
// every action, in the folder mode and in the tree mode (below a folder whose name is also
// beyond Windows-1252): every name the rule changes is renamed, the plan is the run, and the
// restore gives back every name byte for byte. The same over names Windows-1252 holds alone, as
// the control of the harness.

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/actions.hpp"
#include "engine/folder_run.hpp"
#include "engine/plan.hpp"
#include "engine/tree_run.hpp"
#include "testing/frm2_fixture.hpp"
#include "testing/named_rows.hpp"
#include "testing/outcomes.hpp"
#include "testing/tree_snapshot.hpp"
#include "testing/unpack.hpp"
#include "ui/browser.hpp"
#include "ui/preview.hpp"
#include "ui/undo.hpp"
#include "ui/window_ports.hpp"

using ravelin::testing::unpack;

namespace ravelin::engine {
namespace {

namespace fs = std::filesystem;
using testing::PrintTo;  // table rows print as their name
using testing::tree_snapshot;
using Names = std::vector<std::string>;

// Names Windows-1252 holds: ASCII, umlauts, ß, an accent.
const Names kWindows1252Names = {"Straße.txt", "ÄRGER.txt", "plain name.txt", "café au lait.jpg"};

// Names beyond it, as the host spells them.
const Names kOtherNames = {
    "Dvořák 1.mp3",
    "Łódź.jpg",
    "Σίσυφος.txt",
    "Москва.txt",
    "東京 2.txt",
    "東京東京東京東京東京.txt",
    "Ελληνικά τραγούδια.mp3",
    "smile 😀.txt",
    "👍🏽 ok.txt",
    "e\xcc\x81te\xcc\x81.txt",  // e and a combining acute accent, twice
    "한국어 노래.mp3",
    "🇩🇪 flag.png",
    "bad\xff name.txt",  // not UTF-8
};

using Collect = testing::CollectOutcomes;
using testing::make_file;
constexpr auto same = testing::same_outcome;

class EveryName : public testing::Frm2Fixture {
  protected:
    EveryName() {
        g.zeichen_davor = "x ";
        g.zeichen_dahinter = "_neu";
        g.zeichen_loesch = "t";
        g.anzahl_vorne = 1;
        g.anzahl_hinten = 1;
        g.startzahl = 1;
        f.mnukapphinten.checked = true;
        view.fail_on_unexpected = false;
    }

    // The names in the test folder (folder mode) or in a tree below "Baum" of it, and in the
    // folders nested there.
    void make_corpus(const Names& names, bool tree, const Names& nested) {
        fs::path folder = dir.path();
        if (tree) folder /= "Baum";
        fs::create_directories(folder);
        for (const std::string& n : names) make_file(folder / n);
        if (!tree) return;
        for (const std::string& sub : nested) {
            folder /= sub;
            fs::create_directories(folder);
            for (const std::string& n : names) make_file(folder / n);
        }
    }

    // Shows the corpus to the window as Start takes it.
    void choose(bool tree) {
        if (tree) {
            g.auswahl = std::string(auswahl_code::unterverzeichnis);
            ASSERT_EQ(ui::set_dir1_path(f, dir.program_path("Baum")), host::err::ok);
        } else {
            show_folder();
        }
    }

    // Every entry below a folder as a file system lists it: relative, folders with a trailing
    // separator, sorted.
    static Names tree_of(host::FileSystem& fs, const std::string& root) {
        Names out;
        std::vector<std::string> todo{""};
        while (!todo.empty()) {
            const std::string rel = todo.back();
            todo.pop_back();
            std::vector<host::DirEntry> entries;
            EXPECT_EQ(unpack(fs.list(root + rel), entries), host::err::ok) << rel;
            for (const host::DirEntry& e : entries) {
                out.push_back(rel + e.name + (e.is_folder ? "/" : ""));
                if (e.is_folder && !e.is_link && e.renamable) todo.push_back(rel + e.name + "/");
            }
        }
        std::sort(out.begin(), out.end());
        return out;
    }

    // The plan of Start, then the run it plans: the plan gives every outcome of the run in its
    // order, the same journal bytes and the same tree. The run's outcomes.
    std::vector<FileOutcome> plan_then_run(bool tree) {
        std::string planned_journal;
        Names planned_tree;
        const Plan plan = ui::plan_of_start(f, [&](host::FileSystem& dry) {
            (void)unpack(dry.read_text(prog.program_path("undo.log")), planned_journal);
            planned_tree = tree_of(dry, dir.program_path());
        });
        EXPECT_TRUE(plan.complete);

        Collect run;
        ui::WindowPorts ports(f);
        RunContext ctx = ui::start_context(f, ports);
        ctx.outcomes = &run;
        (void)f.journal.undo_lösch();
        const RunReport report = tree ? tree_run(ctx) : folder_run(ctx);
        EXPECT_EQ(plan.report.not_processed, report.not_processed);
        EXPECT_EQ(plan.report.changed, report.changed);
        EXPECT_EQ(plan.entries.size(), run.all.size());
        for (std::size_t i = 0; i < std::min(plan.entries.size(), run.all.size()); ++i)
            EXPECT_TRUE(same(plan.entries[i], run.all[i]))
                << i << ": " << run.all[i].path << " -> " << run.all[i].new_name << ", planned "
                << plan.entries[i].new_name;
        std::string journal;
        (void)unpack(real.read_text(prog.program_path("undo.log")), journal);
        EXPECT_TRUE(planned_journal == journal) << "the planned journal is the run's";
        EXPECT_EQ(planned_tree, tree_of(real, dir.program_path()));
        return run.all;
    }
};

// --- every action over the corpus ---------------------------------------------------------------

struct CorpusCase {
    const char* label;
    std::string_view aktion;
    bool tree;
    bool beyond_windows_1252;  // false: the names Windows-1252 holds alone
};

class EveryNameEveryAction : public EveryName, public ::testing::WithParamInterface<CorpusCase> {};

TEST_P(EveryNameEveryAction, EveryChangeIsMadeThePlanIsTheRunAndTheRestoreIsExact) {
    const CorpusCase& c = GetParam();
    Names names = kWindows1252Names;
    Names nested = {"Fotos Über"};
    if (c.beyond_windows_1252) {
        names.insert(names.end(), kOtherNames.begin(), kOtherNames.end());
        nested.push_back("Папка 東京 Ř");
    }
    make_corpus(names, c.tree, nested);
    const testing::TreeSnapshot before = tree_snapshot(dir.path());
    g.aktion = std::string(c.aktion);
    choose(c.tree);
    if (HasFatalFailure()) return;

    const std::vector<FileOutcome> outcomes = plan_then_run(c.tree);
    // Every name of the corpus is met, none refused: each is renamed or left as the rule
    // leaves it (the chain passes of the tree do not work on the folders outside their chain).
    std::size_t met = 0;
    std::size_t renamed = 0;
    for (const FileOutcome& o : outcomes) {
        met += o.is_folder ? 0 : 1;
        renamed += o.fate == FileFate::renamed ? 1 : 0;
        if (o.reason == NotDoneReason::outside_chain) continue;
        EXPECT_NE(o.fate, FileFate::not_done)
            << o.path << " -> " << o.new_name << " reason " << static_cast<int>(o.reason);
    }
    const std::size_t folders = c.tree ? 1 + nested.size() : 1;
    EXPECT_EQ(met, names.size() * folders);
    // The tree mode does not offer the delete actions: its walk renames nothing with them.
    if (!(c.tree && is_delete_action(c.aktion))) {
        EXPECT_GT(renamed, 0u);
        EXPECT_NE(tree_snapshot(dir.path()), before);
    }

    ui::mnuundo_Click(f);
    EXPECT_EQ(tree_snapshot(dir.path()), before) << "every name back, byte for byte";
    EXPECT_TRUE(f.listfehler.items.empty());
    EXPECT_FALSE(prog.exists("undo.log"));
}

namespace a = aktion_code;

// The thirteen actions, each in both modes, over both corpora.
std::vector<CorpusCase> every_case() {
    struct Action {
        const char* name;
        std::string_view aktion;
    };
    static const Action kActions[] = {
        {"upper", a::grossbuchstaben},
        {"lower", a::kleinbuchstaben},
        {"blanks", a::leerzeichen},
        {"before", a::vorsetzen},
        {"after", a::anhängen},
        {"both", a::vorhinter},
        {"delete_all", a::löschalles},
        {"delete_first", a::löscheinsvorne},
        {"delete_last", a::löscheinshinten},
        {"delete_ends", a::löschvornhinten},
        {"proper", a::properfunktion},
        {"number", a::zahlen_vorne},
        {"shorten", a::länge8},
    };
    static std::vector<std::string> labels;
    std::vector<CorpusCase> out;
    labels.reserve(std::size(kActions) * 4);
    for (const bool beyond : {false, true})
        for (const bool tree : {false, true})
            for (const Action& act : kActions) {
                labels.push_back(std::string(beyond ? "every_script_" : "windows_1252_") +
                                 (tree ? "tree_" : "folder_") + act.name);
                out.push_back({labels.back().c_str(), act.aktion, tree, beyond});
            }
    return out;
}

INSTANTIATE_TEST_SUITE_P(Actions, EveryNameEveryAction, ::testing::ValuesIn(every_case()),
                         testing::row_name);

// --- the new names ------------------------------------------------------------------------------

struct PinnedCase {
    const char* label;
    std::string_view aktion;
    const char* before;
    const char* after;
};

class NewNames : public EveryName, public ::testing::WithParamInterface<PinnedCase> {};

// One file in the folder: the action gives it exactly this name, the restore its own.
TEST_P(NewNames, TheRuleGivesTheNameAUserExpects) {
    const PinnedCase& c = GetParam();
    make_file(dir.path() / c.before);
    const testing::TreeSnapshot before = tree_snapshot(dir.path());
    g.aktion = std::string(c.aktion);
    choose(false);
    (void)plan_then_run(false);
    EXPECT_EQ(tree_snapshot(dir.path()), (testing::TreeSnapshot{{c.after, "file: "}}));
    ui::mnuundo_Click(f);
    EXPECT_EQ(tree_snapshot(dir.path()), before);
}

const PinnedCase kPinned[] = {
    // Windows-1252 names, exactly as always.
    {"upper_keeps_sharp_s", a::grossbuchstaben, "straße.txt", "STRAßE.TXT"},
    {"proper_after_sharp_s", a::properfunktion, "straße.txt", "StraßE.txt"},
    {"shorten_umlauts", a::länge8, "Ärgerliche Sache.txt", "Ärgerlic.txt"},
    // Beyond: by Unicode.
    {"upper_czech", a::grossbuchstaben, "dvořák.txt", "DVOŘÁK.TXT"},
    {"lower_greek_final_sigma", a::kleinbuchstaben, "ΣΊΣΥΦΟΣ.txt", "σίσυφος.txt"},
    {"proper_cyrillic", a::properfunktion, "москва центр.txt", "Москва Центр.txt"},
    {"lower_polish", a::kleinbuchstaben, "ŁÓDŹ.JPG", "łódź.jpg"},
    {"shorten_cjk_eight", a::länge8, "東京東京東京東京東京.txt", "東京東京東京東京.txt"},
    // Nine characters, each e with its accent one: eight stay, no accent cut off.
    {"shorten_combining_marks", a::länge8,
     "e\xcc\x81te\xcc\x81"
     "e\xcc\x81te\xcc\x81"
     "e\xcc\x81te\xcc\x81.txt",
     "e\xcc\x81te\xcc\x81"
     "e\xcc\x81te\xcc\x81"
     "e\xcc\x81t.txt"},
    {"shorten_emoji", a::länge8, "😀😀😀😀😀😀😀😀😀😀.txt", "😀😀😀😀😀😀😀😀.txt"},
    {"delete_first_emoji", a::löscheinsvorne, "😀abc.txt", "abc.txt"},
    {"delete_first_emoji_with_modifier", a::löscheinsvorne, "👍🏽abc.txt", "abc.txt"},
    {"delete_last_flag", a::löscheinshinten, "abc🇩🇪.txt", "abc.txt"},
    {"delete_last_combining", a::löscheinshinten, "cafe\xcc\x81.txt", "caf.txt"},
    {"delete_ends_hangul", a::löschvornhinten, "가나다라.txt", "나다.txt"},
    {"before_not_utf8", a::vorsetzen, "bad\xff.txt", "x bad\xff.txt"},
    {"blanks_cyrillic", a::leerzeichen, "Москва центр.txt", "Москвацентр.txt"},
};

INSTANTIATE_TEST_SUITE_P(Rules, NewNames, ::testing::ValuesIn(kPinned), testing::row_name);

// --- case twins ---------------------------------------------------------------------------------

struct TwinCase {
    const char* label;
    const char* holder;  // in the folder, not selected
    const char* mover;   // selected: its capitals are the holder's name in other capitals
};

class CaseTwins : public EveryName, public ::testing::WithParamInterface<TwinCase> {};

// The rename is refused as taken, in the plan as in the run, and both keep their names.
TEST_P(CaseTwins, ARenameToATwinOfAnotherNameIsRefusedAsTaken) {
    const TwinCase& c = GetParam();
    make_file(dir.path() / c.holder);
    make_file(dir.path() / c.mover);
    const testing::TreeSnapshot before = tree_snapshot(dir.path());
    g.aktion = std::string(a::grossbuchstaben);
    show_folder();
    for (std::size_t i = 0; i < f.filebox.entries.size(); ++i)
        f.filebox.entries.set_selected(i, f.filebox.entries[i].shown_name() == c.mover);
    const std::vector<FileOutcome> outcomes = plan_then_run(false);
    ASSERT_EQ(outcomes.size(), 1u);
    EXPECT_EQ(outcomes[0].fate, FileFate::not_done);
    EXPECT_EQ(outcomes[0].reason, NotDoneReason::name_taken);
    EXPECT_EQ(tree_snapshot(dir.path()), before) << "both keep their names";
}

const TwinCase kTwins[] = {
    {"umlaut", "Ä.txt", "ä.txt"},
    {"czech", "Ř.txt", "ř.txt"},
    {"greek_final_sigma", "ΟΔΟ\xce\xa3.txt", "οδο\xcf\x82.txt"},  // capital sigma, final sigma
    {"greek_sigma", "ΣΟΦΙΑ.txt", "σοφια.txt"},
    {"cyrillic", "Я.txt", "я.txt"},
};

INSTANTIATE_TEST_SUITE_P(Names, CaseTwins, ::testing::ValuesIn(kTwins), testing::row_name);

}  // namespace
}  // namespace ravelin::engine

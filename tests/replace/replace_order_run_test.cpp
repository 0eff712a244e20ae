// "Suchen und Ersetzen" where a new name is one another file of the same run gives up: a chain
// (xa -> a while xxa -> xa) is renamed from its free end, a cycle (ab <-> ba) goes through a
// temporary name, in the folder mode and in the tree mode alike. The preview shows what Start
// does, no file is left under a temporary name, and the undo gives every file its name back.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/plan.hpp"
#include "journal/program_files.hpp"
#include "testing/frm2_fixture.hpp"
#include "testing/named_rows.hpp"
#include "ui/browser.hpp"
#include "ui/preview.hpp"
#include "ui/start.hpp"
#include "ui/undo.hpp"

namespace ravelin::engine {
namespace {

using testing::PrintTo;  // table rows print as their name
using Names = std::vector<std::string>;
using Folder = std::map<std::string, std::string>;  // name -> content

struct OrderCase {
    const char* label;
    Names files;  // each holds its own name
    replace::ReplaceRule rule;
    Folder after;  // new name -> the name the file had
};

replace::ReplaceRule regex_rule(std::string suchen, std::string durch) {
    replace::ReplaceRule r;
    r.suchen = std::move(suchen);
    r.durch = std::move(durch);
    r.regex = true;
    return r;
}

replace::ReplaceRule counter_rule(int64_t start) {
    replace::ReplaceRule r;
    r.durch = "{nr}";
    r.zaehler_start = start;
    return r;
}

Folder shifted_by_one() {
    Folder out;
    for (int i = 1; i <= 9; ++i) out[std::to_string(i + 1) + ".txt"] = std::to_string(i) + ".txt";
    return out;
}

const OrderCase kOrderCases[] = {
    {"chain_from_its_free_end",
     {"a.txt", "xa.txt", "xxa.txt"},
     regex_rule("^", "x"),
     {{"xa.txt", "a.txt"}, {"xxa.txt", "xa.txt"}, {"xxxa.txt", "xxa.txt"}}},
    {"two_names_swap",
     {"ab.txt", "ba.txt", "cd.txt"},
     regex_rule("^(a|b)(a|b)$", "$2$1"),
     {{"ba.txt", "ab.txt"}, {"ab.txt", "ba.txt"}, {"cd.txt", "cd.txt"}}},
    {"a_turn_of_three_and_a_swap",
     {"abc.txt", "bca.txt", "cab.txt", "xy.txt", "yx.txt"},
     regex_rule("^(.)(.*)$", "$2$1"),
     {{"bca.txt", "abc.txt"},
      {"cab.txt", "bca.txt"},
      {"abc.txt", "cab.txt"},
      {"yx.txt", "xy.txt"},
      {"xy.txt", "yx.txt"}}},
};

class ReplaceOrder : public testing::Frm2Fixture,
                     public ::testing::WithParamInterface<std::tuple<OrderCase, bool>> {
  protected:
    // The folder the files lie in: the test folder, or a folder below it in the tree mode.
    std::string folder_of(bool tree) const { return tree ? "Ordner/" : ""; }
    Folder contents(bool tree) const {
        Folder out;
        for (const auto& e : std::filesystem::directory_iterator(dir.path() / folder_of(tree)))
            out[e.path().filename().string()] =
                dir.read(folder_of(tree) + e.path().filename().string());
        return out;
    }
    static std::vector<std::tuple<std::string, std::string, FileFate>> rows(const Plan& p) {
        std::vector<std::tuple<std::string, std::string, FileFate>> out;
        for (const FileOutcome& o : p.entries) out.emplace_back(o.path, o.new_name, o.fate);
        return out;
    }
    Plan plan_now(bool tree) {
        if (tree) {
            g.auswahl = std::string(auswahl_code::unterverzeichnis);
            EXPECT_EQ(ui::set_dir1_path(f, dir.program_path()), host::err::ok);
        } else {
            show_folder();
        }
        return ui::plan_of_start(f);
    }
    Plan start_now(bool tree) {
        Plan run;
        PlanSink sink(run);
        f.outcomes = &sink;
        if (tree)
            start_tree(aktion_code::ersetzen, "", f);
        else
            start(aktion_code::ersetzen);
        f.outcomes = nullptr;
        return run;
    }
};

class ReplaceOrderFailing : public testing::Frm2Fixture {
  protected:
    Folder contents() const {
        Folder out;
        for (const auto& e : std::filesystem::directory_iterator(dir.path()))
            out[e.path().filename().string()] = dir.read(e.path().filename().string());
        return out;
    }
};

TEST_P(ReplaceOrder, NamesOtherFilesGiveUpAreFreeAndTheUndoGivesThemBack) {
    const auto& [c, tree] = GetParam();
    for (const std::string& name : c.files) dir.touch(folder_of(tree) + name, name);
    const Folder& expected = c.after;
    const Folder before = contents(tree);
    g.aktion = std::string(aktion_code::ersetzen);
    g.ersetzen_regel = c.rule;

    const Plan plan = plan_now(tree);
    EXPECT_EQ(contents(tree), before) << "the preview renames nothing";
    const Plan run = start_now(tree);
    EXPECT_TRUE(f.listfehler.items.empty()) << f.listfehler.items.front();
    EXPECT_EQ(contents(tree), expected);
    EXPECT_EQ(rows(run), rows(plan)) << "the preview shows what Start does";
    EXPECT_EQ(run.renamed, plan.renamed);
    // The logbook names each file's step from its name to its new one, no temporary name.
    const std::string logbook = prog.read(std::string(program_files::logbuch::ersetzen));
    EXPECT_EQ(logbook.find(".ravelin-"), std::string::npos) << logbook;
    for (const auto& [to, from] : expected) {
        if (tree || to == from) continue;
        EXPECT_NE(logbook.find(from + "\t" + dir.program_path() + to + "\r\n"), std::string::npos)
            << logbook;
    }

    ui::mnuundo_Click(f);
    EXPECT_EQ(contents(tree), before) << "the undo gives every name back";
}

// Renumbering 1.txt ... 9.txt from 2: one long chain, in both modes (the fixture's case row
// is the chain's).
class ReplaceRenumbering : public ReplaceOrder {};

TEST_P(ReplaceRenumbering, RenumberingFromTwoShiftsEveryName) {
    const bool tree = std::get<1>(GetParam());
    for (int i = 1; i <= 9; ++i)
        dir.touch(folder_of(tree) + std::to_string(i) + ".txt", std::to_string(i) + ".txt");
    const Folder before = contents(tree);
    g.aktion = std::string(aktion_code::ersetzen);
    g.ersetzen_regel = counter_rule(2);
    const Plan plan = plan_now(tree);
    const Plan run = start_now(tree);
    EXPECT_TRUE(f.listfehler.items.empty()) << f.listfehler.items.front();
    // In the tree mode the counter follows the walk's order: the names are those of 2 to 10.
    if (!tree) {
        EXPECT_EQ(contents(tree), shifted_by_one());
    }
    Names names;
    for (const auto& [name, content] : contents(tree)) names.push_back(name);
    Names wanted;
    for (const auto& [name, content] : shifted_by_one()) wanted.push_back(name);
    EXPECT_EQ(names, wanted);
    EXPECT_EQ(rows(run), rows(plan));
    EXPECT_EQ(run.renamed, plan.renamed);
    if (!tree) {  // in the walk's order a file may draw its own name
        EXPECT_EQ(run.renamed, 9);
    }
    ui::mnuundo_Click(f);
    EXPECT_EQ(contents(tree), before);
}

// A cycle broken in the middle: the second step (ba -> ab) is refused by the host. The last
// step (the temporary name -> ba) meets ba still there and is refused too, and the file under
// the temporary name goes back to its own name, recorded: both files keep their names, no
// temporary name is left, both are listed, and the undo lists nothing.
TEST_F(ReplaceOrderFailing, ACycleBrokenInTheMiddleLeavesEveryFileUnderItsOwnName) {
    dir.touch("ab.txt", "ab.txt");
    dir.touch("ba.txt", "ba.txt");
    const Folder before = contents();
    g.ersetzen_regel = regex_rule("^(a|b)(a|b)$", "$2$1");
    show_folder();
    fs.fail(testing::FsOp::rename, 1, host::err::permission_denied, false, "ba.txt");
    start(aktion_code::ersetzen);
    EXPECT_EQ(contents(), before);
    EXPECT_EQ(f.listfehler.items.size(), 2u);
    fs.clear();
    ui::mnuundo_Click(f);
    EXPECT_EQ(contents(), before);
    EXPECT_TRUE(view.messages.empty());
}

// Another program makes a case twin of a cycle's target after the list was read: it is never
// overwritten, no content is lost, a file the cycle leaves under its temporary name is listed,
// and the undo gives every name back.
TEST_F(ReplaceOrderFailing, ATwinMadeMeanwhileIsNeverOverwritten) {
    dir.touch("ab.txt", "ab.txt");
    dir.touch("ba.txt", "ba.txt");
    g.ersetzen_regel = regex_rule("^(a|b)(a|b)$", "$2$1");
    g.aktion = std::string(aktion_code::ersetzen);
    show_folder();
    dir.touch("BA.TXT", "twin");
    ui::cmdstart_Click(f);
    const Folder after = contents();
    EXPECT_EQ(after.at("BA.TXT"), "twin");
    std::multiset<std::string> held;
    for (const auto& [name, content] : after) held.insert(content);
    EXPECT_EQ(held, (std::multiset<std::string>{"ab.txt", "ba.txt", "twin"}));
    EXPECT_FALSE(f.listfehler.items.empty());
    ui::mnuundo_Click(f);
    const Folder expected = {{"BA.TXT", "twin"}, {"ab.txt", "ab.txt"}, {"ba.txt", "ba.txt"}};
    EXPECT_EQ(contents(), expected);
}

std::string order_row_name(const ::testing::TestParamInfo<std::tuple<OrderCase, bool>>& info) {
    return std::string(std::get<0>(info.param).label) +
           (std::get<1>(info.param) ? "_tree" : "_folder");
}

INSTANTIATE_TEST_SUITE_P(Rules, ReplaceOrder,
                         ::testing::Combine(::testing::ValuesIn(kOrderCases), ::testing::Bool()),
                         order_row_name);
INSTANTIATE_TEST_SUITE_P(Rules, ReplaceRenumbering,
                         ::testing::Combine(::testing::Values(kOrderCases[0]), ::testing::Bool()),
                         order_row_name);

}  // namespace
}  // namespace ravelin::engine

/*
 * Checks the order worked out for a batch of renames by playing its steps on a map of names,
 * without touching a disk. The tests hand order_renames the planned pairs and the other names in
 * the folder, then look at the steps, the refusals or both. carry_out plays the steps and fails on
 * a missing source or a taken target; names_of and expected_after give sorted lists for comparing
 * the end state. The model's keys are lower case, so two names that differ only in case count as
 * one.
 */
#include "engine/replace/rename_order.hpp"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "host/temporary_name.hpp"
#include "host/text/text.hpp"

namespace ravelin::engine::replace {
namespace {

// Carries the steps out on a model folder as the host would: a rename into a name the folder
// holds (without regard to case) fails the test. Returns the folder's names afterwards.
std::map<std::string, std::string> carry_out(const RenameOrder& order,
                                             const std::vector<PlannedRename>& planned,
                                             const std::vector<std::string>& others) {
    std::map<std::string, std::string> folder;  // key -> name
    for (const std::string& n : others) folder[host::utf8::to_lower(n)] = n;
    for (const PlannedRename& p : planned) folder[host::utf8::to_lower(p.old_name)] = p.old_name;
    for (const RenameStep& s : order.steps) {
        const auto from = folder.find(host::utf8::to_lower(s.from));
        EXPECT_NE(from, folder.end()) << s.from << " is not there";
        // EXPECT_NE records the failure but does not stop, and erasing end() is undefined, so the
        // step is skipped.
        if (from == folder.end()) continue;
        // The old name goes before the new one is checked. A rename from brief.txt to Brief.txt
        // has one key for both, and would otherwise find itself in the way.
        folder.erase(from);
        EXPECT_FALSE(folder.contains(host::utf8::to_lower(s.to))) << s.to << " is taken";
        folder[host::utf8::to_lower(s.to)] = s.to;
    }
    return folder;
}

std::vector<std::string> names_of(const std::map<std::string, std::string>& folder) {
    std::vector<std::string> out;
    for (const auto& [k, n] : folder) out.push_back(n);
    // The map is ordered by lower-case key, but the lists are compared by the names themselves:
    // keys give a, B where sorted names give B, a.
    std::sort(out.begin(), out.end());
    return out;
}

// Takes the refusals from the order under test, so a match shows that steps and refusals agree,
// not that the right pairs were refused. refused must hold one entry for each planned pair, at the
// same index.
std::vector<std::string> expected_after(const std::vector<PlannedRename>& planned,
                                        const std::vector<std::string>& others,
                                        const RenameOrder& order) {
    std::vector<std::string> out = others;
    for (std::size_t i = 0; i < planned.size(); ++i)
        out.push_back(order.refused[i] == OrderRefusal::none ? planned[i].new_name
                                                             : planned[i].old_name);
    std::sort(out.begin(), out.end());
    return out;
}

TEST(RenameOrder, RenumberingOneToNineFromTwoRenamesTheLastFirst) {
    std::vector<PlannedRename> planned;
    for (int i = 1; i <= 9; ++i)
        planned.push_back({std::to_string(i) + ".txt", std::to_string(i + 1) + ".txt"});
    const RenameOrder order = order_renames(planned, {"liesmich.md"});
    ASSERT_EQ(order.steps.size(), 9U);
    for (std::size_t k = 0; k < 9; ++k) {
        // Only 10.txt is free at the start, so pair 8 (9.txt to 10.txt) comes first. That frees
        // 9.txt for pair 7, and so on down to pair 0 at k = 8.
        EXPECT_EQ(order.steps[k].pair, 8 - k);
        EXPECT_EQ(order.steps[k].kind, StepKind::direct);
    }
    for (const OrderRefusal r : order.refused) EXPECT_EQ(r, OrderRefusal::none);
    EXPECT_EQ(names_of(carry_out(order, planned, {"liesmich.md"})),
              expected_after(planned, {"liesmich.md"}, order));
}

TEST(RenameOrder, ATwoCycleGoesThroughATemporaryName) {
    const std::vector<PlannedRename> planned = {{"a.txt", "b.txt"}, {"b.txt", "a.txt"}};
    const RenameOrder order = order_renames(planned, {});
    ASSERT_EQ(order.steps.size(), 3U);
    EXPECT_EQ(order.steps[0].kind, StepKind::to_temporary);
    EXPECT_EQ(order.steps[0].from, "a.txt");
    EXPECT_EQ(order.steps[1].kind, StepKind::direct);
    EXPECT_EQ(order.steps[1].from, "b.txt");
    EXPECT_EQ(order.steps[1].to, "a.txt");
    EXPECT_EQ(order.steps[2].kind, StepKind::from_temporary);
    // The parked file must be picked up under the very name it was parked under, and only after
    // b.txt has moved away.
    EXPECT_EQ(order.steps[2].from, order.steps[0].to);
    EXPECT_EQ(order.steps[2].to, "b.txt");
    EXPECT_TRUE(order.steps[0].to.starts_with(".ravelin-"));
    // A swap leaves the same set of names as before, so this shows only that no step collided and
    // no temporary name stayed; the swap itself is proved by the step checks above.
    EXPECT_EQ(names_of(carry_out(order, planned, {})),
              (std::vector<std::string>{"a.txt", "b.txt"}));
}

TEST(RenameOrder, AThreeCycleAndAChainBesideIt) {
    const std::vector<PlannedRename> planned = {
        {"a", "b"}, {"b", "c"}, {"c", "a"},  // the cycle
        {"x", "y"}, {"w", "x"},              // a chain: y is free
    };
    const RenameOrder order = order_renames(planned, {"z"});
    EXPECT_EQ(order.steps.size(), 6U);  // 2 for the chain, 3 + 1 for the cycle
    EXPECT_EQ(names_of(carry_out(order, planned, {"z"})), expected_after(planned, {"z"}, order));
    std::size_t temporary = 0;
    // The comparison adds 1 or 0. One parked file is enough for the whole cycle, since the name it
    // gives up lets the others move directly.
    for (const RenameStep& s : order.steps) temporary += s.kind == StepKind::to_temporary;
    EXPECT_EQ(temporary, 1U);
}

TEST(RenameOrder, ANameTakenByAFileOutsideTheRunStaysTakenAlongTheChain) {
    // 2.txt is held by a file that takes no part: 1 cannot move, so 0 cannot take 1's name.
    const std::vector<PlannedRename> planned = {
        {"0.txt", "1.txt"}, {"1.txt", "2.txt"}, {"5.txt", "6.txt"}};
    // The outside file is spelt 2.TXT and the plan wants 2.txt, so the refusal also depends on
    // ignoring case. The pair from 5.txt has no link to that chain and still goes ahead.
    const RenameOrder order = order_renames(planned, {"2.TXT"});
    EXPECT_EQ(order.refused, (std::vector<OrderRefusal>{OrderRefusal::taken, OrderRefusal::taken,
                                                        OrderRefusal::none}));
    ASSERT_EQ(order.steps.size(), 1U);
    EXPECT_EQ(order.steps[0].to, "6.txt");
}

TEST(RenameOrder, TwoFilesWantingOneNameTheFirstGetsIt) {
    // neu and NEU are one name without regard to case, so the second pair loses. The third pair
    // asks for the name it has, which is neither a clash nor a refusal.
    const std::vector<PlannedRename> planned = {{"a", "neu"}, {"b", "NEU"}, {"c", "c"}};
    const RenameOrder order = order_renames(planned, {});
    EXPECT_EQ(order.refused, (std::vector<OrderRefusal>{OrderRefusal::none, OrderRefusal::taken,
                                                        OrderRefusal::none}));
    ASSERT_EQ(order.steps.size(), 1U);  // c keeps its name: no step
    EXPECT_EQ(order.steps[0].pair, 0U);
}

TEST(RenameOrder, AFileThatKeepsItsNameKeepsItTaken) {
    const std::vector<PlannedRename> planned = {{"a", "b"}, {"b", "b"}};
    // b is an old name in the plan, but its file does not move, so the name never becomes free for
    // a.
    EXPECT_EQ(order_renames(planned, {}).refused[0], OrderRefusal::taken);
}

// The new name matches the file's own old one without regard to case. That must not count as
// taken, nor as a cycle that needs a temporary name.
TEST(RenameOrder, AChangeOfCaseOnlyIsOneDirectStep) {
    const std::vector<PlannedRename> planned = {{"brief.txt", "Brief.txt"}};
    const RenameOrder order = order_renames(planned, {});
    ASSERT_EQ(order.steps.size(), 1U);
    EXPECT_EQ(order.steps[0].kind, StepKind::direct);
}

TEST(RenameOrder, TheTemporaryNameIsNoNameOfTheFolder) {
    const std::vector<PlannedRename> planned = {{"a", "b"}, {"b", "a"}};
    // Puts a name from the temporary name maker into the folder as an outside file, so that the
    // order has to settle on a different one for parking.
    const std::string first = host::temporary_name("b", 0);
    const RenameOrder order = order_renames(planned, {first});
    ASSERT_EQ(order.steps.size(), 3U);
    EXPECT_NE(order.steps[0].to, first);
    // The expected list is in sorted order already: the temporary name begins with a dot, which
    // comes before the letters.
    EXPECT_EQ(names_of(carry_out(order, planned, {first})),
              (std::vector<std::string>{first, "a", "b"}));
}

}  // namespace
}  // namespace ravelin::engine::replace

/*
 * Checks which keys and characters the two kinds of input box take, and the limits on their length
 * and number. Each table row sends one code through both accepts_key and accepts_character, so it
 * also shows where the two answers differ.
 */
#include "engine/action_limits.hpp"

#include <gtest/gtest.h>

namespace ravelin::engine {
namespace {

struct KeyCase {
    // Becomes the test's name suffix, so it must be unique in the table and hold only letters,
    // digits and underscores.
    const char* name;
    InputBox box;
    int key;
    bool key_taken;
    bool character_taken;
};

class ActionLimitsKeys : public testing::TestWithParam<KeyCase> {};

TEST_P(ActionLimitsKeys, TakeWhatTheDialogsBoxesTake) {
    const KeyCase& c = GetParam();
    EXPECT_EQ(accepts_key(c.box, c.key), c.key_taken);
    // Where char is signed, 0xE4 arrives here as -28 and must still be taken.
    EXPECT_EQ(accepts_character(c.box, static_cast<char>(c.key)), c.character_taken);
}

// Backspace, tab and delete count as keys in the text box but not as characters.
INSTANTIATE_TEST_SUITE_P(
    Cases, ActionLimitsKeys,
    testing::Values(KeyCase{"text_letter", InputBox::text, 'a', true, true},
                    KeyCase{"text_star", InputBox::text, '*', true, true},
                    KeyCase{"text_quote", InputBox::text, '"', false, false},
                    KeyCase{"text_separator", InputBox::text, '/', false, false},
                    KeyCase{"text_backspace", InputBox::text, 8, true, false},
                    KeyCase{"text_tab", InputBox::text, '\t', true, false},
                    KeyCase{"text_delete", InputBox::text, 127, true, false},
                    KeyCase{"text_umlaut", InputBox::text, 0xE4, true, true},
                    KeyCase{"number_digit", InputBox::start_number, '7', true, true},
                    KeyCase{"number_letter", InputBox::start_number, 'a', false, false},
                    KeyCase{"number_backspace", InputBox::start_number, 8, false, false},
                    KeyCase{"number_separator", InputBox::start_number, '/', false, false}),
    [](const testing::TestParamInfo<KeyCase>& i) { return std::string(i.param.name); });

TEST(ActionLimits, TheStartNumberHoldsThreeDigitsAndTheTextsFive) {
    EXPECT_EQ(max_length(InputBox::text), 5u);
    EXPECT_EQ(max_length(InputBox::start_number), 3u);
    EXPECT_EQ(start_number_range().first, 0);
    EXPECT_EQ(start_number_range().last, 999);
}

}  // namespace
}  // namespace ravelin::engine

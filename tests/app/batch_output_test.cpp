// How the batch mode writes names: escaped so that every line reads back as the bytes it
// stands for, or NUL-separated records for scripts.

#include "app/batch_output.hpp"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "testing/named_rows.hpp"

namespace ravelin::app {
namespace {

using testing::PrintTo;  // table rows print as their name

struct EscapeRow {
    const char* name;
    std::string bytes;
    std::string shown;
};

const EscapeRow kEscapes[] = {
    {"plain", "Brief an Anna.txt", "Brief an Anna.txt"},
    {"umlauts_stay", "\xC3\x84pfel \xE2\x82\xAC", "\xC3\x84pfel \xE2\x82\xAC"},
    {"tab", "a\tb", "a\\tb"},
    {"newline", "zwei\nZeilen", "zwei\\nZeilen"},
    {"carriage_return", "a\rb", "a\\rb"},
    {"backslash", "a\\tb", "a\\\\tb"},
    {"escape_character", "\x1B[31mrot", "\\x1B[31mrot"},
    {"delete", "a\x7F", "a\\x7F"},
    {"c1_control",
     "a\xC2\x9B"
     "b",
     "a\\xC2\\x9Bb"},
    {"byte_not_utf8", "e\xFFx", "e\\xFFx"},
    {"latin1_byte", "F\xE4hre", "F\\xE4hre"},
    {"cut_sequence", "ab\xE2\x82", "ab\\xE2\\x82"},
    {"overlong_slash", "\xC0\xAF", "\\xC0\\xAF"},
    {"surrogate", "\xED\xA0\x80", "\\xED\\xA0\\x80"},
};

class Escaping : public ::testing::TestWithParam<EscapeRow> {};

TEST_P(Escaping, ShowsEveryByteSoThatItReadsBack) {
    EXPECT_EQ(escaped(GetParam().bytes), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(Names, Escaping, ::testing::ValuesIn(kEscapes), testing::row_name);

TEST(BatchRecords, AreLinesOrNulSeparatedFields) {
    std::ostringstream lines, nul;
    write_record(lines, "a\tb", "A\nB", false);
    write_record(nul, "a\tb", "A\nB", true);
    EXPECT_EQ(lines.str(), "a\\tb\tA\\nB\n");
    EXPECT_EQ(nul.str(), std::string("a\tb\0A\nB\0", 8));

    // A message: a line of its own, or a record with an empty first field.
    std::ostringstream line_message, nul_message;
    write_message(line_message, "ravelin: zwei\nZeilen\n", false);
    write_message(nul_message, "ravelin: zwei\nZeilen\n", true);
    EXPECT_EQ(line_message.str(), "ravelin: zwei\nZeilen\n");
    EXPECT_EQ(nul_message.str(), std::string("\0ravelin: zwei\nZeilen\0", 22));
}

}  // namespace
}  // namespace ravelin::app

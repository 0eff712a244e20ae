/*
 * Checks how TextReader cuts one text into lines and comma-separated fields, and which error code
 * each kind of bad input gives. The results arrive in an out parameter beside the returned code. A
 * reader keeps its position between calls, so in the tests that read repeatedly each expectation
 * depends on the reads before it, failed ones included. The number table instead gives every row a
 * fresh reader and a single read.
 */
#include "host/text/text_reader.hpp"
#include "testing/named_rows.hpp"

#include <gtest/gtest.h>

namespace ravelin::host {
namespace {

using testing::PrintTo;  // table rows print as their name

// A lone LF ends no line here, so it stays inside the third one. The last line is read without a
// line end after it, and only the next read reports the end.
TEST(TextReader, LinesEndAtCrLfOrALoneCr) {
    TextReader reader("eins\r\nzwei\rdrei\nimmer noch drei\r\nletzte");
    std::string line;
    for (const char* expected : {"eins", "zwei", "drei\nimmer noch drei", "letzte"}) {
        ASSERT_EQ(reader.read_line(line), err::ok);
        EXPECT_EQ(line, expected);
    }
    EXPECT_TRUE(reader.at_end());
    EXPECT_EQ(reader.read_line(line), err::past_end_of_file);
}

// Two line ends make two empty lines and no third after them. The line starts as "x" so that the
// first read must clear it.
TEST(TextReader, EmptyLinesAreLines) {
    TextReader reader("\r\n\r\n");
    std::string line = "x";
    ASSERT_EQ(reader.read_line(line), err::ok);
    EXPECT_EQ(line, "");
    ASSERT_EQ(reader.read_line(line), err::ok);
    EXPECT_EQ(reader.read_line(line), err::past_end_of_file);
}

// The value counts only in rows whose error is ok; the 0 in the failing rows is never compared.
struct NumberRow {
    const char* label;
    const char* bytes;
    Error error;
    int16_t value;
};

class Int16Field : public ::testing::TestWithParam<NumberRow> {};

TEST_P(Int16Field, Reads) {
    const NumberRow& row = GetParam();
    TextReader reader(row.bytes);
    // No ok row expects -1, so a read that reports ok without storing a number fails, even for the
    // empty field, which gives 0.
    int16_t value = -1;
    EXPECT_EQ(reader.read_int16(value), row.error);
    if (row.error == err::ok) {
        EXPECT_EQ(value, row.value);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Host, Int16Field,
    ::testing::Values(NumberRow{"blanks_around", " 2 \r\n", err::ok, 2},
                      NumberRow{"negative", "-120 ", err::ok, -120},
                      NumberRow{"plus_sign", "+7,", err::ok, 7},
                      NumberRow{"after_empty_lines", "\r\n\r\n  9", err::ok, 9},
                      NumberRow{"empty_field", ",5", err::ok, 0},
                      NumberRow{"largest", "32767", err::ok, 32767},
                      NumberRow{"smallest", "-32768", err::ok, -32768},
                      NumberRow{"too_large", "32768", err::overflow, 0},
                      NumberRow{"far_too_large", "99999999999999999999", err::overflow, 0},
                      NumberRow{"letters", "abc", err::type_mismatch, 0},
                      NumberRow{"digits_then_letter", "12a", err::type_mismatch, 0},
                      NumberRow{"decimal_point", "1.5", err::type_mismatch, 0},
                      NumberRow{"sign_only", "-,", err::type_mismatch, 0},
                      NumberRow{"nothing", "", err::past_end_of_file, 0},
                      NumberRow{"only_line_ends", " \r\n\r\n ", err::past_end_of_file, 0}),
    testing::row_name);

// 256 and -1 lie outside 0 to 255, yet each refused field is used up: the fourth read gets 0, not
// 256 again.
TEST(TextReader, ByteFieldRange) {
    TextReader reader("255,256,-1,0");
    uint8_t value = 1;
    EXPECT_EQ(reader.read_byte(value), err::ok);
    EXPECT_EQ(value, 255);
    EXPECT_EQ(reader.read_byte(value), err::overflow);
    EXPECT_EQ(reader.read_byte(value), err::overflow);
    EXPECT_EQ(reader.read_byte(value), err::ok);
    EXPECT_EQ(value, 0);
    EXPECT_EQ(reader.read_byte(value), err::past_end_of_file);
}

TEST(TextReader, FieldsAndLinesMix) {
    // A number followed by blanks and a line end leaves the reader at the next line.
    TextReader reader("  Hans,12   \r\nganze Zeile, mit Komma\r\n-3,x\r\n");
    std::string text;
    int16_t number = 0;
    ASSERT_EQ(reader.read_text_field(text), err::ok);
    EXPECT_EQ(text, "Hans");
    ASSERT_EQ(reader.read_int16(number), err::ok);
    EXPECT_EQ(number, 12);
    // A whole line keeps its comma, which separates only when fields are read.
    ASSERT_EQ(reader.read_line(text), err::ok);
    EXPECT_EQ(text, "ganze Zeile, mit Komma");
    ASSERT_EQ(reader.read_int16(number), err::ok);
    EXPECT_EQ(number, -3);
    ASSERT_EQ(reader.read_text_field(text), err::ok);
    EXPECT_EQ(text, "x");
    EXPECT_EQ(reader.read_text_field(text), err::past_end_of_file);
}

// The refused read takes "x1" and its comma, so the next one finds 7. That read also takes the
// lone LF, which read_line would keep as text.
TEST(TextReader, AFieldThatIsNoNumberIsPassedOver) {
    TextReader reader("x1,7\n");
    int16_t number = 0;
    EXPECT_EQ(reader.read_int16(number), err::type_mismatch);
    ASSERT_EQ(reader.read_int16(number), err::ok);
    EXPECT_EQ(number, 7);
    EXPECT_TRUE(reader.at_end());
}

}  // namespace
}  // namespace ravelin::host

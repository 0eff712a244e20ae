// Reading a journal before it is trusted: which records are readable from its start, what
// follows them, and whether the journal is the one its kept count describes.

#include "journal/journal_reading.hpp"

#include <gtest/gtest.h>

#include <string>

#include "testing/named_rows.hpp"

namespace ravelin::journal {
namespace {

using testing::PrintTo;  // table rows print as their name

struct ReadingCase {
    const char* label;
    std::string bytes;
    uint32_t readable;
    bool damaged;
    bool cut_tail;
};

const std::string kTwo = "/d/a\r\n/d/A\r\n/d/b\r\n/d/B\r\n";

const ReadingCase kReadings[] = {
    {"cr_lf", kTwo, 2, false, false},
    {"lf_alone", "/d/a\n/d/A\n/d/b\n/d/B\n", 2, false, false},
    {"empty", "", 0, false, false},
    {"cut_in_a_line", "/d/a\r\n/d/A\r\n/d/b\r\n/d/", 1, false, true},
    {"record_without_its_second_line", "/d/a\r\n/d/A\r\n/d/b\r\n", 1, false, true},
    {"a_line_that_is_no_path", "/d/a\r\n/d/A\r\nhallo\r\n/d/b\r\n/d/B\r\n", 1, true, false},
    {"the_new_name_in_another_folder", "/d/a\r\n/e/A\r\n", 0, true, false},
    {"a_control_byte",
     "/d/a\x01"
     "b\r\n/d/A\r\n",
     0, true, false},
    {"a_lone_cr", "/d/a\r/d/A\r\n", 0, true, false},
    {"the_folder_in_other_capitals", "/D/a\r\n/d/A\r\n", 1, false, false},
    {"a_folder_as_the_name", "/d/\r\n/d/A\r\n", 0, true, false},
};

class JournalReadingTest : public ::testing::TestWithParam<ReadingCase> {};

TEST_P(JournalReadingTest, ReadsTheRecordsBeforeTheFirstDamage) {
    const ReadingCase& c = GetParam();
    const JournalReading r = read_journal(c.bytes, /*keep_records=*/true);
    EXPECT_EQ(r.readable, c.readable);
    EXPECT_EQ(r.records.size(), c.readable);
    EXPECT_EQ(r.damaged, c.damaged);
    EXPECT_EQ(r.cut_tail, c.cut_tail);
    EXPECT_EQ(r.size, c.bytes.size());
    // Each record's start is where its first line begins.
    for (const Record& rec : r.records)
        EXPECT_EQ(c.bytes.substr(rec.start, rec.alt.size()), rec.alt);
}

INSTANTIATE_TEST_SUITE_P(Bytes, JournalReadingTest, ::testing::ValuesIn(kReadings),
                         testing::row_name);

TEST(JournalReading, IsWholeOnlyAsCounted) {
    const JournalReading whole = read_journal(kTwo, false);
    EXPECT_TRUE(whole.whole(std::nullopt));
    EXPECT_TRUE(whole.whole(JournalCount{2, kTwo.size()}));
    EXPECT_FALSE(whole.whole(JournalCount{3, kTwo.size()}));
    EXPECT_FALSE(whole.whole(JournalCount{2, kTwo.size() + 1}));
    // LF alone: the same records, the bytes as CR LF would give them.
    const JournalReading lf = read_journal("/d/a\n/d/A\n/d/b\n/d/B\n", false);
    EXPECT_TRUE(lf.whole(JournalCount{2, kTwo.size()}));
    // Cut after it was counted, and as it was counted.
    const std::string cut = kTwo + "/d/c\r\n";
    const JournalReading tail = read_journal(cut, false);
    EXPECT_TRUE(tail.whole(std::nullopt));
    EXPECT_TRUE(tail.whole(JournalCount{2, cut.size()}));
    EXPECT_FALSE(tail.whole(JournalCount{3, cut.size() + 6}));
    EXPECT_FALSE(read_journal("", false).whole(JournalCount{2, kTwo.size()}));
}

}  // namespace
}  // namespace ravelin::journal

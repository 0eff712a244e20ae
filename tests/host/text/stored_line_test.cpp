#include "host/text/stored_line.hpp"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "host/text/text.hpp"
#include "tests/host/text/text_corpus.hpp"

namespace ravelin::host::utf8 {
namespace {

using namespace std::string_view_literals;
using testing::names_in_many_scripts;

// Every single Windows-1252 character keeps its byte, except the two a plain line cannot carry:
// 0x81 at the start (the mark) and CR (a line end). Every one reads back exactly.
TEST(StoredLine, EverySingleByteOfTheCodePage) {
    for (int c = 0; c < 256; ++c) {
        const std::string cp(1, static_cast<char>(c));
        const std::string text = to_utf8(cp);
        const std::string line = encode_stored_line(text);
        if (c == 0x81 || c == '\r')
            EXPECT_TRUE(is_marked_line(line)) << c;
        else
            EXPECT_EQ(line, cp) << c;
        EXPECT_EQ(decode_stored_line(line), text) << c;
    }
}

// A text with a Windows-1252 form is written as today's converter writes it, and a line that
// the converter wrote reads back as it always did.
TEST(StoredLine, TextsOfTheCodePageKeepTodaysBytes) {
    std::mt19937 rng(1252);
    for (int round = 0; round < 20000; ++round) {
        std::string cp = testing::random_cp1252(rng);
        std::erase(cp, '\r');
        if (!cp.empty() && cp.front() == '\x81') cp.front() = 'a';
        const std::string text = to_utf8(cp);
        ASSERT_EQ(from_utf8(text), cp);
        EXPECT_EQ(encode_stored_line(text), cp);
        EXPECT_EQ(decode_stored_line(cp), text);
    }
    EXPECT_EQ(encode_stored_line("/home/u/Größe €.txt"),
              "/home/u/Gr\xF6\xDF"
              "e \x80.txt");
}

// U+0081 is the C1 control the converters give byte 0x81: inside a text it keeps that byte;
// at the start it would look like the mark, so that text is marked.
TEST(StoredLine, TheCharacterOfTheMarkByte) {
    EXPECT_EQ(encode_stored_line("a\xC2\x81"
                                 "b"),
              "a\x81"
              "b");
    EXPECT_EQ(encode_stored_line("\xC2\x81"
                                 "ab"),
              "\x81\xC2\x81"
              "ab");
    EXPECT_EQ(decode_stored_line("\x81\xC2\x81"
                                 "ab"),
              "\xC2\x81"
              "ab");
    EXPECT_EQ(decode_stored_line("a\x81"
                                 "b"),
              "a\xC2\x81"
              "b");
}

TEST(StoredLine, NamesBeyondTheCodePageAreMarkedUtf8) {
    for (const std::string& name : names_in_many_scripts()) {
        if (from_utf8(name)) continue;
        const std::string line = encode_stored_line(name);
        EXPECT_EQ(line, "\x81" + name) << name;  // no CR, LF or 0xFF: nothing to escape
        EXPECT_EQ(decode_stored_line(line), name);
    }
    EXPECT_EQ(encode_stored_line("/home/u/Dvořák.mp3"), "\x81/home/u/Dvořák.mp3");
}

struct MarkedCase {
    const char* what;
    std::string text;
    std::string line;
};

TEST(StoredLine, NamesThatAreNotUtf8KeepTheirBytes) {
    const MarkedCase cases[] = {
        {"Latin-1 byte", "caf\xE9.txt",
         "\x81"
         "caf\xE9.txt"},
        {"0xFF doubled", "\xFF\xFE", "\x81\xFF\xFF\xFE"},
        {"CR and LF", "a\rb\nc",
         "\x81"
         "a\xFFr"
         "b\xFFn"
         "c"},
        {"truncated sequence", "\xE2\x82", "\x81\xE2\x82"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(encode_stored_line(c.text), c.line) << c.what;
        EXPECT_EQ(decode_stored_line(c.line), c.text) << c.what;
    }
}

// Any bytes at all come back exactly, and no line written holds a CR; a marked line holds no
// LF either.
TEST(StoredLine, AnyBytesRoundTrip) {
    std::mt19937 rng(81);
    for (int round = 0; round < 50000; ++round) {
        const std::string text =
            round % 2 == 0 ? testing::random_bytes(rng) : testing::random_mixed(rng);
        const std::string line = encode_stored_line(text);
        ASSERT_EQ(decode_stored_line(line), text);
        ASSERT_EQ(line.find('\r'), std::string::npos);
        if (is_marked_line(line)) {
            ASSERT_EQ(line.find('\n'), std::string::npos);
        }
    }
}

// A damaged marked line still reads as some text: an escape this form never writes is kept.
TEST(StoredLine, DamagedMarkedLineReadsAsItStands) {
    EXPECT_EQ(decode_stored_line("\x81"), "");
    EXPECT_EQ(decode_stored_line("\x81"
                                 "ab\xFF"),
              "ab\xFF");
    EXPECT_EQ(decode_stored_line("\x81\xFFx"), "\xFFx");
}

}  // namespace
}  // namespace ravelin::host::utf8

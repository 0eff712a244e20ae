// Checks the delivered data files in assets/: the help file ravelin.hlp has a
// real section for every help topic number the program uses and a contents
// page linking to all of them; the seven sounds are short PCM waves; the two
// about-box pictures are PNG data. The files are made by scripts/make-assets.

#ifndef RAVELIN_SOURCE_DIR
#error "RAVELIN_SOURCE_DIR must be defined as the source tree's path (a string literal)"
#endif

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <string>
#include <string_view>

namespace {

namespace fs = std::filesystem;

// Every help topic number carried by a menu item, a control of the main
// window or a field of the input dialog.
constexpr std::array<int, 62> kTopics = {
    1030, 2000, 2010, 2020, 2030, 2040, 2050, 2060, 2070, 2080, 2090, 2100, 2110,
    3000, 3020, 3030, 3040, 4000, 4005, 4010, 4020, 4030, 4040, 4050, 4060,
    4070, 4080, 4090, 4100, 4110, 4120, 4130, 4135, 4136, 5000, 5010, 5030,
    5040, 5050, 5060, 5070, 5080, 7070, 7080, 8110, 8120, 8150, 8160, 8210,
    8220, 8230, 8240, 8250, 8260, 8270, 8280, 8290, 9010, 9060, 3050, 4137, 8300};

constexpr std::array<std::string_view, 7> kSounds = {
    "welcome.wav", "bye.wav", "start.wav", "fertig.wav", "undo.wav", "activate.wav", "ok.wav"};

// Counted by text_length, so markup does not help a section reach it.
constexpr std::size_t kMinSectionChars = 200;

// Built from the source path set at compile time, so the tests find the files from any working
// directory.
fs::path asset(std::string_view name) { return fs::path(RAVELIN_SOURCE_DIR) / "assets" / name; }

// Binary mode keeps the bytes as they are. A file that cannot be opened gives an empty string, so
// the tests check for the file or its size before looking inside.
std::string read_all(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The quote right after the number keeps a topic from matching a longer one: t413 is not found in
// t4130.
std::string anchor(int topic) { return "<a name=\"t" + std::to_string(topic) + "\"></a>"; }

// The visible text of an HTML fragment: tags dropped, runs of white space
// collapsed; the length is counted in characters (UTF-8 code points).
std::size_t text_length(std::string_view html) {
    std::size_t count = 0;
    bool in_tag = false;
    // Starts as true so that leading white space is not counted. Tags leave it unchanged, so "a
    // <b> c" counts 3: the blank behind the tag continues the one before it.
    bool blank = true;
    for (const char c : html) {
        if (c == '<') in_tag = true;
        else if (c == '>') in_tag = false;
        else if (!in_tag) {
            const bool space = c == ' ' || c == '\n' || c == '\r' || c == '\t';
            if (space && blank) continue;
            blank = space;
            // Skips the continuation bytes of UTF-8, which have the form 10xxxxxx. Ä is C3 84: C3
            // & C0 is C0 and counts, 84 & C0 is 80 and does not.
            if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++count;
        }
    }
    return count;
}

class HelpFile : public ::testing::Test {
protected:
    // A fatal failure here makes GoogleTest skip the test body, so a missing file is reported as
    // such and not as a series of failed searches.
    void SetUp() override {
        ASSERT_TRUE(fs::is_regular_file(asset("ravelin.hlp"))) << asset("ravelin.hlp");
        html_ = read_all(asset("ravelin.hlp"));
    }
    std::string html_;
};

TEST_F(HelpFile, IsAUtf8HtmlDocumentWithoutScripts) {
    // rfind with position 0 tests for a prefix: the document type must be the very first thing,
    // with not even a byte order mark ahead of it.
    EXPECT_EQ(html_.rfind("<!DOCTYPE html>", 0), 0u);
    EXPECT_NE(html_.find("<meta charset=\"utf-8\">"), std::string::npos);
    EXPECT_EQ(html_.find("<script"), std::string::npos);
    EXPECT_NE(html_.find("<a name=\"inhalt\"></a>"), std::string::npos);
}

TEST_F(HelpFile, EveryTopicHasOneAnchorAndARealSection) {
    for (const int topic : kTopics) {
        SCOPED_TRACE(topic);
        const std::size_t at = html_.find(anchor(topic));
        ASSERT_NE(at, std::string::npos);
        EXPECT_EQ(html_.find(anchor(topic), at + 1), std::string::npos) << "anchor twice";
        const std::size_t begin = at + anchor(topic).size();
        // A section reaches to the next named anchor, whether or not that is a topic, or to the
        // end of the file for the last one. Two anchors in a row therefore leave the first with an
        // empty section, which fails below.
        const std::size_t next = html_.find("<a name=", begin);
        const std::string_view section =
            std::string_view(html_).substr(begin, next == std::string::npos ? std::string::npos : next - begin);
        EXPECT_NE(section.find("<h2>"), std::string_view::npos) << "no heading";
        EXPECT_GE(text_length(section), kMinSectionChars);
    }
}

// The reverse of the test above: a section whose number is missing from kTopics fails here, so the
// table and the help file have to be changed together.
TEST_F(HelpFile, HasNoTopicAnchorsBeyondTheTable) {
    const std::set<int> known(kTopics.begin(), kTopics.end());
    const std::regex name_re("<a name=\"t([0-9]+)\">");
    for (auto it = std::sregex_iterator(html_.begin(), html_.end(), name_re); it != std::sregex_iterator(); ++it)
        EXPECT_TRUE(known.count(std::stoi((*it)[1].str()))) << (*it)[0].str();
}

TEST_F(HelpFile, ContentsLinkToEveryTopic) {
    const std::size_t begin = html_.find("<a name=\"inhalt\"></a>");
    ASSERT_NE(begin, std::string::npos);
    // The contents end at the first topic anchor, so a link inside a topic's own section does not
    // count as an entry.
    const std::size_t end = html_.find("<a name=\"t", begin);
    ASSERT_NE(end, std::string::npos);
    const std::string contents = html_.substr(begin, end - begin);
    for (const int topic : kTopics) {
        EXPECT_NE(contents.find("href=\"#t" + std::to_string(topic) + "\""), std::string::npos)
            << "contents miss topic " << topic;
    }
}

// Goes through unsigned char because a signed char of 80 or more in hex would spread its sign over
// the upper bytes. The bytes 22 56 00 00 give 34 + 86 * 256 = 22050. The caller must make sure
// that at + 3 lies within d.
std::uint32_t le32(const std::string& d, std::size_t at) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(d[at])) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(d[at + 1])) << 8 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(d[at + 2])) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(d[at + 3])) << 24;
}

// The shifted bytes are promoted to int, hence the cast back to 16 bits.
std::uint16_t le16(const std::string& d, std::size_t at) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(d[at]) |
                                      static_cast<unsigned char>(d[at + 1]) << 8);
}

TEST(Sounds, AreShortMonoPcmWaves) {
    for (const std::string_view name : kSounds) {
        SCOPED_TRACE(std::string(name));
        ASSERT_TRUE(fs::is_regular_file(asset(name)));
        const std::string d = read_all(asset(name));
        // The smallest complete wave: 12 bytes of RIFF header, 8 + 16 for the format chunk and 8
        // for the head of the data chunk.
        ASSERT_GE(d.size(), 44u);
        ASSERT_EQ(d.substr(0, 4), "RIFF");
        ASSERT_EQ(d.substr(8, 4), "WAVE");
        // The RIFF size leaves out the first eight bytes, the tag and the size field itself.
        EXPECT_EQ(le32(d, 4), d.size() - 8);
        std::uint32_t byte_rate = 0, data_size = 0;
        bool fmt = false, data = false;
        // Walks the chunks instead of assuming fixed offsets, so extra chunks between format and
        // data do no harm. The condition guarantees a whole chunk head before its size is read.
        for (std::size_t at = 12; at + 8 <= d.size();) {
            const std::string id = d.substr(at, 4);
            const std::uint32_t size = le32(d, at + 4);
            ASSERT_LE(at + 8 + size, d.size()) << "chunk " << id << " runs past the end";
            if (id == "fmt ") {
                // The fields read below reach to at + 24, which is the 8-byte head plus these 16
                // bytes.
                ASSERT_GE(size, 16u);
                fmt = true;
                EXPECT_EQ(le16(d, at + 8), 1) << "not PCM";
                EXPECT_EQ(le16(d, at + 10), 1) << "not mono";
                EXPECT_EQ(le32(d, at + 12), 22050u);
                byte_rate = le32(d, at + 16);
                EXPECT_EQ(le16(d, at + 22), 16) << "not 16-bit";
                // Rate times bytes per sample frame: 22050 * 2 = 44100 for 16-bit mono.
                EXPECT_EQ(byte_rate, le32(d, at + 12) * le16(d, at + 20));
            } else if (id == "data") {
                data = true;
                data_size = size;
            }
            // Chunks are padded to an even length and the size does not include the pad byte: a
            // size of 5 moves on by 8 + 5 + 1 = 14.
            at += 8 + size + (size & 1);
        }
        ASSERT_TRUE(fmt);
        ASSERT_TRUE(data);
        // Fatal, since the division below needs a rate other than zero.
        ASSERT_GT(byte_rate, 0u);
        const double seconds = static_cast<double>(data_size) / byte_rate;
        // At 44100 bytes a second the limits mean more than 2205 and at most 44100 bytes of sound.
        EXPECT_GT(seconds, 0.05);
        EXPECT_LE(seconds, 1.0);
    }
}

// The names end in .wmf, but the content has to be PNG, so the check goes by the bytes.
TEST(AboutPictures, ArePngData) {
    for (const std::string_view name : {std::string_view("thumbup.wmf"), std::string_view("contract.wmf")}) {
        SCOPED_TRACE(std::string(name));
        const std::string d = read_all(asset(name));
        // Covers the signature (8), the length and type of the first chunk (4 + 4) and the width
        // and height (8). The type IHDR thus stands at offset 12.
        ASSERT_GE(d.size(), 24u);
        EXPECT_EQ(d.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
        EXPECT_EQ(d.substr(12, 4), "IHDR");
    }
}

}  // namespace

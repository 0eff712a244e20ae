// The metadata readers over real files: fixtures made in the test, their tags written by
// libexiv2 and TagLib themselves.

#include <fcntl.h>
#include <sys/stat.h>
#include <taglib/fileref.h>
#include <taglib/tag.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <exiv2/exiv2.hpp>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>

#include "host/meta/file_metadata.hpp"
#include "host/meta/readers.hpp"
#include "testing/media_files.hpp"
#include "testing/named_rows.hpp"
#include "testing/temp_dir.hpp"

namespace ravelin::host::meta {
namespace {

using ravelin::testing::PrintTo;  // table rows print as their name

void write_file(const std::filesystem::path& path, const std::string& bytes) {
    // The unnamed stream is destroyed at the end of the statement, which flushes and closes it, so
    // the bytes are in the file before the caller goes on. Binary mode keeps them unchanged.
    std::ofstream(path, std::ios::binary) << bytes;
}

// Pairs a temporary directory with an open descriptor on it: the readers take the descriptor and a
// bare name, while the libraries that write fixtures take the full path from at(). The order of
// the fields matters. dir_ is built first, so the directory exists when open() runs, and the
// descriptor is closed before dir_ is destroyed.
class Folder {
  public:
    Folder() : fd_(::open(dir_.path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {}
    ~Folder() { ::close(fd_); }
    [[nodiscard]] int fd() const { return fd_; }
    [[nodiscard]] std::filesystem::path at(const std::string& name) const {
        return dir_.path() / name;
    }

  private:
    ravelin::testing::TempDir dir_;
    int fd_;
};

void write_exif_date(const std::filesystem::path& path, const std::string& date) {
    auto image = Exiv2::ImageFactory::open(path.string());
    image->readMetadata();
    // Indexing adds the key when the image has none, so this works on a JPEG without EXIF. The
    // change stays in memory until writeMetadata().
    image->exifData()["Exif.Photo.DateTimeOriginal"] = date;
    image->writeMetadata();
}

TEST(RecordingDate, ReadsTheDateLibexiv2WroteIntoASmallJpeg) {
    Folder folder;
    write_file(folder.at("bild.jpg"), ravelin::testing::minimal_jpeg());
    EXPECT_EQ(read_recording_date(folder.fd(), "bild.jpg"), std::nullopt);  // no EXIF yet
    write_exif_date(folder.at("bild.jpg"), "2021:12:24 18:30:05");
    // The extra parentheses are needed: the preprocessor would otherwise split the braces at their
    // commas into several macro arguments.
    EXPECT_EQ(read_recording_date(folder.fd(), "bild.jpg"), (DateTime{2021, 12, 24, 18, 30, 5}));
}

TEST(RecordingDate, NoneForAFileThatIsNoPhotoOrIsMissingOrALink) {
    Folder folder;
    write_file(folder.at("text.jpg"), "kein Bild");
    write_file(folder.at("bild.jpg"), ravelin::testing::minimal_jpeg());
    write_exif_date(folder.at("bild.jpg"), "2021:12:24 18:30:05");
    // The link points at a photo with a valid date, so an empty answer can only come from the link
    // being refused, not from a date that is lacking.
    std::filesystem::create_symlink("bild.jpg", folder.at("link.jpg"));
    EXPECT_EQ(read_recording_date(folder.fd(), "text.jpg"), std::nullopt);
    EXPECT_EQ(read_recording_date(folder.fd(), "fehlt.jpg"), std::nullopt);
    EXPECT_EQ(read_recording_date(folder.fd(), "link.jpg"), std::nullopt);  // never followed
}

struct ExifTextRow {
    const char* label;
    const char* text;
    std::optional<DateTime> date;
};

// A row without a date must be refused. The zeros and month 13 have the right shape and length, so
// the values count as well as the layout; the row with dashes shows that colons are not the only
// separator taken.
const ExifTextRow kExifTextRows[] = {
    {"plain", "2021:12:24 18:30:05", DateTime{2021, 12, 24, 18, 30, 5}},
    {"trailing_nul_and_blank", std::string_view("2001:02:03 04:05:06 \0", 21).data(),
     DateTime{2001, 2, 3, 4, 5, 6}},
    {"dashes", "2001-02-03 04:05:06", DateTime{2001, 2, 3, 4, 5, 6}},
    {"zeros", "0000:00:00 00:00:00", std::nullopt},
    {"blank_fields", "    :  :     :  :  ", std::nullopt},
    {"month_13", "2001:13:03 04:05:06", std::nullopt},
    {"short", "2001:02:03", std::nullopt},
};

class ExifText : public ::testing::TestWithParam<ExifTextRow> {};

TEST_P(ExifText, GivesTheDateOnlyForAWellFormedText) {
    EXPECT_EQ(parse_exif_date(GetParam().text), GetParam().date);
}

INSTANTIATE_TEST_SUITE_P(Meta, ExifText, ::testing::ValuesIn(kExifTextRows),
                         ravelin::testing::row_name);

TEST(ModificationDate, IsTheFilesTimeInLocalTime) {
    Folder folder;
    write_file(folder.at("a.txt"), "x");
    struct tm local {};
    // tm_year counts from 1900 and tm_mon from 0, so month 6 is July and must be read back as 7.
    local.tm_year = 2023 - 1900;
    local.tm_mon = 6;
    local.tm_mday = 14;
    local.tm_hour = 15;
    local.tm_min = 4;
    local.tm_sec = 5;
    // A negative value lets mktime work out whether summer time holds on that day. A fixed 0 would
    // move the hour by one in zones where July has summer time.
    local.tm_isdst = -1;
    // utimensat takes the access time first and the modification time second; both get the same
    // value, with no nanoseconds.
    const struct timespec times[2] = {{std::mktime(&local), 0}, {std::mktime(&local), 0}};
    ASSERT_EQ(::utimensat(folder.fd(), "a.txt", times, 0), 0);
    EXPECT_EQ(read_modification_date(folder.fd(), "a.txt"), (DateTime{2023, 7, 14, 15, 4, 5}));
    EXPECT_EQ(read_modification_date(folder.fd(), "fehlt.txt"), std::nullopt);
}

// The fixture is kept as a function, so its bytes are made only when the row's test runs. The
// extension in the name matters, as TagLib goes by it to choose the format.
struct SongRow {
    const char* label;
    const char* name;
    std::string (*make)();
};

const SongRow kSongRows[] = {
    {"mp3", "lied.mp3", ravelin::testing::minimal_mp3},
    {"flac", "lied.flac", ravelin::testing::minimal_flac},
    {"ogg_vorbis", "lied.ogg", ravelin::testing::minimal_ogg_vorbis},
    {"m4a", "lied.m4a", ravelin::testing::minimal_m4a},
};

class SongTagsOf : public ::testing::TestWithParam<SongRow> {};

TEST_P(SongTagsOf, ReadsTheTagsTagLibWrote) {
    Folder folder;
    const SongRow& row = GetParam();
    write_file(folder.at(row.name), row.make());
    {
        // The inner block ends the life of this FileRef, so TagLib has closed the file before the
        // tags are read back below.
        TagLib::FileRef file(folder.at(row.name).c_str());
        ASSERT_FALSE(file.isNull()) << "TagLib cannot open the fixture";
        // A song that can be read but has no tags gives an empty SongTags, not an empty optional;
        // the latter is for files that cannot be read as a song.
        EXPECT_EQ(read_song_tags(folder.fd(), row.name), SongTags{});  // no tags yet
        // The encoding must be named: TagLib takes a plain char string as Latin-1 by default,
        // which would turn the two bytes of the umlaut into two characters.
        file.tag()->setArtist(TagLib::String("Die Ärzte", TagLib::String::UTF8));
        file.tag()->setTitle(TagLib::String("Schrei nach Liebe", TagLib::String::UTF8));
        file.tag()->setAlbum(TagLib::String("Die Bestie", TagLib::String::UTF8));
        file.tag()->setTrack(3);
        // The setters change only the tag in memory; nothing reaches the file before save().
        ASSERT_TRUE(file.save());
    }
    EXPECT_EQ(read_song_tags(folder.fd(), row.name),
              (SongTags{"Die Ärzte", "Schrei nach Liebe", "Die Bestie", 3}));
}

INSTANTIATE_TEST_SUITE_P(Meta, SongTagsOf, ::testing::ValuesIn(kSongRows),
                         ravelin::testing::row_name);

TEST(SongTags, NoneOrEmptyForAFileTagLibCannotRead) {
    Folder folder;
    write_file(folder.at("kaputt.mp3"), "kein Lied");
    write_file(folder.at("ohne"), "kein Lied");
    // TagLib takes any file named .mp3 for a song without frames: it has no tags then.
    const std::optional<SongTags> broken = read_song_tags(folder.fd(), "kaputt.mp3");
    EXPECT_TRUE(!broken || *broken == SongTags{});
    EXPECT_EQ(read_song_tags(folder.fd(), "ohne"), std::nullopt);
    EXPECT_EQ(read_song_tags(folder.fd(), "fehlt.mp3"), std::nullopt);
}

TEST(FileMetadata, ReadsEachKindOnceOnItsFirstQuestion) {
    Folder folder;
    write_file(folder.at("bild.jpg"), ravelin::testing::minimal_jpeg());
    write_exif_date(folder.at("bild.jpg"), "2020:01:02 03:04:05");
    FileMetadata meta(folder.fd(), "bild.jpg");
    std::filesystem::remove(folder.at("bild.jpg"));  // nothing is read before a question
    EXPECT_EQ(meta.recording_date(), std::nullopt);

    write_file(folder.at("b.jpg"), ravelin::testing::minimal_jpeg());
    write_exif_date(folder.at("b.jpg"), "2020:01:02 03:04:05");
    FileMetadata second(folder.fd(), "b.jpg");
    EXPECT_EQ(second.recording_date(), (DateTime{2020, 1, 2, 3, 4, 5}));
    // Only the presence of a date is checked, since the file's time is whenever the test ran.
    EXPECT_TRUE(second.modification_date());
    std::filesystem::remove(folder.at("b.jpg"));  // answered from what was read
    EXPECT_EQ(second.recording_date(), (DateTime{2020, 1, 2, 3, 4, 5}));
    EXPECT_TRUE(second.modification_date());
    // Song tags are asked for here for the first time, after the file is gone, so there is no
    // earlier answer to fall back on and the result is null.
    EXPECT_EQ(second.song_tags(), nullptr);
}

}  // namespace
}  // namespace ravelin::host::meta

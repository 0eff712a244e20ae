// The rule over real files: the new names a photo's and a song's data give, read through the
// metadata source a run hands the rule.

#include <fcntl.h>
#include <taglib/fileref.h>
#include <taglib/tag.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <exiv2/exiv2.hpp>

#include <fstream>
#include <string>

#include "engine/replace/replace_rule.hpp"
#include "host/meta/file_metadata.hpp"
#include "host/text/text.hpp"
#include "testing/media_files.hpp"
#include "testing/temp_dir.hpp"

namespace ravelin::engine::replace {
namespace {

// Writes a dated photo, a tagged song and an undated photo into a temporary folder, then compiles
// a rule for each and applies it with a metadata source. The sources find the files through one
// folder descriptor plus a bare name, so the descriptor stays open until the last rule has been
// applied.
TEST(RuleWithFiles, NamesAPhotoByItsRecordingDateAndASongByItsTags) {
    const ravelin::testing::TempDir dir;
    // The temporary stream is destroyed at the end of the statement, which flushes and closes the
    // file before Exiv2 opens it by path.
    std::ofstream(dir.path() / "IMG_0001.JPG", std::ios::binary) << testing::minimal_jpeg();
    {
        auto image = Exiv2::ImageFactory::open((dir.path() / "IMG_0001.JPG").string());
        image->readMetadata();
        image->exifData()["Exif.Photo.DateTimeOriginal"] = "2019:08:01 12:00:00";
        image->writeMetadata();
    }
    std::ofstream(dir.path() / "track01.mp3", std::ios::binary) << testing::minimal_mp3();
    {
        TagLib::FileRef song((dir.path() / "track01.mp3").c_str());
        song.tag()->setArtist(TagLib::String("Björk", TagLib::String::UTF8));
        song.tag()->setTitle("Joga");
        song.tag()->setTrack(7);
        ASSERT_TRUE(song.save());
    }
    std::ofstream(dir.path() / "ohne.jpg", std::ios::binary) << testing::minimal_jpeg();
    const int fd = ::open(dir.path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);

    ReplaceRule photo;
    photo.suchen = "IMG_";
    photo.durch = "{aufnahme:%Y%m%d}_";
    CompiledRule photos = std::move(*CompiledRule::compile(photo).rule);
    host::meta::FileMetadata photo_meta(fd, "IMG_0001.JPG");
    // Only the "IMG_" part is replaced: it becomes "20190801_", and "0001.JPG" stays as it was.
    EXPECT_EQ(photos.apply({"IMG_0001.JPG", "Fotos", 1}, photo_meta).new_name, "20190801_0001.JPG");
    ReplaceRule all_photos = photo;
    all_photos.suchen.clear();
    all_photos.durch = "{aufnahme}";
    CompiledRule undated = std::move(*CompiledRule::compile(all_photos).rule);
    host::meta::FileMetadata no_exif(fd, "ohne.jpg");
    // A placeholder without a value gives a reason instead of a name with a gap in it.
    EXPECT_EQ(undated.apply({"ohne.jpg", "Fotos", 1}, no_exif).reason,
              "geht nicht: kein Aufnahmedatum");

    ReplaceRule song;
    song.durch = "{spur:2} {interpret} - {titel}";
    CompiledRule songs = std::move(*CompiledRule::compile(song).rule);
    host::meta::FileMetadata song_meta(fd, "track01.mp3");
    // The track number 7 is padded to two digits as "07", and the extension is kept although the
    // replacement text doesn't mention it.
    EXPECT_EQ(std::string(songs.apply({"track01.mp3", "Musik", 1}, song_meta).new_name),
              "07 Björk - Joga.mp3");
    ::close(fd);
}

}  // namespace
}  // namespace ravelin::engine::replace

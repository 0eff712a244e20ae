#pragma once
/// \file
/// What a new name may take from a file beyond its name: its modification date, a photo's
/// recording date, a song's tags. A source answers for one file and reads each kind at most
/// once, only when it is first asked.

#include <cstdint>
#include <optional>
#include <string>

namespace ravelin::host::meta {

// A local date and time as a file or a camera gives it.
struct DateTime {
    int year = 0;
    int month = 0;   // 1-12
    int day = 0;     // 1-31
    int hour = 0;    // 0-23
    int minute = 0;  // 0-59
    int second = 0;  // 0-60
    friend bool operator==(const DateTime&, const DateTime&) = default;
};

// A song's tags in UTF-8; an empty text or a track 0 means the tag is missing.
struct SongTags {
    std::string artist;
    std::string title;
    std::string album;
    uint32_t track = 0;
    friend bool operator==(const SongTags&, const SongTags&) = default;
};

class MetadataSource {
  public:
    virtual ~MetadataSource() = default;
    // The file's modification date (local time); none when the file cannot be read.
    virtual std::optional<DateTime> modification_date() = 0;
    // The photo's EXIF DateTimeOriginal; none when missing, unreadable or no photo.
    virtual std::optional<DateTime> recording_date() = 0;
    // The song's tags; none when the file holds no tags TagLib can read.
    virtual const SongTags* song_tags() = 0;
};

}  // namespace ravelin::host::meta

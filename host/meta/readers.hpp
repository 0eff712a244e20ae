#pragma once
/// \file
/// The readers behind a file's metadata. Each opens the file below a folder handle with
/// O_NOFOLLOW (a link is a name, never followed), reads, and closes it; none throws.

#include <optional>
#include <string_view>

#include "host/meta/metadata_source.hpp"

namespace ravelin::host::meta {

// Modification time of the entry name (host spelling) in the folder dirfd, in local time.
[[nodiscard]] std::optional<DateTime> read_modification_date(int dirfd, std::string_view name);

// EXIF DateTimeOriginal ("JJJJ:MM:TT HH:MM:SS") of a photo, through libexiv2.
[[nodiscard]] std::optional<DateTime> read_recording_date(int dirfd, std::string_view name);

// Artist, title, album and track of a song (MP3, Ogg, FLAC, M4A), through TagLib.
[[nodiscard]] std::optional<SongTags> read_song_tags(int dirfd, std::string_view name);

// The date in an EXIF date text "JJJJ:MM:TT HH:MM:SS" (also with '-' in the date); none for a
// text of another shape, a date of zeros or a field out of range.
[[nodiscard]] std::optional<DateTime> parse_exif_date(std::string_view text);

}  // namespace ravelin::host::meta

/*
 * Each answer is kept after its first read; a flag apart from the value marks the read as done, so
 * a reader that found nothing is not asked again.
 */
#include "host/meta/file_metadata.hpp"

#include "host/meta/readers.hpp"

namespace ravelin::host::meta {

std::optional<DateTime> FileMetadata::modification_date() {
    if (!have_modification_) {
        modification_ = read_modification_date(dirfd_, name_);
        have_modification_ = true;
    }
    return modification_;
}

std::optional<DateTime> FileMetadata::recording_date() {
    if (!have_recording_) {
        recording_ = read_recording_date(dirfd_, name_);
        have_recording_ = true;
    }
    return recording_;
}

const SongTags* FileMetadata::song_tags() {
    if (!have_tags_) {
        tags_ = read_song_tags(dirfd_, name_);
        have_tags_ = true;
    }
    // The pointer leads into this object's own copy and must not outlive it.
    return tags_ ? &*tags_ : nullptr;
}

}  // namespace ravelin::host::meta

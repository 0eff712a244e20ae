#pragma once
/// \file
/// The metadata of one file on disk, read lazily: each kind on its first question, once.

#include <optional>
#include <string>
#include <string_view>

#include "host/meta/metadata_source.hpp"

namespace ravelin::host::meta {

class FileMetadata final : public MetadataSource {
  public:
    // The entry name (host spelling) of the folder dirfd; the handle must outlive this object.
    FileMetadata(int dirfd, std::string_view name) : dirfd_(dirfd), name_(name) {}

    std::optional<DateTime> modification_date() override;
    std::optional<DateTime> recording_date() override;
    const SongTags* song_tags() override;

  private:
    int dirfd_;
    std::string name_;
    bool have_modification_ = false;
    bool have_recording_ = false;
    bool have_tags_ = false;
    std::optional<DateTime> modification_;
    std::optional<DateTime> recording_;
    std::optional<SongTags> tags_;
};

}  // namespace ravelin::host::meta

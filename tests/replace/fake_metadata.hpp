/*
 * Gives each metadata question the answer a test put in the matching field, and adds one to a
 * shared counter even when that answer is empty.
 */
#pragma once
// A metadata source with given answers that counts the questions.

#include <optional>

#include "host/meta/metadata_source.hpp"

namespace ravelin::engine::replace {

struct FakeMetadata final : host::meta::MetadataSource {
    std::optional<host::meta::DateTime> datum;
    std::optional<host::meta::DateTime> aufnahme;
    std::optional<host::meta::SongTags> tags;
    int asked = 0;

    std::optional<host::meta::DateTime> modification_date() override {
        ++asked;
        return datum;
    }
    std::optional<host::meta::DateTime> recording_date() override {
        ++asked;
        return aufnahme;
    }
    const host::meta::SongTags* song_tags() override {
        ++asked;
        // The pointer leads into this object, so it lasts no longer than the tags held here.
        return tags ? &*tags : nullptr;
    }
};

}  // namespace ravelin::engine::replace

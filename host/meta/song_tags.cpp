// A song's tags through TagLib (MP3, Ogg, FLAC, M4A and the other formats it knows).

#include <taglib/fileref.h>
#include <taglib/tag.h>
#include <taglib/tfilestream.h>

#include "host/meta/open_below.hpp"
#include "host/meta/readers.hpp"

namespace ravelin::host::meta {

namespace {

// The file opened below its folder handle, named for TagLib by its own name, whose extension
// TagLib reads first to pick the format (its content next). The stream owns its descriptor.
class NamedStream final : public TagLib::FileStream {
  public:
    NamedStream(int fd, std::string name) : TagLib::FileStream(fd, true), name_(std::move(name)) {}
    TagLib::FileName name() const override { return name_.c_str(); }

  private:
    std::string name_;
};

std::string utf8_of(const TagLib::String& s) {
    return s.to8Bit(true);
}

}  // namespace

std::optional<SongTags> read_song_tags(int dirfd, std::string_view name) {
    posix::Fd fd = open_below(dirfd, name);
    if (!fd.ok()) return std::nullopt;
    try {
        const int own = ::dup(fd.get());
        if (own < 0) return std::nullopt;
        NamedStream stream(own, std::string(name));
        if (!stream.isOpen()) return std::nullopt;
        const TagLib::FileRef file(&stream, false);
        if (file.isNull() || file.tag() == nullptr) return std::nullopt;
        const TagLib::Tag& tag = *file.tag();
        return SongTags{utf8_of(tag.artist()), utf8_of(tag.title()), utf8_of(tag.album()),
                        tag.track()};
    } catch (...) {  // no exception leaves the host layer
        return std::nullopt;
    }
}

}  // namespace ravelin::host::meta

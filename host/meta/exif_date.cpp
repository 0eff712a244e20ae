// A photo's recording date through libexiv2.

#include <exiv2/exiv2.hpp>

#include "host/meta/open_below.hpp"
#include "host/meta/readers.hpp"

namespace ravelin::host::meta {

namespace {

// libexiv2 writes its warnings to stderr by default; a photo without EXIF is no warning here.
struct QuietExiv2 {
    QuietExiv2() { Exiv2::LogMsg::setLevel(Exiv2::LogMsg::mute); }
};

}  // namespace

std::optional<DateTime> read_recording_date(int dirfd, std::string_view name) {
    static const QuietExiv2 quiet;
    const posix::Fd fd = open_below(dirfd, name);
    if (!fd.ok()) return std::nullopt;
    try {
        auto image = Exiv2::ImageFactory::open(path_of_open(fd), false);
        if (image.get() == nullptr) return std::nullopt;
        image->readMetadata();
        const Exiv2::ExifData& exif = image->exifData();
        auto it = exif.findKey(Exiv2::ExifKey("Exif.Photo.DateTimeOriginal"));
        if (it == exif.end()) return std::nullopt;
        return parse_exif_date(it->toString());
    } catch (...) {  // libexiv2 throws on a file it cannot read: no date, as for a missing one
        return std::nullopt;
    }
}

}  // namespace ravelin::host::meta

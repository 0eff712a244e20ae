// The metadata of a file for the rule of "Suchen und Ersetzen", read below its folder's handle.

#include <fcntl.h>
#include <unistd.h>

#include <memory>
#include <string>

#include "host/meta/file_metadata.hpp"
#include "host/posix/posix_file_system.hpp"
#include "host/posix/posix_support.hpp"

namespace ravelin::host {

namespace {

// A file's metadata with the handle of its folder, held as long as the questions last.
class HeldMetadata final : public meta::MetadataSource {
  public:
    HeldMetadata(posix::Fd folder, std::string name)
        : folder_(std::move(folder)), meta_(folder_.get(), name) {}
    std::optional<meta::DateTime> modification_date() override {
        return folder_.get() >= 0 ? meta_.modification_date() : std::nullopt;
    }
    std::optional<meta::DateTime> recording_date() override {
        return folder_.get() >= 0 ? meta_.recording_date() : std::nullopt;
    }
    const meta::SongTags* song_tags() override {
        return folder_.get() >= 0 ? meta_.song_tags() : nullptr;
    }

  private:
    posix::Fd folder_;
    meta::FileMetadata meta_;
};

}  // namespace

std::unique_ptr<meta::MetadataSource> PosixFileSystem::metadata(const std::string& path) {
    const CallState call(*this);  // outside a session, kept for this call only
    Resolved r;
    if (resolve_path(path, Spelling::as_given, r) != err::ok || r.name.empty())
        return std::make_unique<HeldMetadata>(posix::Fd(), std::string());
    // In a session's tree the folder is the one the run holds; outside it, opened here without
    // following a link.
    const int held = folder_fd(r.folder);
    posix::Fd folder;
    if (held >= 0) {
        folder = posix::Fd(::fcntl(held, F_DUPFD_CLOEXEC, 0));
    } else if (held == kByPath) {
        const std::string at = r.folder.empty() ? std::string("/") : r.folder;
        folder = posix::Fd(::open(at.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    }
    return std::make_unique<HeldMetadata>(std::move(folder), std::move(r.name));
}

}  // namespace ravelin::host

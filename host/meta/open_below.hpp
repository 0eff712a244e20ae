#pragma once
// Opening a metadata reader's file below its folder handle; not for use outside host/meta/.

#include <fcntl.h>

#include <string>
#include <string_view>

#include "host/posix/posix_support.hpp"

namespace ravelin::host::meta {

// The entry name of the folder dirfd opened for reading; a link is not followed.
[[nodiscard]] inline posix::Fd open_below(int dirfd, std::string_view name) {
    const std::string n(name);
    return posix::Fd(::openat(dirfd, n.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY));
}

// A path the libraries can open that names the file already open as fd, so that they read the
// very file opened below the handle and look no path up again.
[[nodiscard]] inline std::string path_of_open(const posix::Fd& fd) {
    return "/proc/self/fd/" + std::to_string(fd.get());
}

}  // namespace ravelin::host::meta

#include "host/posix/instance_lock.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

namespace ravelin::host {

namespace {

posix::Fd open_for_lock(const std::string& path) {
    return posix::Fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
}

int lock(int fd) {
    int r;
    do r = ::flock(fd, LOCK_EX | LOCK_NB);
    while (r != 0 && errno == EINTR);
    return r;
}

}  // namespace

InstanceLock::~InstanceLock() {
    release();
}

bool InstanceLock::held_elsewhere(const std::string& path) {
    const posix::Fd fd = open_for_lock(path);
    if (!fd.ok()) return false;
    return lock(fd.get()) != 0 && errno == EWOULDBLOCK;  // the close drops a lock taken just now
}

bool InstanceLock::take(const std::string& path) {
    release();
    posix::Fd fd = open_for_lock(path);
    if (!fd.ok()) return false;
    // Only a file is a marker: a folder of that name guards nothing.
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode) || lock(fd.get()) != 0) return false;
    fd_ = std::move(fd);
    return true;
}

void InstanceLock::release() {
    fd_ = posix::Fd();
}

}  // namespace ravelin::host

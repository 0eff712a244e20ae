#include "host/instance_lock.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace ravelin::host {

namespace {

int open_for_lock(const std::string& path) {
    // O_NONBLOCK keeps the open from waiting when path is a FIFO without a writer.
    return ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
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
    const int fd = open_for_lock(path);
    if (fd < 0) return false;
    // Other flock errors count as not held.
    const bool held = lock(fd) != 0 && errno == EWOULDBLOCK;
    ::close(fd);  // drops the lock taken just now, if any
    return held;
}

bool InstanceLock::take(const std::string& path) {
    release();
    const int fd = open_for_lock(path);
    if (fd < 0) return false;
    // Only a file is a marker: a folder of that name guards nothing.
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || lock(fd) != 0) {
        ::close(fd);
        return false;
    }
    fd_ = fd;
    return true;
}

void InstanceLock::release() {
    if (fd_ < 0) return;
    ::close(fd_);
    fd_ = -1;
}

}  // namespace ravelin::host

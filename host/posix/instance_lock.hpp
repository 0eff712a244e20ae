#pragma once
// Tells a running copy of the program from a marker file it left behind when it ended without
// removing it (killed, crashed, the computer switched off). The running copy holds an exclusive
// lock on its marker (flock) for as long as it runs; the system drops the lock with the last
// descriptor of the process, however the process ends. A marker nobody holds is a left-over.

#include <string>

#include "host/posix/posix_fd.hpp"

namespace ravelin::host {

class InstanceLock {
  public:
    InstanceLock() = default;
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;
    ~InstanceLock();

    // True when another process (or another InstanceLock) holds the lock on the file at path
    // (a host path). A file that cannot be opened is held by nobody. Changes nothing.
    [[nodiscard]] static bool held_elsewhere(const std::string& path);

    // Takes the lock on the existing file at path and keeps it until release() or the end of
    // this object; false when the file cannot be opened, is no plain file, or another holds it.
    bool take(const std::string& path);
    void release();
    [[nodiscard]] bool held() const { return fd_.ok(); }

  private:
    posix::Fd fd_;
};

}  // namespace ravelin::host

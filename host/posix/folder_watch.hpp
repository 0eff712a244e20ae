#pragma once
// The watching of folders (inotify): one descriptor for every watch, owned here. Not for use
// outside host/.

#include <sys/types.h>

#include <cstddef>
#include <cstdint>

#include "host/posix/posix_support.hpp"

namespace ravelin::host {

class FolderWatch {
  public:
    // Made on the first watch asked for.
    FolderWatch() = default;
    FolderWatch(const FolderWatch&) = delete;
    FolderWatch& operator=(const FolderWatch&) = delete;

    // Watches the open folder for entries added, removed or renamed and for its own move or
    // deletion; -1 where no watch can be set (no inotify, its limits, a file system whose
    // changes may come from elsewhere).
    [[nodiscard]] int add(int dir_fd);
    void remove(int watch);
    // Whether watches can be read at all.
    [[nodiscard]] bool available() const { return fd_.ok(); }
    // Reads what the watches have seen (without waiting): bytes read, 0 or less when nothing.
    [[nodiscard]] ssize_t read(char* buffer, std::size_t size);
    // How often the watches were read (for tests).
    [[nodiscard]] uint64_t reads() const { return reads_; }

  private:
    uint64_t reads_ = 0;
    posix::Fd fd_;
    bool tried_ = false;
};

}  // namespace ravelin::host

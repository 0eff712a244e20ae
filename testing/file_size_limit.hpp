#pragma once
// While it lives, no file of this process may grow past a size: a write that would is cut
// short (the disk seems full), as on a disk that takes only part of a line.

#include <sys/resource.h>

#include <csignal>
#include <cstdint>

namespace ravelin::testing {

class FileSizeLimit {
  public:
    explicit FileSizeLimit(uint64_t bytes) {
        old_handler_ = std::signal(SIGXFSZ, SIG_IGN);
        set_ = ::getrlimit(RLIMIT_FSIZE, &old_) == 0;
        rlimit limit = old_;
        limit.rlim_cur = bytes;
        set_ = set_ && ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
    }
    ~FileSizeLimit() {
        if (set_) ::setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, old_handler_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

    [[nodiscard]] bool in_force() const { return set_; }

  private:
    rlimit old_{};
    sighandler_t old_handler_ = SIG_DFL;
    bool set_ = false;
};

}  // namespace ravelin::testing

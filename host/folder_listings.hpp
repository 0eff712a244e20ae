#pragma once
// The folder listings the Linux file system keeps. Looking a name up in other capitals needs
// the folder's listing, and a run asks once per file, so listings are kept per folder (host
// path) and checked against the folder's identity and modification time on every use; the
// program's own renames, deletions and new files update a kept listing in place instead of
// reading the folder again. At most a fixed number are kept; the least used goes first.
// Not safe for use from several threads at once.

#include <sys/types.h>

#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "host/file_system.hpp"

namespace ravelin::host {

class FolderListings {
  public:
    static constexpr std::size_t kMaxListings = 64;

    // What a folder held when it was last read: its names in Windows-1252 small letters, each
    // with the host names that fold to it.
    struct Listing {
        dev_t dev = 0;
        ino_t ino = 0;
        timespec mtime{};
        // The folder's time after the program's own last change to it, if any.
        timespec own_mtime{};
        // Read so soon after an outside change that a further one may share its time stamp.
        bool racy = false;
        uint64_t last_use = 0;
        std::unordered_map<std::string, std::vector<std::string>> by_folded;

        // Whether the listing holds this host name.
        [[nodiscard]] bool holds(const std::string& host_name) const;
    };

    // The kept listing of folder, read again when the folder changed; null when it cannot be
    // read.
    Listing* get(const std::string& folder);
    // Reads folder afresh and keeps what was read; with entries, every entry is delivered as
    // well. 76 when the folder is missing.
    [[nodiscard]] Error read(const std::string& folder, Listing** out,
                             std::vector<DirEntry>* entries = nullptr);
    // Whether a listing of folder is kept (without a look at the disk).
    [[nodiscard]] bool kept(const std::string& folder) const { return listings_.count(folder); }
    // Whether the kept listing of folder is up to date right now (dropped if it is not).
    bool current(const std::string& folder);
    // Brings a listing that was current before the program's own change up to date.
    void note_change(const std::string& folder, bool was_current, const std::string* removed,
                     const std::string* added);
    // Host names in folder equal to name (Windows-1252) without regard to case, each checked to
    // exist; the folder is read again when one is gone or expected is missing. An entry named
    // known is taken to exist without a check.
    std::vector<std::string> matches(const std::string& folder, std::string_view name,
                                     const std::string* expected,
                                     const std::string* known = nullptr);

    // How often a folder was read whole.
    [[nodiscard]] uint64_t reads() const { return reads_; }

  private:
    Listing* keep(const std::string& folder, Listing fresh);

    std::unordered_map<std::string, Listing> listings_;
    uint64_t use_counter_ = 0;
    uint64_t reads_ = 0;
};

}  // namespace ravelin::host

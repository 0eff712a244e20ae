#pragma once
// What makes the host refuse a rename whatever the names: the folder's file system mounted
// read-only, a folder that takes no writes, a folder or an entry that is immutable or
// append-only. The dry host asks these before a plan's renames (each folder once, each entry
// once, without opening it); the real host asks the folder once a rename has failed. So both
// name the same cause (rename_error_from_errno).

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "host/errors.hpp"
#include "host/posix/posix_fd.hpp"

namespace ravelin::host {

// What a folder answers to the changes of its entries, asked once.
struct FolderRefusal {
    // Creating, renaming and removing entries: a read-only mount, no write permission, the
    // folder immutable.
    Error writes = err::ok;
    // Renaming and removing entries: the same, or the folder append-only (it takes new entries).
    Error renames = err::ok;
    // Whether the file system can mark an entry immutable or append-only at all (statx's
    // attributes mask): where it cannot, no entry needs to be asked.
    bool entries_may_lock = false;
};
[[nodiscard]] FolderRefusal folder_refusal(const std::string& host_path);

// The error of a rename in a folder (a handle, or -1 and its host path) that failed with
// errno_value, with its cause: for EPERM the folder is asked whether it is itself immutable or
// append-only; otherwise it is the entry's own attributes.
[[nodiscard]] Error rename_refused(int errno_value, int dir, const std::string& path);

class Askers;

// Which entries of a folder are immutable or append-only (a rename of them fails), asked once
// per entry without opening it (statx), in parts. The parts are asked by the threads of an
// Askers while the plan goes on; the answer for an entry waits for its part, which the caller
// asks itself when no thread has begun it.
class LockedEntries {
  public:
    // host_path: the folder; names: the entries' host spellings, each followed by a NUL, ends[i]
    // where the i-th (slot i) ends, its NUL included; an empty one is not asked (it is never
    // renamed).
    LockedEntries(const std::string& host_path, std::string names, std::vector<uint32_t> ends);
    ~LockedEntries();
    LockedEntries(const LockedEntries&) = delete;
    LockedEntries& operator=(const LockedEntries&) = delete;

    // Whether the entry in that slot is immutable or append-only (false for a slot not asked).
    [[nodiscard]] bool locked(uint32_t slot);
    // The same without waiting: false when the answer is not there yet.
    [[nodiscard]] bool known(uint32_t slot, bool& locked) const;
    // Asks the next part no one has begun; false when there is none.
    bool ask_next();
    [[nodiscard]] uint32_t parts() const { return part_count_; }

  private:
    static constexpr uint32_t kPart = 256;
    enum : uint8_t { kWaiting, kTaken, kDone };
    void ask(uint32_t part);

    posix::Fd dir_;
    std::string names_;
    std::vector<uint32_t> ends_;
    std::vector<uint8_t> locked_;  // per slot, written by the part's asker before it is done
    std::unique_ptr<std::atomic<uint8_t>[]> parts_;
    uint32_t part_count_ = 0;
    std::atomic<uint32_t> next_{0};
};

// A few threads that ask the parts of the folders given them, in the order given, for as long
// as it lives (the folders must outlive it). They are started once there is enough to ask.
class Askers {
  public:
    Askers() = default;
    ~Askers();
    Askers(const Askers&) = delete;
    Askers& operator=(const Askers&) = delete;
    void add(LockedEntries& entries);

  private:
    static constexpr uint32_t kThreads = 11;  // at most, besides the caller's
    static constexpr uint32_t kStartAt = 16;  // parts given before the threads start
    void work();

    std::mutex mutex_;
    std::condition_variable more_;
    std::deque<LockedEntries*> queue_;
    uint32_t parts_given_ = 0;
    bool ending_ = false;
    std::vector<std::thread> threads_;
};

}  // namespace ravelin::host

/*
 * Finds out through statvfs, access and statx why renames in a folder fail, or would fail.
 * LockedEntries splits a folder's entries into parts, each with an atomic state that goes from
 * waiting to taken to done; whoever takes a part asks it and then publishes its answers. Askers
 * passes queued folders to its threads, while a caller that needs an answer takes parts itself, so
 * answers come even when no thread runs.
 */
#include "host/posix/rename_refusals.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <utility>

namespace ravelin::host {

namespace {

constexpr uint64_t kLocking = STATX_ATTR_IMMUTABLE | STATX_ATTR_APPEND;

// The attributes of what dir and name (or dir itself, name empty) lead to, without opening it
// and, for an entry, without following a link; false when it cannot be asked.
bool attributes_of(int dir, const char* name, struct statx& out, bool entry = true) {
    // With an empty name, AT_EMPTY_PATH makes statx answer for dir itself. AT_STATX_DONT_SYNC
    // accepts attributes already cached, which spares a network file system a round trip.
    const int flags = AT_STATX_DONT_SYNC | (entry ? AT_SYMLINK_NOFOLLOW : 0) |
                      (*name == '\0' ? AT_EMPTY_PATH : 0);
    return ::statx(dir, name, flags, 0, &out) == 0;
}

}  // namespace

FolderRefusal folder_refusal(const std::string& host_path) {
    FolderRefusal r;
    struct statvfs mount {};
    if (::statvfs(host_path.c_str(), &mount) == 0 && (mount.f_flag & ST_RDONLY) != 0) {
        r.writes = r.renames = err::read_only_file_system;
        return r;
    }
    // No write permission (EACCES), or the folder immutable (EPERM, also for root).
    if (::access(host_path.c_str(), W_OK | X_OK) != 0) {
        r.writes = r.renames = rename_error_from_errno(errno, true);
        return r;
    }
    struct statx self {};
    // When statx fails, both errors stay ok and entries_may_lock stays false.
    if (!attributes_of(AT_FDCWD, host_path.c_str(), self, false)) return r;
    if ((self.stx_attributes & STATX_ATTR_APPEND) != 0) r.renames = err::folder_read_only;
    r.entries_may_lock = (self.stx_attributes_mask & kLocking) != 0;
    return r;
}

Error rename_refused(int errno_value, int dir, const std::string& path) {
    bool folder_locked = false;
    // Only EPERM leaves open whether the folder or the entry is the cause, so other errors cost no
    // further call.
    if (errno_value == EPERM) {
        struct statx self {};
        const bool asked = dir >= 0 ? attributes_of(dir, "", self, false)
                                    : attributes_of(AT_FDCWD, path.c_str(), self, false);
        folder_locked = asked && (self.stx_attributes & kLocking) != 0;
    }
    return rename_error_from_errno(errno_value, folder_locked);
}

LockedEntries::LockedEntries(const std::string& host_path, std::string names,
                             std::vector<uint32_t> ends)
    : dir_(::open(host_path.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC)),
      names_(std::move(names)),
      ends_(std::move(ends)),
      locked_(ends_.size(), 0) {
    // Rounded up: 256 entries make one part, 257 make two. A folder that could not be opened has
    // no parts, and then every slot counts as not locked.
    part_count_ = !dir_.ok() ? 0 : static_cast<uint32_t>((ends_.size() + kPart - 1) / kPart);
    parts_ = std::make_unique<std::atomic<uint8_t>[]>(part_count_);
    for (uint32_t p = 0; p < part_count_; ++p) parts_[p].store(kWaiting);
}

LockedEntries::~LockedEntries() = default;

bool LockedEntries::ask_next() {
    for (uint32_t p = next_.fetch_add(1); p < part_count_; p = next_.fetch_add(1)) {
        uint8_t waiting = kWaiting;
        // The counter gives out each index once, but locked() may have taken that part out of
        // turn; the exchange then fails and the next index is tried.
        if (parts_[p].compare_exchange_strong(waiting, kTaken)) {
            ask(p);
            return true;
        }
    }
    return false;
}

void LockedEntries::ask(uint32_t part) {
    const uint32_t end =
        std::min<uint32_t>((part + 1) * kPart, static_cast<uint32_t>(ends_.size()));
    for (uint32_t s = part * kPart; s < end; ++s) {
        // A name starts where the one before it ends: with ends 2 and 5, slot 1 starts at offset
        // 2.
        const char* name = names_.data() + (s == 0 ? 0 : ends_[s - 1]);
        // An empty name would make statx answer for the folder itself.
        if (*name == '\0') continue;
        struct statx st {};
        locked_[s] = attributes_of(dir_.get(), name, st) && (st.stx_attributes & kLocking) != 0;
    }
    // Pairs with the acquire loads in known() and locked(): who sees kDone also sees the plain
    // bytes written to locked_ above.
    parts_[part].store(kDone, std::memory_order_release);
    parts_[part].notify_all();
}

bool LockedEntries::known(uint32_t slot, bool& locked) const {
    locked = false;
    if (part_count_ == 0 || slot >= ends_.size()) return true;
    if (parts_[slot / kPart].load(std::memory_order_acquire) != kDone) return false;
    locked = locked_[slot] != 0;
    return true;
}

bool LockedEntries::locked(uint32_t slot) {
    if (part_count_ == 0 || slot >= ends_.size()) return false;
    std::atomic<uint8_t>& part = parts_[slot / kPart];
    uint8_t state = part.load(std::memory_order_acquire);
    // A failed exchange puts the part's real state into state, so the loop below starts from taken
    // or done.
    if (state == kWaiting && part.compare_exchange_strong(state, kTaken)) {
        ask(slot / kPart);
        state = kDone;
    }
    // A part a thread is asking: meanwhile the caller asks parts still waiting itself.
    while (state != kDone) {
        if (!ask_next()) part.wait(kTaken, std::memory_order_acquire);
        state = part.load(std::memory_order_acquire);
    }
    return locked_[slot] != 0;
}

Askers::~Askers() {
    {
        const std::lock_guard<std::mutex> hold(mutex_);
        ending_ = true;
    }
    more_.notify_all();
    for (std::thread& t : threads_) t.join();
}

void Askers::add(LockedEntries& entries) {
    if (entries.parts() == 0) return;
    {
        const std::lock_guard<std::mutex> hold(mutex_);
        queue_.push_back(&entries);
        parts_given_ += entries.parts();
        if (threads_.empty() && parts_given_ >= kStartAt) {
            // A call costs about a microsecond, a part a millisecond.
            const unsigned cores = std::max(1U, std::thread::hardware_concurrency());
            // With 8 cores this gives 7 threads, with 16 the cap of 11, with one core none;
            // locked() then does the asking.
            const uint32_t n = std::min<uint32_t>(cores - 1, kThreads);
            for (uint32_t t = 0; t < n; ++t) threads_.emplace_back([this] { work(); });
        }
    }
    // Every thread may take a part of it.
    if (entries.parts() > 1)
        more_.notify_all();
    else
        more_.notify_one();
}

void Askers::work() {
    std::unique_lock<std::mutex> hold(mutex_);
    for (;;) {
        more_.wait(hold, [this] { return ending_ || !queue_.empty(); });
        if (ending_) return;
        // The folder stays at the front while it is asked, so that several threads can share its
        // parts.
        LockedEntries* entries = queue_.front();
        // The system calls run without the mutex, or add() and the other threads would wait for a
        // whole part.
        hold.unlock();
        const bool asked = entries->ask_next();
        hold.lock();
        // Nothing left there: the folder leaves the queue (if no other thread took it out).
        if (!asked && !queue_.empty() && queue_.front() == entries) queue_.pop_front();
    }
}

}  // namespace ravelin::host

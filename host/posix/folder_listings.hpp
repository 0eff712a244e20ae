#pragma once
// The folder listings the Linux file system keeps. Looking a name up in other capitals needs
// the folder's listing, a run asks once per file, and the guard against case twins needs to
// know every entry of the folder right before each rename: so listings are kept per folder
// (host path), each with the folder open (renames go through it by relative names).
//
// Where the kernel can tell (inotify, on local file systems), each kept folder is watched: the
// watch's events, read before every use, keep the listing true whoever changes the folder, and
// a listing nobody else changed can stand in for reading the folder again. Where no watch can
// be set (no inotify, its limits reached, network and FUSE file systems whose changes may come
// from elsewhere), a listing is checked against the folder's identity and modification time on
// every use, and the guard reads the folder afresh before each rename.
//
// The program's own renames, deletions and new files update a kept listing in place. At most
// kMaxListings are kept (and watched); the least used goes first. A kept listing is found by its
// path: a folder moved away by someone else drops out, but a folder whose parent someone else
// moves is not noticed. Not safe for use from several threads at once.

#include <sys/stat.h>
#include <sys/types.h>

#include <cstdint>
#include <ctime>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "host/file_system.hpp"
#include "host/key_index.hpp"
#include "host/posix/folder_watch.hpp"
#include "host/posix/posix_support.hpp"

namespace ravelin::host {

class FolderListings {
  public:
    static constexpr std::size_t kMaxListings = 64;
    static constexpr uint32_t kNoSlot = UINT32_MAX;
    // The program's own renames whose events are awaited at most (a batch's renames fit).
    static constexpr std::size_t kMostOwnRenames = 1 << 16;

    // Looks names up by string_view without making a string of them. Deliberately not noexcept:
    // libstdc++ then keeps each entry's hash code beside it, so that a lookup in a folder of
    // many thousand names does not hash the names it passes again.
    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const {
            return std::hash<std::string_view>{}(s);
        }
    };

    // While a run holds its folders open (a session), each folder is opened and looked at
    // through the handle the opener gives for it: kByPath for a folder that is none of the run's,
    // kRefused (errno set) for one that cannot be reached without following a link.
    class Opener {
      public:
        static constexpr int kByPath = -2;
        static constexpr int kRefused = -1;
        virtual int folder_fd(const std::string& folder) = 0;

      protected:
        ~Opener() = default;
    };
    void set_opener(Opener* opener) { opener_ = opener; }

    FolderListings() = default;
    ~FolderListings();
    FolderListings(const FolderListings&) = delete;
    FolderListings& operator=(const FolderListings&) = delete;

    // One kept folder listing: the folder open, its entries in the order the folder listed them
    // (a gone entry leaves a dead slot), each entry's key (its case-folded name)
    // and the index that finds the entries of a key. Its data is its own: the store works on it
    // through its operations.
    class Listing {
      public:
        [[nodiscard]] bool watched() const { return watch >= 0; }
        // The folder itself, open.
        [[nodiscard]] int dir_fd() const { return dir.get(); }
        [[nodiscard]] dev_t device() const { return dev; }
        [[nodiscard]] ino_t inode() const { return ino; }
        // Which reading of the folder this is (unique among all listings ever kept), and how
        // many entries were added, removed or renamed in it since.
        [[nodiscard]] uint64_t reading_number() const { return reading; }
        [[nodiscard]] uint64_t change_count() const { return changes; }
        // Whether someone else changed the folder since it was read (watched folders).
        [[nodiscard]] bool others_changed() const { return changed_by_others; }
        [[nodiscard]] const std::string& host_name(uint32_t slot) const { return hosts[slot]; }
        // How many entries it holds.
        [[nodiscard]] std::size_t size() const { return hosts.size() - dead; }

        // Find: the slot holding this host name, or kNoSlot; key: the name's key, when known.
        [[nodiscard]] uint32_t slot_of(std::string_view host_name) const;
        [[nodiscard]] uint32_t slot_of(std::string_view host_name, std::string_view key) const;
        // Whether the listing holds this host name.
        [[nodiscard]] bool holds(std::string_view host_name) const {
            return slot_of(host_name) != kNoSlot;
        }
        // Twin: whether another entry than `self` (a host name) equals `folded` without regard
        // to case.
        [[nodiscard]] bool has_twin(std::string_view folded, std::string_view self) const;
        // The live entries, in order.
        void copy_entries(std::vector<DirEntry>& out) const;
        // Hands each live entry to visit, in the order copy_entries gives them.
        void visit_entries(const std::function<void(const DirEntryView&)>& visit) const;

        // Add, remove, rename: an entry (key: its key) comes, goes or takes a new name
        // (new_key: the new host name's key).
        void add(DirEntry e, std::string key);
        void remove(uint32_t slot);
        void remove(std::string_view host_name);
        void rename(uint32_t slot, std::string_view new_host, const std::string& new_key);
        // The same, told by the watch: someone else added or removed an entry.
        void add_by_others(DirEntry e, std::string key);
        void remove_by_others(std::string_view host_name);
        // Any event of the watch counts as a change, also one that leaves the listing as it is.
        void count_change() { ++changes; }
        [[nodiscard]] bool is_folder(uint32_t slot) const { return (marks[slot] & kFolder) != 0; }
        [[nodiscard]] bool renamable(uint32_t slot) const {
            return (marks[slot] & kRenamable) != 0;
        }
        // The host names of the entries with this key (small letters), in the key's order.
        void host_names_of_key(std::string_view key, std::vector<std::string>& out) const;

        // Reading: the folder's status and watch (-1: none) first, then each entry with its
        // key, then the folder itself, which builds the index.
        void begin_reading(const struct stat& st, int watch_id);
        void read_entry(DirEntry e) { store(std::move(e)); }
        void end_reading(posix::Fd folder);
        // The watch (-1: none), and giving it up to a later reading of the same folder.
        [[nodiscard]] int watch_id() const { return watch; }
        void give_up_watch() { watch = -1; }
        // Whether the folder's status is the one read (unwatched: the same folder, untouched
        // since); still_as_read also asks that the reading was not too close to a change.
        [[nodiscard]] bool same_stamp(const struct stat& st) const;
        [[nodiscard]] bool still_as_read(const struct stat& st) const {
            return !racy && same_stamp(st);
        }
        // Kept by the store: the stamp of the program's own last change carried over from an
        // earlier reading, whether this reading may lack a change made in the same instant, its
        // number, and when it was last used.
        void carry_own_stamp(const Listing& earlier) { own_mtime = earlier.own_mtime; }
        void judge_racy();
        void set_reading(uint64_t number) { reading = number; }
        void used(uint64_t at) { last_use = at; }
        [[nodiscard]] uint64_t last_used() const { return last_use; }
        // Unwatched: takes the folder's time stamp after the program's own change.
        void take_own_stamp();

      private:
        // What is kept of an entry beside its host name.
        enum Mark : uint8_t {
            kLive = 1,    // not a gone entry's slot
            kFolder = 4,  // the DirEntry's flags
            kLink = 8,
            kHidden = 16,
            kRenamable = 32,
        };
        // Appends an entry to the slots, not yet in the index.
        uint32_t store(DirEntry e);
        // Whether slot's key (made from its host name, as for an entry read) is key.
        [[nodiscard]] bool has_key(uint32_t slot, std::string_view key) const;
        // The first slot of key's chain, or kNoSlot.
        [[nodiscard]] uint32_t first_with_key(std::string_view key) const;
        // Puts slot (which has a key: key, whose hash is h) at the head of its key's chain.
        void fold(uint32_t slot, std::string_view key);
        void fold(uint32_t slot, std::string_view key, std::size_t h);
        // The same lookup with the key's hash.
        [[nodiscard]] uint32_t slot_of(std::string_view host_name, std::string_view key,
                                       std::size_t h) const;
        // Takes slot out of its key's chain (before its key changes).
        void unfold(uint32_t slot);

        posix::Fd dir;   // the folder itself
        int watch = -1;  // the inotify watch; -1 when the folder is not watched
        bool changed_by_others = false;
        dev_t dev = 0;
        ino_t ino = 0;
        // Unwatched folders: the time stamp when read, and after the program's own last change.
        timespec mtime{};
        timespec own_mtime{};
        // Unwatched: read so soon after an outside change that a further one may share its time.
        bool racy = false;
        uint64_t last_use = 0;
        uint64_t reading = 0;
        uint64_t changes = 0;

        // Per slot, the host name (empty in a gone entry's slot) and its marks. An entry's key
        // is made from its host name when it is needed: a folder of a million names costs a few
        // dozen bytes per name beside the names themselves.
        std::vector<std::string> hosts;
        std::vector<uint8_t> marks;
        // The next slot with the same key (kNoSlot ends the chain).
        std::vector<uint32_t> next_twin;
        // The slot a lookup found last and its key's hash, until that slot changes: a rename
        // right after its lookup needs no key of its old name.
        mutable uint32_t found_slot = kNoSlot;
        mutable std::size_t found_hash = 0;
        std::size_t dead = 0;
        // Case-folded keys -> first slot of that key's chain. A name is found through
        // its key, so that a rename touches two places of the index, not four.
        KeyIndex folded;
    };

    // The kept listing of folder, brought up to date (read again when that cannot be done in
    // place); null when it cannot be read.
    Listing* get(const std::string& folder);
    // Reads folder afresh and keeps what was read. 76 when the folder is missing.
    [[nodiscard]] Error read(const std::string& folder, Listing** out);
    // The kept listing of folder as it stands, or null (no look at the disk).
    Listing* find(const std::string& folder);
    // The kept listing of folder when it is watched, as it stands without reading the watch
    // (counts as a use); otherwise null.
    Listing* watched(const std::string& folder);
    [[nodiscard]] bool kept(const std::string& folder) const {
        return listings_.count(folder) != 0;
    }
    // Whether the kept listing of folder is up to date right now (dropped if it is not).
    bool current(const std::string& folder);
    // Brings a listing that was current before the program's own change up to date: removed
    // and added (host names) together are a rename of one entry.
    void note_change(const std::string& folder, bool was_current, const std::string* removed,
                     const std::string* added);
    // The program renamed old_host to new_host in a listing that was current just before.
    void renamed(const std::string& folder, Listing& l, std::string_view old_host,
                 std::string_view new_host);
    // The same for the entry in slot; new_key, when given, is the new host name's key.
    void renamed(const std::string& folder, Listing& l, uint32_t slot, std::string_view new_host,
                 const std::string* new_key = nullptr);
    // Drops the listings of a folder and of every folder below it (the program moved it).
    void forget(const std::string& folder);
    // The same for the entry name of folder.
    void forget(const std::string& folder, std::string_view name);
    // Drops the listing of folder alone (and its watch), when a caller works without one.
    void release(const std::string& folder);
    // Reads what the watches have seen since and applies it.
    void catch_up();

    // Host names in folder equal to name without regard to case. The folder is
    // read again when expected is missing and, where it is not watched, when a name is gone
    // (each one found is checked to exist; an entry named known is taken to exist).
    std::vector<std::string> matches(const std::string& folder, std::string_view name,
                                     const std::string* expected,
                                     const std::string* known = nullptr);

    // Moves on whenever the watches tell of a change by someone else (or of lost events).
    [[nodiscard]] uint64_t outside_changes() const { return outside_changes_; }
    // How often a folder was read whole.
    [[nodiscard]] uint64_t reads() const { return reads_; }
    // How often the watches were read.
    [[nodiscard]] uint64_t watch_reads() const { return watch_.reads(); }
    // How many listings are kept now.
    [[nodiscard]] std::size_t size() const { return listings_.size(); }
    // Moves on whenever a listing is kept or dropped.
    [[nodiscard]] uint64_t epoch() const { return epoch_; }
    // How many folders are watched now.
    [[nodiscard]] std::size_t watches() const { return folder_of_watch_.size(); }

  private:
    Listing* keep(const std::string& folder, Listing fresh);
    // The folder's own status (through the opener's handle where it gives one); false with
    // errno set when it cannot be had.
    bool stat_folder(const std::string& folder, struct stat& st);
    // Whether folder holds an entry of this host name.
    bool holds_entry(const std::string& folder, const std::string& host_name);
    // The listing of folder, looked for first where the last one was found.
    std::unordered_map<std::string, Listing>::iterator locate(const std::string& folder);
    void drop(std::unordered_map<std::string, Listing>::iterator it);

    std::unordered_map<std::string, Listing> listings_;
    std::unordered_map<int, std::string> folder_of_watch_;
    FolderWatch watch_;
    // The listing last found (valid while epoch_ is last_epoch_; every drop or keep moves on).
    std::unordered_map<std::string, Listing>::iterator last_;
    std::unordered_map<std::string, Listing>::iterator before_last_;
    uint64_t epoch_ = 1;
    uint64_t last_epoch_ = 0;
    // The program's own renames in watched folders whose events the watch has not told yet,
    // in order: each one's two events are recognised without a look at the listing when they
    // come in their turn (other events may come between). The names lie in own_names_.
    struct OwnRename {
        int watch;
        uint32_t from_at, from_size, to_size;  // the new name follows the old one
    };
    [[nodiscard]] std::string_view own_from(const OwnRename& o) const {
        return std::string_view(own_names_).substr(o.from_at, o.from_size);
    }
    [[nodiscard]] std::string_view own_to(const OwnRename& o) const {
        return std::string_view(own_names_).substr(o.from_at + o.from_size, o.to_size);
    }
    void forget_own_renames() {
        own_.clear();
        own_names_.clear();
        own_next_ = 0;
        own_cookie_ = 0;
    }
    std::vector<OwnRename> own_;
    std::string own_names_;
    std::size_t own_next_ = 0;  // the first one whose events are still to come
    uint32_t own_cookie_ = 0;   // the cookie of its first event, once seen
    std::string new_key_;       // reused by every rename
    Opener* opener_ = nullptr;
    uint64_t use_counter_ = 0;
    uint64_t readings_ = 0;
    uint64_t outside_changes_ = 0;
    uint64_t reads_ = 0;
};

}  // namespace ravelin::host

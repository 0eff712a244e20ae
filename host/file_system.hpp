#pragma once
// The one way the program reaches the file system. Every path is a full path in the
// program's form of a text (UTF-8, the host's own bytes; see text.hpp), folders separated by '/'.
// Paths are looked up name by name without regard to case: the exact entry if it exists, else the
// one entry equal without regard to case; two such entries and no exact one is "not found".
//
// Outside a session every call opens and closes what it uses; nothing stays open between calls,
// except a file opened with open_append (the undo journal and a run's logbook stay open for a
// whole run). A run opens a session (open_session) for its length: see Session.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "host/errors.hpp"
#include "host/meta/metadata_source.hpp"

namespace ravelin::host {

inline constexpr char kSeparator = '/';

struct DirEntry {
    std::string name;        // the name as the program spells it: the host's bytes
    std::string host_name;   // the name exactly as the host spells it (UTF-8 bytes on Linux)
    bool is_folder = false;  // a link counts as what it points to
    bool is_link = false;    // a symbolic link: a name of its own, never a way into a folder
    bool hidden = false;
    // False when the name holds a control character, which no journal line may hold: such an
    // entry is listed and shown but never renamed.
    bool renamable = true;
};

// An entry as a listing holds it, its names lent for the moment it is handed over (see
// FileSystem::list_each).
struct DirEntryView {
    std::string_view name;
    std::string_view host_name;
    bool is_folder = false;
    bool is_link = false;
    bool hidden = false;
    bool renamable = true;
};

// What tells whether a folder's entries changed: its identity and modification time.
struct FolderStamp {
    uint64_t device = 0;
    uint64_t inode = 0;
    int64_t seconds = 0;
    int64_t nanoseconds = 0;
    // Where the host watches the folder, the stamp is its watch's instead of the time: which
    // reading of the folder, and how many changes of its entries since (both 0 otherwise).
    uint64_t watch_reading = 0;
    uint64_t watch_changes = 0;
    // False while the folder changed so recently that a further change could still leave the
    // same time: such a stamp proves nothing.
    bool settled = false;

    [[nodiscard]] bool same_as(const FolderStamp& o) const {
        return device == o.device && inode == o.inode && seconds == o.seconds &&
               nanoseconds == o.nanoseconds && watch_reading == o.watch_reading &&
               watch_changes == o.watch_changes;
    }
};

// Which folder a folder is, whatever its path: its device and inode.
struct FolderIdentity {
    uint64_t device = 0;
    uint64_t inode = 0;
    [[nodiscard]] bool operator==(const FolderIdentity&) const = default;
};

// See FileSystem::session_start.
struct SessionStart {
    bool known = false;
    std::string folder;  // as given to open_session, ending in the separator
    FolderIdentity id{};
};

struct Attributes {
    bool hidden = false;
    bool read_only = false;
};

// What an append came to, and the file's size before it (-1 when the append created the file).
struct [[nodiscard]] Appended {
    Error error = err::ok;
    int64_t size_before = 0;
    [[nodiscard]] bool ok() const { return error == err::ok; }
};

// A file kept open for appending, for the length of one run (or one restore). Every append is
// one write at the file's end, so the bytes on disk after each append are the same as with
// FileSystem::append_text; a kill loses nothing more.
//
// Lifetime: the owner closes it (by destroying it) when the run ends, however it ends (the
// last file, End, an error), and before anyone else (the program included) deletes, renames,
// truncates or rewrites the file by its path. It must not outlive the FileSystem that opened it.
class OpenFile {
  public:
    virtual ~OpenFile() = default;  // closes the file
    // Appends the bytes with one write, and tells the file's size before this append. A write
    // cut short (the disk full) is cut back to that size and reported (61; other failures as
    // FileSystem's errors).
    virtual Appended append(std::string_view bytes) = 0;
    // Cuts the file back to a size: the journal takes back a record whose rename failed.
    [[nodiscard]] virtual Error truncate(uint64_t size) = 0;
    // Brings what was written to the disk (once, when a run ends).
    [[nodiscard]] virtual Error sync() = 0;
    // Writes bytes over the file's own at an offset within it (the file keeps its size): the
    // journal marks a record in place. A file that cannot answers 5, and is left as it was.
    [[nodiscard]] virtual Error overwrite(uint64_t offset, std::string_view bytes) {
        (void)offset;
        (void)bytes;
        return err::invalid_argument;
    }
    // The file's mark: a short text kept with the file and not among its bytes, so that it
    // moves with the file under any name; the next sync brings it to the disk. A file that
    // cannot keep one answers 5.
    [[nodiscard]] virtual Error set_mark(std::string_view text) {
        (void)text;
        return err::invalid_argument;
    }
};

// A run's hold on the folders it works in, from open_session until it is destroyed (at the end
// of the run, however it ends). While it is open, the file system keeps what it learnt between
// calls (converted paths, the folder of the last rename, the restore's open folder), and the
// start folder and every folder below it that a call reaches are opened once, each below its
// parent's handle and without following a link: lists, renames and descents go through those
// handles. A folder replaced meanwhile (by a link or another folder) is not followed; calls on it
// and on its entries fail (76). One session at a time: opening another while one is open is refused
// (open_session gives null), and the open one goes on as it was.
// It must not outlive the FileSystem that opened it.
class Session {
  public:
    Session() = default;
    virtual ~Session() = default;
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;
};

// A file opened for appending (see FileSystem::open_append): file is null unless error is ok.
struct [[nodiscard]] Opened {
    Error error = err::ok;
    std::unique_ptr<OpenFile> file{};
    bool created = false;  // whether the open made the file
    [[nodiscard]] bool ok() const { return error == err::ok; }
};

class FileSystem {
  public:
    virtual ~FileSystem() = default;

    // Each call has several callers, or the reason it is one of the file system's own is
    // written beside it; what is made of the others is no call of its own (open_session, list).

    // Opens a session for a run (see Session); null while another is open. start_folder is the
    // folder the user chose (as the window listed it), ending in '/'; empty for a run without
    // one (the restore): then the session keeps only what it learnt. The folder is the one the
    // window listed: a start folder that is another folder by now (swapped since) makes every
    // call below it fail.
    [[nodiscard]] std::unique_ptr<Session> open_session(const std::string& start_folder) {
        return open_session_at(start_folder, nullptr);
    }
    // The same, for a restore: the start folder is taken only when it is the folder a run
    // worked in, by its identity (device and inode) as that run's session gave it; any other
    // folder there by now (swapped since, a link to another) makes every call below it fail.
    [[nodiscard]] std::unique_ptr<Session> open_session_as(const std::string& start_folder,
                                                           const FolderIdentity& id) {
        return open_session_at(start_folder, &id);
    }
    // Both of them: with expected, the start folder is taken only as that folder. Without
    // handles of its own, a file system opens a session that holds nothing.
    [[nodiscard]] virtual std::unique_ptr<Session> open_session_at(const std::string& start_folder,
                                                                   const FolderIdentity* expected) {
        (void)start_folder;
        (void)expected;
        return std::make_unique<Session>();
    }

    // The start folder of the open session as its handle holds it: the folder as the caller
    // gave it and its identity. known is false without a session, without a start folder, or
    // when the start folder was not taken (see open_session).
    [[nodiscard]] virtual SessionStart session_start() const { return {}; }

    // Every entry of a folder (hidden ones included, "." and ".." left out), read whole: the
    // entries list_each hands over, each copied.
    Result<std::vector<DirEntry>> list(const std::string& folder) {
        std::vector<DirEntry> entries;
        const Error e = list_each(
            folder, [&entries](std::size_t count) { entries.reserve(count); },
            [&entries](const DirEntryView& v) {
                entries.push_back({std::string(v.name), std::string(v.host_name), v.is_folder,
                                   v.is_link, v.hidden, v.renamable});
            });
        if (e != err::ok) return failed(e, folder);
        return {err::ok, std::move(entries)};
    }

    // The same entries handed to visit one by one, in the order the folder lists them, without
    // a copy of each, after begin is told how many there are: for a caller that keeps them in a
    // form of its own (the window's list of a large folder). Neither may call the file system.
    virtual Error list_each(const std::string& folder,
                            const std::function<void(std::size_t count)>& begin,
                            const std::function<void(const DirEntryView&)>& visit) = 0;

    // Looks one entry up: its name as the folder lists it. With include_hidden false, hidden
    // entries are not seen.
    virtual Result<std::string> find(const std::string& path, bool include_hidden) = 0;

    // Whether the folder of path lists an entry of exactly the last name of path (capitals and
    // small letters as written; an entry that is listed but never renamed, see DirEntry, never
    // counts). The answer comes from the listing the file system keeps of the folder, which it
    // reads first where it keeps none that is current; the program's own renames keep it true.
    // The folder's errors as list() gives them. Without a listing of its own, a file system
    // answers from list(), whole. (The restore's, record after record: only the file system
    // knows whether its kept listing is current, without reading the folder again.)
    virtual Result<bool> lists_exactly(const std::string& path) {
        const std::size_t slash = path.rfind(kSeparator);
        if (slash == std::string::npos || slash + 1 == path.size()) return {err::ok, false};
        Result<std::vector<DirEntry>> listed = list(path.substr(0, slash + 1));
        if (!listed.ok()) return {listed.error};
        const std::string_view name = std::string_view(path).substr(slash + 1);
        for (const DirEntry& e : listed.value())
            if (e.renamable && e.name == name) return {err::ok, true};
        return {err::ok, false};
    }

    // The path as the disk spells it (each name resolved as above); a folder keeps its
    // trailing '/'. 53 when the last name is missing, 76 when a folder on the way is.
    virtual Result<std::string> resolve(const std::string& path) = 0;

    // Renames the last name of old_path to the last name of new_path. The folder part of
    // new_path must resolve to the folder of old_path; the new name must be non-empty, not "."
    // or "..", and hold no separator, NUL or control character (5). Any other entry of the
    // folder equal to the new name without regard to case is 58; a change of case only is
    // allowed. Nothing is ever replaced.
    //
    // With Clash::exact only an entry of exactly the new name blocks it: the restore gives a
    // file back the name it had beside another one that differs only in case. Clash::exact_old
    // is Clash::exact where the old name counts only as the folder lists it exactly
    // (lists_exactly), else 53: the restore's change of capitals back, which must not take
    // another file found under the name in other capitals.
    enum class Clash : uint8_t { ignoring_case, exact, exact_old };
    [[nodiscard]] virtual Error rename(const std::string& old_path, const std::string& new_path,
                                       Clash clash = Clash::ignoring_case) = 0;

    // A batch of renames: between begin_batch and end_batch the guard against case twins may
    // leave its look at what other programs made meanwhile to end_batch, which takes back each
    // rename of the batch that a twin made by then turned into a clash (the file gets its old
    // name back). end_batch returns which renames were taken back, in ascending order, each as
    // its place among the batch's rename calls (0 the first); a taken-back rename counts as
    // refused (58). Without batches every rename is checked on its own. (The write-ahead's:
    // only the file system knows what its watches saw, and which renames a twin undid.)
    virtual void begin_batch() {}
    [[nodiscard]] virtual std::vector<std::size_t> end_batch() { return {}; }

    // Deletes a file (never a folder).
    [[nodiscard]] virtual Error remove(const std::string& path) = 0;

    // Hidden cannot be set on Linux (it is the leading dot) and is ignored there; read_only
    // false gives the owner write permission back.
    [[nodiscard]] virtual Error set_attributes(const std::string& path,
                                               const Attributes& attributes) = 0;

    // Text files: bytes are written as given (callers supply CR LF). Append creates a missing
    // file; write creates or empties it. read gives the whole file.
    virtual Appended append_text(const std::string& path, std::string_view bytes) = 0;
    [[nodiscard]] virtual Error write_text(const std::string& path, std::string_view bytes) = 0;
    // Opens a text file for appending for a whole run (see OpenFile), found as append_text finds
    // it; a missing file is created (Opened::created tells whether it was).
    virtual Opened open_append(const std::string& path) = 0;
    virtual Result<std::string> read_text(const std::string& path) = 0;
    // Cuts a file back to a size: the journal takes back a record whose rename failed.
    [[nodiscard]] virtual Error truncate(const std::string& path, uint64_t size) = 0;
    // The mark of a file (see OpenFile::set_mark): "" when it has none or cannot have one.
    virtual Result<std::string> read_mark(const std::string& path) {
        (void)path;
        return {err::ok, {}};
    }
    // For the program's own files only: moves a file onto another's name in the same folder,
    // replacing it in one step (the other is never seen missing). 5 where that cannot be done.
    // (The journal's marks: no other call replaces anything.)
    [[nodiscard]] virtual Error replace(const std::string& old_path, const std::string& new_path) {
        (void)old_path;
        (void)new_path;
        return err::invalid_argument;
    }
    // Brings a folder's entries (creations, removals, renames in it) to the disk.
    [[nodiscard]] virtual Error sync_folder(const std::string& /*folder*/) { return err::ok; }

    // The stamp of a folder: while it stays the same, no entry was added, removed or renamed.
    virtual Result<FolderStamp> folder_stamp(const std::string& folder) = 0;

    // What a new name may take from the file at path beyond its name (its dates, a song's
    // tags), each read on its first question, through the handle of the file's folder. A file
    // that cannot be reached answers nothing; a file system without files gives null. (The
    // replace action's: only the file system holds the folder's handle the file is read through.)
    [[nodiscard]] virtual std::unique_ptr<meta::MetadataSource> metadata(const std::string& path) {
        (void)path;
        return nullptr;
    }

    // Mount points of real file systems, each ending in '/', root first.
    [[nodiscard]] virtual std::vector<std::string> volumes() = 0;

    // For the program's own files only: makes the folder path (its parent must exist; one
    // already there is fine), and moves a file into another folder of the same disk under a
    // new name, never replacing anything.
    [[nodiscard]] virtual Error make_folder(const std::string& path) = 0;
    [[nodiscard]] virtual Error move(const std::string& old_path, const std::string& new_path) = 0;
};

}  // namespace ravelin::host

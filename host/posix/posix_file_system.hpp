#pragma once
// The FileSystem on Linux. Program paths are host paths as they are; names are
// looked up without regard to case as file_system.hpp describes, with the help of the folder
// listings it keeps (folder_listings.hpp). Not safe for use from several threads at once.

#include <sys/stat.h>
#include <sys/types.h>

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "host/file_system.hpp"
#include "host/posix/folder_listings.hpp"

namespace ravelin::host {

class PosixFileSystem final : public FileSystem, private FolderListings::Opener {
  public:
    // Making one ignores SIGXFSZ for the whole process: a write past a file-size limit
    // (ulimit -f) then fails with EFBIG, which is reported as a full disk (61), instead of
    // ending the program.
    PosixFileSystem() : PosixFileSystem(own_listings_) {}
    // Keeps its folder listings in the given store (tests look at how often it reads).
    explicit PosixFileSystem(FolderListings& listings);
    PosixFileSystem(const PosixFileSystem&) = delete;
    PosixFileSystem& operator=(const PosixFileSystem&) = delete;

    [[nodiscard]] std::unique_ptr<Session> open_session_at(
        const std::string& start_folder, const FolderIdentity* expected) override;  // a session
    [[nodiscard]] SessionStart session_start() const override;
    Error list_each(const std::string& folder, const std::function<void(std::size_t count)>& begin,
                    const std::function<void(const DirEntryView&)>& visit) override;
    Result<bool> lists_exactly(const std::string& path) override;
    Result<std::string> find(const std::string& path, bool include_hidden) override;
    Result<std::string> resolve(const std::string& path) override;
    [[nodiscard]] Error rename(const std::string& old_path, const std::string& new_path,
                               Clash clash = Clash::ignoring_case) override;
    void begin_batch() override;  // the batch: posix_guarded_rename.cpp
    [[nodiscard]] std::vector<std::size_t> end_batch() override;
    [[nodiscard]] Error remove(const std::string& path) override;
    [[nodiscard]] Error set_attributes(const std::string& path,
                                       const Attributes& attributes) override;
    Appended append_text(const std::string& path, std::string_view bytes) override;
    [[nodiscard]] Error write_text(const std::string& path, std::string_view bytes) override;
    Opened open_append(const std::string& path) override;
    Result<std::string> read_text(const std::string& path) override;
    [[nodiscard]] Error truncate(const std::string& path, uint64_t size) override;
    Result<FolderStamp> folder_stamp(const std::string& folder) override;
    [[nodiscard]] Error sync_folder(const std::string& folder) override;  // posix_sync.cpp
    [[nodiscard]] std::vector<std::string> volumes() override;
    [[nodiscard]] std::unique_ptr<meta::MetadataSource> metadata(
        const std::string& path) override;  // posix_metadata.cpp
    [[nodiscard]] Error make_folder(const std::string& path) override;
    [[nodiscard]] Error move(const std::string& old_path, const std::string& new_path) override;
    [[nodiscard]] Error replace(const std::string& old_path,
                                const std::string& new_path) override;  // posix_own_files.cpp
    Result<std::string> read_mark(const std::string& path) override;    // posix_text_files.cpp

  private:
    struct Resolved {             // a program path turned into host names
        std::string folder;       // host path of the folder holding the entry; empty for "/"
        std::string name;         // host name of the entry; empty for "/"
        std::string full;         // host path of the entry
        std::string spelled;      // the whole path, trailing '/' kept
        std::string listed_name;  // the last name as listed
        // The entry's own status (links not followed), when the lookup already read it.
        struct stat st {};
        bool have_st = false;
        // False when the path was taken as written without looking at the disk.
        bool checked = true;
    };
    class OpenSession;

    // --- the session (posix_session.cpp) ---
    struct FolderHandle {
        posix::Fd fd;
        dev_t dev = 0;
        ino_t ino = 0;
        // Whether the folder tells names apart by case (see names_by_case): -1 not asked yet.
        mutable int8_t by_case = -1;
        // The names its file system cannot hold (a NameLimits): -1 not asked yet.
        mutable int8_t limits = -1;
    };
    // What is kept from one call to the next, with what it answers by itself: owned by the open
    // session (OpenSession), and gone with it; outside a session each call that keeps anything
    // has one of its own (CallState), gone when the call returns. So nothing kept is ever
    // dropped by hand.
    class SessionState {
      public:
        // The start folder as its handle holds it (see FileSystem::session_start).
        [[nodiscard]] SessionStart start_of() const;
        // The handle of a host folder in the start folder's tree, each folder opened below its
        // parent's handle; kByPath outside it (or unconfined), kRefused (errno set) for one that
        // cannot be reached without following a link.
        [[nodiscard]] int handle_of(const std::string& folder);
        // The program renamed name in folder to new_name: the lookups through it and the
        // handles of it (or below it) are given up.
        void renamed(const std::string& folder, std::string_view name, std::string_view new_name);
        // A folder path looked up name by name lately, as long as that lookup still stands
        // (see session_knows), and the keeping of one (see session_learnt).
        [[nodiscard]] bool knows(std::string_view path, int spelling, Resolved& out,
                                 FolderListings& listings) const;
        void learnt(std::string_view path, int spelling, const Resolved& found,
                    FolderListings& listings);

        bool confined = false;  // a start folder was given: its tree is reached by handles only
        bool start_ok = false;  // the start folder is the one the window listed
        std::string start;      // its host path
        std::string given;      // as the caller gave it
        FolderIdentity start_id{};
        // Host path -> the folder opened below its parent's handle (the start folder first).
        std::unordered_map<std::string, FolderHandle> handles;
        std::string last;  // the folder last asked for, and its handle
        const FolderHandle* last_handle = nullptr;
        // The folder of the last rename as the program spelled it (ending in '/'), and its host
        // path.
        std::string folder_spelled;
        std::string folder_host;
        // The names of the rename under way in host form, and the new one in small letters.
        std::string old_host;
        std::string new_host;
        std::string key;
        std::string stamp_folder;  // the folder folder_stamp was last asked for
        std::string stamp_path;    // its host path
        bool stamp_plain = false;  // whether it is plainly written
        // Set when a rename's guard has just read the watches (the next rename or folder_stamp
        // clears it).
        bool watch_just_read = false;
        // The folder the restore renames in, open while its renames stay in it.
        posix::Fd restore_dir;
        std::string restore_folder;
        // The restore's renames in watched folders since the watches were last read; the folder
        // whose kept listing the restore renames in, how often it did, whether it gave it up.
        uint32_t restore_unread = 0;
        std::string restore_counted;
        std::size_t restore_kept = 0;
        bool restore_gave_up = false;
        std::string listed_host;  // the name lists_exactly asks for, in host form
        std::string forget_path;  // reused by session_renamed
        // Folder paths looked up name by name lately (a walk's new paths spell the folder in
        // other capitals, file after file), with what they came to: see session_knows.
        struct KnownFolder {
            std::string path;  // as asked for
            int spelling = 0;
            Resolved found;
            // The listings a name was found in in other capitals: which reading, how many
            // changes since.
            struct Used {
                std::string folder;
                uint64_t reading = 0;
                uint64_t changes = 0;
            };
            std::vector<Used> used;
        };
        std::array<KnownFolder, 4> known;
        std::size_t known_next = 0;
        // The folder part of a run's new paths in other capitals last found to name the folder
        // of its old paths (see session_same_folder), and when that was last seen to stand.
        std::string alias_old, alias_new, alias_host;
        std::vector<KnownFolder::Used> alias_used;
        uint64_t alias_outside = 0;
        uint64_t alias_epoch = 0;
    };
    // Outside a session, gives the call a state of its own for its length.
    class CallState {
      public:
        // Within a session (a run's every call) nothing is made.
        explicit CallState(PosixFileSystem& fs) : fs_(fs), outside_(fs.state_ == nullptr) {
            if (outside_) fs_.state_ = &own_.emplace();
        }
        ~CallState() {
            if (outside_) fs_.state_ = nullptr;
        }
        CallState(const CallState&) = delete;
        CallState& operator=(const CallState&) = delete;

      private:
        PosixFileSystem& fs_;
        bool outside_;
        std::optional<SessionState> own_;
    };
    [[nodiscard]] bool confined() const { return state_ != nullptr && state_->confined; }
    // The handle of a host folder in the session's tree; kByPath for a folder outside it (or no
    // session), kRefused (errno set) for one that cannot be reached without following a link.
    int folder_fd(const std::string& folder) override;
    // Whether a kept listing of folder is of the folder the session holds (true outside one).
    [[nodiscard]] bool of_session(const std::string& folder, const FolderListings::Listing* l);
    // Takes folder_part (ending in the separator) as the folder of the quick routes when it is
    // the one taken last or is plainly written (its host spelling then in folder_host); false
    // otherwise.
    [[nodiscard]] bool take_folder(std::string_view folder_part);
    // Whether the folder of the handle folder_fd gave last tells names apart by case, with no
    // folding of its own: there a rename finds its old name only as written.
    [[nodiscard]] bool names_by_case();
    // The kept listing of folder when it is current, else the folder read now.
    Error current_listing(const std::string& folder, FolderListings::Listing*& l);
    // l if it is of the session's folder, else the folder read afresh through its handle.
    FolderListings::Listing* session_listing(const std::string& folder, FolderListings::Listing* l);
    // The program renamed name in folder: a handle of it (or below it) is given up.
    void session_renamed(const std::string& folder, std::string_view name,
                         std::string_view new_name);
    // A folder path (ending in '/') the session looked up name by name lately, as long as that
    // lookup still stands: each listing a name was found in in other capitals is the same
    // reading with no change since (by whomever: the watches are read first), and the program
    // renamed nothing in a folder on its way (session_renamed). Kept by
    // the session (a restore's too); outside one, for the call only.
    [[nodiscard]] bool session_knows(std::string_view path, int spelling, Resolved& out);
    // Keeps such a lookup, when every folder on its way is watched.
    void session_learnt(std::string_view path, int spelling, const Resolved& found);
    // Whether the folder parts old_part (plainly written, as listed) and new_part (in other
    // capitals) name the same folder of the session. Within a batch as far as the watches were
    // last read (the batch's end reads them); outside one, now.
    [[nodiscard]] bool session_same_folder(std::string_view old_part, std::string_view new_part);

    // as_written: a plainly written path is taken as it stands, without a look at the disk.
    enum class Spelling { as_written, as_given, disk_last, disk_all };

    // What a guarded rename came to: failed_with is the system's error number when the rename
    // itself failed, 0 when error tells the outcome.
    struct Outcome {
        Error error;
        int failed_with;
    };
    // Whether the file system holding old_path's folder cannot hold new_path's last name
    // (name_rules.hpp): such a rename is refused before it is tried.
    [[nodiscard]] bool refused_by_file_system(const std::string& old_path,
                                              const std::string& new_path, bool known_folder);
    // The restore's last try for a file not found: it may lie under a temporary name.
    [[nodiscard]] Error rename_left_over(const std::string& old_path, const std::string& new_path);
    [[nodiscard]] std::optional<Error> rename_as_listed(const std::string& old_path,
                                                        const std::string& new_path, Clash clash);
    // The restore's rename of old_host to new_host in
    // folder_host (nullopt: the long way).
    [[nodiscard]] std::optional<Error> restore_rename();
    [[nodiscard]] Outcome guarded_rename(const std::string& folder, FolderListings::Listing* l,
                                         const std::string& old_host, std::string_view old_name,
                                         const std::string& new_host, std::string_view new_name,
                                         Clash clash, uint32_t slot = FolderListings::kNoSlot);
    [[nodiscard]] Error rename_from(const std::string& old_path, const std::string& new_path,
                                    Clash clash, Spelling old_spelling);
    [[nodiscard]] Error resolve_path(std::string_view path, Spelling spelling, Resolved& out);
    [[nodiscard]] Error lookup_name(const std::string& folder, std::string_view name,
                                    bool disk_spelling, std::string& host_name,
                                    std::string& listed_name, mode_t& mode);
    [[nodiscard]] Error open_file(const std::string& path, int flags, posix::Fd& out, bool& made);
    Appended write_file(const std::string& path, std::string_view bytes, int flags);

    // --- the batch (posix_guarded_rename.cpp) ---
    // A rename of the batch whose check for twins made meanwhile waits for its end: the place
    // of its call, its folder (in batch_folders_) and its names (in
    // batch_names_, the new one after the old one).
    struct BatchRename {
        uint32_t call;
        uint32_t folder;
        uint32_t at, old_size, new_size;
    };
    // Notes a rename of the batch made in a watched folder.
    void batch_renamed(const std::string& folder, std::string_view old_name,
                       std::string_view new_name);
    // Takes one back when the listing shows a twin of its new name now.
    [[nodiscard]] bool take_back_if_twin(const BatchRename& r);
    bool in_batch_ = false;
    uint32_t batch_calls_ = 0;    // renames asked for since the batch began
    uint64_t batch_outside_ = 0;  // the listings' outside changes when it began
    std::vector<BatchRename> batch_;
    std::string batch_names_;
    std::vector<std::string> batch_folders_;
    // The watches were read for lists_exactly since the batch began: it answers from watched
    // listings as they stand until the batch ends. While it asks, the restore keeps its listing.
    bool batch_watch_read_ = false;
    bool batch_asked_ = false;

    FolderListings own_listings_;
    FolderListings& listings_;
    // What the open session keeps (null outside one, but for a call's own: CallState).
    SessionState* state_ = nullptr;
};

}  // namespace ravelin::host

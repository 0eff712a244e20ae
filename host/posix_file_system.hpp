#pragma once
// The FileSystem on Linux. Program paths (Windows-1252) become UTF-8 host paths; names are
// looked up without regard to case as file_system.hpp describes.
//
// Looking a name up in other capitals needs the folder's listing. A run asks once per file, so
// listings are kept per folder and checked against the folder's identity and modification time
// on every use; the program's own renames, deletions and new files update a kept listing in
// place instead of reading the folder again. Not safe for use from several threads at once.

#include <sys/types.h>

#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "host/file_system.hpp"

namespace ravelin::host {

class PosixFileSystem final : public FileSystem {
  public:
    [[nodiscard]] Error list(const std::string& folder, std::vector<DirEntry>& out) override;
    [[nodiscard]] Error find(const std::string& path, bool include_hidden,
                             std::string& found_name) override;
    [[nodiscard]] Error resolve(const std::string& path, std::string& real_path) override;
    [[nodiscard]] Error rename(const std::string& old_path, const std::string& new_path,
                               Clash clash = Clash::ignoring_case) override;
    [[nodiscard]] Error remove(const std::string& path) override;
    [[nodiscard]] Error get_attributes(const std::string& path, Attributes& out) override;
    [[nodiscard]] Error set_attributes(const std::string& path,
                                       const Attributes& attributes) override;
    [[nodiscard]] Error append_text(const std::string& path, std::string_view bytes,
                                    int64_t* size_before = nullptr) override;
    [[nodiscard]] Error write_text(const std::string& path, std::string_view bytes) override;
    [[nodiscard]] Error read_text(const std::string& path, std::string& bytes) override;
    [[nodiscard]] Error file_size(const std::string& path, uint64_t& size) override;
    [[nodiscard]] Error truncate(const std::string& path, uint64_t size) override;
    [[nodiscard]] Error folder_stamp(const std::string& folder, FolderStamp& out) override;
    [[nodiscard]] std::vector<std::string> volumes() override;

    // How often a folder was read whole (tests of the kept listings).
    [[nodiscard]] uint64_t folder_reads() const { return folder_reads_; }

  private:
    struct Resolved;  // a program path turned into host names (defined in the .cpp)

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
    };

    // as_written: a plainly written path is taken as it stands, without a look at the disk.
    enum class Spelling { as_written, as_given, disk_last, disk_all };

    [[nodiscard]] Error rename_from(const std::string& old_path, const std::string& new_path,
                                    Clash clash, Spelling old_spelling);
    [[nodiscard]] Error resolve_path(std::string_view path, Spelling spelling, Resolved& out);
    [[nodiscard]] Error lookup_name(const std::string& folder, std::string_view name,
                                    bool disk_spelling, std::string& host_name,
                                    std::string& listed_name, mode_t& mode);
    // Host names in folder equal to name without regard to case, each checked to exist; the
    // folder is read again when one is gone or expected is missing.
    // An entry named known is taken to exist without a check.
    std::vector<std::string> matches(const std::string& folder, std::string_view name,
                                     const std::string* expected,
                                     const std::string* known = nullptr);
    // The kept listing of folder, read again when the folder changed; null when it cannot be
    // read.
    Listing* listing(const std::string& folder);
    Listing* read_listing(const std::string& folder);
    Listing* keep(const std::string& folder, Listing fresh);
    // Whether the kept listing of folder is up to date right now (dropped if it is not).
    bool listing_current(const std::string& folder);
    // Brings a listing that was current before the program's own change up to date.
    void note_change(const std::string& folder, bool was_current, const std::string* removed,
                     const std::string* added);
    [[nodiscard]] Error write_file(const std::string& path, std::string_view bytes, int flags,
                                   int64_t* size_before);

    std::unordered_map<std::string, Listing> listings_;
    uint64_t use_counter_ = 0;
    uint64_t folder_reads_ = 0;
};

}  // namespace ravelin::host

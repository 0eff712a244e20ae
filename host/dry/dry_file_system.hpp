#pragma once
// A FileSystem that changes nothing: it answers from the listings of a real one, each folder read
// once when first asked for, and applies every rename, deletion and text write to its own copy
// in memory, with the rules the real host applies (valid names, no clash without regard to case,
// a change of case only, the folder part resolving to the old folder, lookup without regard to
// case, hidden = a leading dot). A run made over it is the plan of that run: what the run would
// do, name for name, with nothing on the disk touched.
//
// It also answers as the file system it sits on would: a folder that refuses writes refuses the
// renames in it, a file system that ignores case refuses the names it cannot hold and, where
// folders lose their entries when renamed, the change of a folder's case.
//
// Not safe for use from several threads at once. It must not outlive the real FileSystem.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "host/file_system.hpp"
#include "host/posix/rename_refusals.hpp"
#include "host/text/name_rules.hpp"

namespace ravelin::host {

namespace dry {
class Text;
}

class DryFileSystem final : public FileSystem {
  public:
    // With guess_locks, a rename does not wait for the answer whether its entry is immutable or
    // append-only (asked in the background): where it is not there yet, the entry is taken as
    // free, and guesses_held tells afterwards whether that was so.
    explicit DryFileSystem(FileSystem& real, bool guess_locks = false);
    ~DryFileSystem() override;
    DryFileSystem(const DryFileSystem&) = delete;
    DryFileSystem& operator=(const DryFileSystem&) = delete;

    Error list_each(const std::string& folder, const std::function<void(std::size_t count)>& begin,
                    const std::function<void(const DirEntryView&)>& visit) override;
    Result<bool> lists_exactly(const std::string& path) override;
    Result<std::string> find(const std::string& path, bool include_hidden) override;
    Result<std::string> resolve(const std::string& path) override;
    [[nodiscard]] Error rename(const std::string& old_path, const std::string& new_path,
                               Clash clash = Clash::ignoring_case) override;
    [[nodiscard]] Error remove(const std::string& path) override;
    [[nodiscard]] Error set_attributes(const std::string& path,
                                       const Attributes& attributes) override;
    Appended append_text(const std::string& path, std::string_view bytes) override;
    [[nodiscard]] Error write_text(const std::string& path, std::string_view bytes) override;
    Opened open_append(const std::string& path) override;
    Result<std::string> read_text(const std::string& path) override;
    [[nodiscard]] Error truncate(const std::string& path, uint64_t size) override;
    Result<FolderStamp> folder_stamp(const std::string& folder) override;
    [[nodiscard]] std::vector<std::string> volumes() override;
    // Read from the real file: a plan asks before the file's own rename, as the run does.
    [[nodiscard]] std::unique_ptr<meta::MetadataSource> metadata(const std::string& path) override {
        return real_.metadata(path);
    }
    // The program's own files: a folder that is there is fine (a run's plan makes none); a move
    // is the text read, written under the new name and removed, all in memory.
    [[nodiscard]] Error make_folder(const std::string& path) override;
    [[nodiscard]] Error move(const std::string& old_path, const std::string& new_path) override;

    // A name a run will look up after those expected before it, most of them in
    // one folder: the answers stay the same, they only come sooner. Names passed over or asked
    // for in between do no harm. The bytes the caller holds the name in are fetched towards
    // the cache again shortly before its turn: a caller that reads its name once more after
    // the rename (the folder run does) finds it there.
    void expect(std::string_view name);

    // How many folders were read from the real file system so far.
    [[nodiscard]] std::size_t folders_read() const { return folders_read_; }

    // Whether every entry taken as free (see guess_locks) is free: waits for their answers. When
    // not, what was answered since may differ from what the real file system would do.
    [[nodiscard]] bool guesses_held();

    struct Folder;  // one folder's copy (defined in the .cpp)

  private:
    struct Found;
    [[nodiscard]] Error load(Folder& f);
    struct WalkCache;
    // The path looked up name by name; out.spelled is made only when spell is true.
    [[nodiscard]] Error walk(std::string_view path, Found& out, bool spell = false);
    // The same, where the cache's entry for the path (or none) is known: cached(path).
    [[nodiscard]] Error walk(std::string_view path, Found& out, bool spell, const WalkCache* c);
    [[nodiscard]] const WalkCache* cached(std::string_view path) const;
    void look_ahead(const Folder& f, std::size_t hash);
    [[nodiscard]] Error lookup(Folder& f, std::string_view name, uint32_t& slot, bool& ambiguous);
    [[nodiscard]] Folder& child(Folder& parent, uint32_t slot);
    [[nodiscard]] Error open_text(const std::string& path, bool create, Found& out, bool& made);
    [[nodiscard]] Error content(Folder& f, uint32_t slot, std::shared_ptr<dry::Text>& out);
    [[nodiscard]] Error rename_left_over(const std::string& old_path, const std::string& new_path);
    [[nodiscard]] bool same_folder(Folder& a, Folder& b);
    // Whether a rename or removal of the entry fails for its own attributes (see guess_locks).
    [[nodiscard]] bool locked(Folder& f, uint32_t slot);

    FileSystem& real_;
    bool guess_locks_ = false;
    std::vector<std::pair<Folder*, uint32_t>> guessed_;  // the entries taken as free
    std::unique_ptr<Folder> root_;
    // Ask the entries' attributes in the background; gone before the folders (declared after).
    std::unique_ptr<Askers> askers_;
    std::size_t folders_read_ = 0;
    uint64_t next_id_ = 1;
    std::string key_;         // reused by every lookup
    std::string host_;        // the same
    std::string rename_key_;  // the new name's, reused by every rename
    NewName parsed_;          // the same
    // The folder and the first slot of key_'s chain that the last lookup found.
    Folder* last_folder_ = nullptr;
    uint32_t last_head_ = UINT32_MAX;
    std::vector<std::string_view> names_;
    // The folders of the last paths walked, by their folder part as written.
    struct WalkCache {
        std::string prefix;
        Folder* folder = nullptr;
        std::string spelled;
    };
    std::array<WalkCache, 4> cache_;
    std::size_t next_cache_ = 0;
    std::unordered_map<uint64_t, std::string> types_;  // file system type by device
    std::vector<std::size_t> expected_;  // the hashes of the keys of the names expected
    // Where the caller held each name expected (fetched ahead only: a prefetch never faults,
    // so the bytes need not outlive the call).
    std::vector<const char*> expected_bytes_;
    std::size_t next_expected_ = 0;
};

}  // namespace ravelin::host

#pragma once
/// \file
/// A FileSystem for power-cut tests, the way databases test their commits: it passes every call
/// on to a real one and records, in order, each operation whose effect a power cut can undo,
/// on the entries below a few folders of a temporary tree (the roots):
///
/// - bytes written to a file (appends, whole writes) with their offsets, cuts of a file;
/// - syncs of a file (OpenFile::sync, fdatasync): they make its bytes durable, not its name;
/// - marks set on a file (OpenFile::set_mark): durable from the file's next sync on;
/// - creations, removals and renames of entries;
/// - syncs of a folder (sync_folder): they make its entries durable.
///
/// At a cut after operation k it leaves on the disk the worst state a disk may keep:
///
/// - the roots as start() found them, with operations 1..k made and none after;
/// - of every file, the bytes it got since its last sync lost from a cut byte on (a file never
///   synced keeps from none to all of them); a cut back since the last sync may be undone, the
///   file then holding what it held at that sync;
/// - each creation, removal and rename since the last sync of its folder (of both folders, for
///   a rename between two) kept or lost on its own, so a file created since its folder's last
///   sync may be gone whole, however often the file itself was synced;
/// - an operation that needs one that was lost (a rename of a file whose creation was lost, a
///   rename to a name that a lost rename was to free) is lost with it, so that the state stays
///   one that a disk can hold.
///
/// Everything up to settle() counts as durable: the disk has had time to write it.
///
/// Each choice is lost, kept or drawn from a seed, as the cut says; the same cut gives the same
/// state. Attributes other than marks, reads and the system's own writes (time stamps) are not
/// modelled.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "host/proxy_file_system.hpp"

namespace ravelin::testing {

// What a power cut keeps of the choices it has.
enum class Keep : uint8_t { none, all, by_seed };

struct PowerCut {
    std::size_t after = 0;         // operations 1..after were made (0: none of them)
    Keep entries = Keep::by_seed;  // creations, removals, renames not yet durable
    Keep bytes = Keep::by_seed;    // bytes of files not yet durable
    uint64_t seed = 0;
};

// How many operations of each kind were recorded.
struct RecordedOperations {
    std::size_t creations = 0, removals = 0, renames = 0, writes = 0, cuts = 0, file_syncs = 0,
                folder_syncs = 0;
};

class PowerCutFileSystem final : public host::ProxyFileSystem {
  public:
    // roots: existing host folders whose entries the runs change, none below another.
    PowerCutFileSystem(host::FileSystem& inner, std::vector<std::filesystem::path> roots);
    ~PowerCutFileSystem() override;
    PowerCutFileSystem(const PowerCutFileSystem&) = delete;
    PowerCutFileSystem& operator=(const PowerCutFileSystem&) = delete;

    // Takes the state of the roots as the disk keeps it for good and records from now on.
    void start();
    // Everything recorded so far has reached the disk.
    void settle();
    // Passes calls on without recording them.
    void stop();

    [[nodiscard]] std::size_t operations() const;
    [[nodiscard]] RecordedOperations counts() const;
    // One operation (from 1) in words, for failure messages.
    [[nodiscard]] std::string describe(std::size_t operation) const;

    // Leaves the roots in the state the power cut may leave. It starts from the state of
    // start(), which it gives back first unless reset() was the last call to change the roots.
    void cut(const PowerCut& cut);
    // Gives the roots their state from start() back: every entry its place and name, the files
    // written their bytes; what was not there goes. Returns the names lost below a root (see
    // names_lost) as found before (none for an empty path).
    std::vector<std::string> reset(const std::filesystem::path& lost_below = {});
    // The entries below a root that start() saw there and that do not stand under their name in
    // their folder now (their paths then, relative to the root).
    [[nodiscard]] std::vector<std::string> names_lost(const std::filesystem::path& root);

    // Brings a folder's entries to the disk (fsync of the folder), recorded.
    [[nodiscard]] host::Error sync_folder(const std::string& folder) override;

    host::Error rename(const std::string& old_path, const std::string& new_path,
                       Clash clash = Clash::ignoring_case) override;
    host::Error remove(const std::string& path) override;
    // Recorded as one step: the entry replaced goes exactly when the rename stays.
    host::Error replace(const std::string& old_path, const std::string& new_path) override;
    host::Appended append_text(const std::string& path, std::string_view bytes) override;
    host::Error write_text(const std::string& path, std::string_view bytes) override;
    host::Opened open_append(const std::string& path) override;
    host::Error truncate(const std::string& path, uint64_t size) override;

  private:
    class RecordingFile;
    struct Model;
    std::unique_ptr<Model> m_;
};

}  // namespace ravelin::testing

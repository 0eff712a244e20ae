/*
 * Plays out what a power cut could leave in real folders. After start() has read the roots into
 * numbered nodes, the overridden file system calls pass to the inner file system and, while
 * recording, log what succeeded as a list of Ops. After stop(), cut() puts the folders back to the
 * start and replays the log up to a point, keeping what a sync made durable and drawing the rest
 * from a seed. reset() undoes that, so one recording serves for many cuts. Entries are followed by
 * device and inode, not by name, and the node numbers tie together the log, the trees and the disk
 * scans.
 */
#include "testing/power_cut_file_system.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>  // renameat2, RENAME_NOREPLACE
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <map>
#include <optional>
#include <stdexcept>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "host/text/text.hpp"

namespace ravelin::testing {

namespace fs = std::filesystem;

namespace {

// Puts errno into the message as it stands, so a failed system call must be followed by this at
// once, with nothing between that could set errno anew.
[[noreturn]] void fail(const std::string& what) {
    throw std::runtime_error("power cut rig: " + what + " (" + std::strerror(errno) + ")");
}

// The SplitMix64 step: inputs that differ by one bit give unrelated results, and the same input
// gives the same result on each run. The draws of a cut rest on both.
uint64_t mix(uint64_t x) {
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

enum class Kind : uint8_t { file, folder, link };

// Where the real file system keeps a file's mark.
constexpr const char* kMarkAttribute = "user.ravelin.marken";

enum class OpKind : uint8_t {
    create,
    remove,
    rename,
    write,
    truncate,
    sync_file,
    sync_folder,
    settle,
    mark
};

struct Op {
    OpKind kind;
    int node = -1;  // the entry, the file written or cut, the folder synced
    int from = -1;  // folder and name before (remove, rename)
    std::string from_name{};
    int to = -1;  // folder and name after (create, rename)
    std::string to_name{};
    uint64_t offset = 0;  // write: where the bytes go; truncate: the new size
    // A copy, since the caller's bytes are gone by the time cut() replays the log. A mark
    // operation keeps its text here too.
    std::string bytes{};
    bool replaced = false;  // remove: the entry a replace (the rename after it) takes the place of
};

using Key = std::pair<uint64_t, uint64_t>;  // device, inode

// A node with in_base was found by start() and has its content or target here to be made again
// from. One without it was made by a recorded creation, and its bytes come from the log alone.
struct Node {
    Kind kind = Kind::file;
    bool in_base = false;
    int root = 0;
    std::string content{};      // a file of the base: what it held
    std::string link_target{};  // a link of the base: where it pointed
    bool dirty = false;         // written since start(): reset() puts its content back
    std::optional<Key> key{};   // its inode while it is on the disk
};

// The parent is a node number. An entry that was taken away keeps its last parent and name with
// present false, so ask present before using them.
struct Place {
    int parent = -1;
    std::string name;
    bool present = false;
};

// Where every entry stands: a layer of changes over another tree (or over nothing).
class Tree {
  public:
    // Only the pointer is kept: the tree below must outlive this one and stay at its address.
    // Changes made to it later show through wherever this layer has no entry of its own.
    explicit Tree(const Tree* under = nullptr) : under_(under) {}

    [[nodiscard]] Place place(int node) const {
        if (const auto it = places_.find(node); it != places_.end()) return it->second;
        return under_ != nullptr ? under_->place(node) : Place{};
    }
    // The entry of a folder under a name, or -1.
    [[nodiscard]] int at(int folder, const std::string& name) const {
        if (const auto it = names_.find(key(folder, name)); it != names_.end()) return it->second;
        return under_ != nullptr ? under_->at(folder, name) : -1;
    }
    [[nodiscard]] bool stands(int node, int folder, const std::string& name) const {
        const Place p = place(node);
        return p.present && p.parent == folder && p.name == name;
    }
    // Does not free the name the node had before. A move is take() and then put(), otherwise at()
    // would still find the node under its old name.
    void put(int node, int folder, std::string name) {
        names_[key(folder, name)] = node;
        places_[node] = Place{folder, std::move(name), true};
    }
    void take(int node) {
        Place p = place(node);
        if (!p.present) return;
        // The name is set to -1 and not erased: erased, the lookup would fall through to the tree
        // below, and the entry would seem to be there again.
        names_[key(p.parent, p.name)] = -1;
        p.present = false;
        places_[node] = std::move(p);
    }

  private:
    // Folder 3 and name "a.txt" give "3/a.txt". The number ends at the first slash, so two
    // different pairs cannot give the same key.
    static std::string key(int folder, const std::string& name) {
        std::string k = std::to_string(folder);
        k += '/';
        k += name;
        return k;
    }
    const Tree* under_;
    std::unordered_map<int, Place> places_;
    std::unordered_map<std::string, int> names_;  // -1: free in this layer
};

std::string read_whole(const fs::path& p) {
    const int fd = ::open(p.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) fail("cannot read " + p.string());
    std::string out;
    char buf[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        // A signal may interrupt the call before a byte is read; that is no failure, so it is
        // tried again.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) fail("cannot read " + p.string());
        if (n == 0) break;
        out.append(buf, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return out;
}

// Writes a file whole; returns its key.
Key write_whole(const fs::path& p, const std::string& bytes, int flags) {
    // The flags choose the case: O_CREAT | O_EXCL makes a new file and fails when the name is
    // taken, O_TRUNC rewrites a file that must be there and keeps its inode.
    const int fd = ::open(p.c_str(), O_WRONLY | O_CLOEXEC | flags, 0644);
    if (fd < 0) fail("cannot write " + p.string());
    std::size_t done = 0;
    while (done < bytes.size()) {
        // One write may take fewer bytes than asked, so the loop goes on from where the last one
        // ended.
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) fail("cannot write " + p.string());
        done += static_cast<std::size_t>(n);
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) fail("cannot stat " + p.string());
    ::close(fd);
    return {st.st_dev, st.st_ino};
}

// (Not named move: in the members below, that name is FileSystem::move, which takes program
// paths and would convert the host's bytes once more.)
void move_on_disk(const fs::path& from, const fs::path& to) {
    // With RENAME_NOREPLACE a taken name is an error. A model that no longer agrees with the disk
    // thus ends in an exception and does not silently destroy an entry.
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) != 0)
        fail("cannot rename " + from.string() + " to " + to.string());
}

std::optional<Key> key_of(const fs::path& p) {
    struct stat st {};
    // lstat and not stat: a link is an entry with its own inode, and its target may lie elsewhere
    // or not exist.
    if (::lstat(p.c_str(), &st) != 0) return std::nullopt;
    return Key{st.st_dev, st.st_ino};
}

struct Listed {
    std::string name;
    uint64_t inode;
    Kind kind;
};

// A folder's entries, sorted by name if asked (so that node numbers do not hang on the order
// the folder lists them in).
std::vector<Listed> list_folder(const fs::path& folder, bool sorted = false) {
    DIR* d = ::opendir(folder.c_str());
    if (d == nullptr) fail("cannot list " + folder.string());
    std::vector<Listed> out;
    while (const dirent* e = ::readdir(d)) {
        if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0) continue;
        unsigned char type = e->d_type;
        // Some file systems do not tell the type in the listing, so it is asked for separately.
        // What is neither folder nor link counts as a file.
        if (type == DT_UNKNOWN) {
            struct stat st {};
            if (::lstat((folder / e->d_name).c_str(), &st) != 0) fail("cannot stat entry");
            type = S_ISDIR(st.st_mode) ? DT_DIR : S_ISLNK(st.st_mode) ? DT_LNK : DT_REG;
        }
        out.push_back({e->d_name, e->d_ino,
                       type == DT_DIR   ? Kind::folder
                       : type == DT_LNK ? Kind::link
                                        : Kind::file});
    }
    ::closedir(d);
    if (sorted)
        std::sort(out.begin(), out.end(),
                  [](const Listed& a, const Listed& b) { return a.name < b.name; });
    return out;
}

// What a file may hold after the cut, from what the operations up to it wrote.
struct FileBytes {
    std::string content;      // after the last operation
    std::size_t durable = 0;  // bytes of content durable since the last sync ...
    bool prefix = true;       // ... while nothing since cut back or overwrote them
    std::string synced;       // otherwise: what the file held at its last sync

    // Bytes written over durable ones in place (the size kept): each overwrite may reach the
    // disk from its start up to a cut byte, the rest keeping what was there.
    struct Overwrite {
        uint64_t offset;
        std::string old;
    };
    std::vector<Overwrite> overwrites;

    void write(uint64_t offset, const std::string& bytes) {
        // With 10 durable bytes, 3 bytes at offset 4 end at 7 and stay inside them: the old bytes
        // are set aside and the durable length still holds.
        if (prefix && offset + bytes.size() <= durable) {
            overwrites.push_back({offset, content.substr(offset, bytes.size())});
            content.replace(offset, bytes.size(), bytes);
            return;
        }
        // The write starts inside the durable bytes but runs past them, such as 5 bytes at offset
        // 8 with 10 durable. The synced bytes are then no longer a prefix plus in-place changes,
        // so they are saved whole before they change. A write at or after the durable end leaves
        // them alone.
        if (prefix && offset < durable) keep_synced();
        // A write that starts beyond the end leaves a gap, which is filled with zero bytes.
        if (content.size() < offset + bytes.size()) content.resize(offset + bytes.size());
        content.replace(offset, bytes.size(), bytes);
    }
    void truncate(uint64_t size) {
        // Cutting only the tail written since the sync leaves the durable bytes as they were. Only
        // a cut into them needs the synced bytes saved first.
        if (prefix && size < durable) keep_synced();
        content.resize(size);
    }
    // Everything held now becomes the floor below which no later cut can go, the mark included,
    // and what was saved for undoing is no longer needed.
    void sync() {
        durable = content.size();
        prefix = true;
        synced.clear();
        overwrites.clear();
        mark_synced = mark;
    }
    // The file's mark (see host::OpenFile::set_mark): durable from its file's next sync on.
    std::string mark;
    std::string mark_synced;
    // A mark is never kept in part: it is the latest one or the one at the last sync, chosen by
    // the draw's lowest bit.
    [[nodiscard]] const std::string& kept_mark(Keep keep, uint64_t draw) const {
        if (keep == Keep::none) return mark_synced;
        if (keep == Keep::all) return mark;
        return draw % 2 == 0 ? mark : mark_synced;
    }
    void keep_synced() {
        synced = content.substr(0, durable);
        // Undone from the last to the first, since overwrites may overlap. "AAAA" with "BB" at 0
        // and then "CC" at 1 saved "AA" and "BA". Backwards, "BCCA" becomes "BBAA" and then
        // "AAAA"; forwards it would end as "ABAA".
        for (auto it = overwrites.rbegin(); it != overwrites.rend(); ++it)
            synced.replace(it->offset, it->old.size(), it->old);
        overwrites.clear();
        prefix = false;
    }
    // The bytes the disk keeps: the durable ones and the rest up to a cut byte.
    [[nodiscard]] std::string kept(Keep keep, uint64_t draw) const {
        if (prefix) {
            const std::size_t span = content.size() - durable;
            // With 10 durable bytes out of 14 the span is 4, and draw % 5 keeps 10 to 14 bytes.
            // The + 1 lets the whole tail survive too.
            const std::size_t n = keep == Keep::none  ? durable
                                  : keep == Keep::all ? content.size()
                                                      : durable + draw % (span + 1);
            std::string out = content.substr(0, n);
            // Overwrites lie wholly below the durable length and at least that much is in out, so
            // their ranges are there to be put back.
            for (std::size_t i = overwrites.size(); i-- > 0;) {
                const Overwrite& o = overwrites[i];
                const std::size_t len = o.old.size();
                // The shift gives neighbouring overwrites different bits of the one draw, so they
                // are not all cut at the same share. The result runs from 0, nothing reached the
                // disk, to the full length.
                const std::size_t reached = keep == Keep::none  ? 0
                                            : keep == Keep::all ? len
                                                                : (draw >> (i % 32)) % (len + 1);
                if (reached < len) out.replace(o.offset + reached, len - reached, o.old, reached);
            }
            return out;
        }
        // Cut back or overwritten since the last sync: either that undone, or the bytes in
        // common with the synced ones and what followed up to a cut byte.
        std::size_t common = 0;
        // For example, synced "abcdef" and content "abXY" have 2 bytes in common. The draw is then
        // taken modulo 4: 0 gives "abcdef", 1 gives "ab", 2 gives "abX" and 3 gives "abXY".
        while (common < synced.size() && common < content.size() &&
               synced[common] == content[common])
            ++common;
        if (keep == Keep::none) return synced;
        if (keep == Keep::all) return content;
        const uint64_t r = draw % (content.size() - common + 2);
        return r == 0 ? synced : content.substr(0, common + r - 1);
    }
};

// The entries below the roots as the disk holds them now: the nodes start() saw, found by their
// inodes, and everything else as extras, numbered on from the nodes.
struct DiskView {
    std::vector<Place> places;  // by node, then the extras
    std::vector<Kind> extras;   // the extras' kinds
    [[nodiscard]] const Place& place(int id) const { return places[static_cast<std::size_t>(id)]; }
    [[nodiscard]] bool stands(int id, const Place& want) const {
        const Place& p = place(id);
        return p.present && p.parent == want.parent && p.name == want.name;
    }
};

struct KeyHash {
    // The inode is mixed before the device joins it, so that the two numbers, both often small, do
    // not cancel each other out.
    std::size_t operator()(const Key& k) const { return mix(k.first ^ mix(k.second)); }
};

// Depends only on the seed and the number asked about, not on earlier draws, so a cut can be
// repeated exactly and one operation's fate does not shift that of the next.
bool draw(Keep keep, uint64_t seed, uint64_t what) {
    if (keep == Keep::none) return false;
    if (keep == Keep::all) return true;
    return (mix(seed * 0x2545F4914F6CDD1Dull ^ mix(what)) & 1) != 0;
}

}  // namespace

struct PowerCutFileSystem::Model {
    std::vector<fs::path> roots;  // node i < roots.size() is root i
    std::vector<uint64_t> devices;
    std::vector<Node> nodes;
    // recorded holds the address of base. start() therefore assigns to base in place, and the
    // model must not be moved in memory.
    Tree base;
    Tree recorded{&base};  // the entries as the recorded operations left them
    // Must forget an inode as soon as its file is removed: the file system may give the number to
    // the next new file, which would then be taken for the old entry.
    std::unordered_map<Key, int, KeyHash> by_key;
    std::vector<Op> ops;
    bool recording = false;
    bool at_start = false;  // the roots hold what start() found (reset() made them so)
    uint64_t aside = 0;     // numbers the names reset() moves occupants aside to

    template <typename Places>
    [[nodiscard]] fs::path path(const Places& t, int node) const {
        // Roots end the climb. They have their paths in the list and no place in a Tree, so they
        // must be tested before the place is asked for.
        if (node >= 0 && node < static_cast<int>(roots.size())) return roots[node];
        const Place p = t.place(node);
        if (!p.present) fail("an entry without a place");
        return path(t, p.parent) / p.name;
    }

    void map_key(int node, std::optional<Key> key) {
        Node& n = nodes[static_cast<std::size_t>(node)];
        if (n.key) {
            const auto it = by_key.find(*n.key);
            // The key may meanwhile belong to another node that was given the same inode. Only the
            // node's own entry is erased.
            if (it != by_key.end() && it->second == node) by_key.erase(it);
        }
        n.key = key;
        if (key) by_key[*key] = node;
    }

    // The host path of a program path as the disk spells it: the exact entry if there is one,
    // else the one equal without regard to case.
    [[nodiscard]] static std::optional<fs::path> on_disk(const std::string& program_path) {
        std::string utf8 = program_path;
        while (utf8.size() > 1 && utf8.back() == '/') utf8.pop_back();
        struct stat st {};
        // The spelling as given wins, so the slow walk through the folders is only needed when
        // some part of the path differs in case or is not there.
        if (::lstat(utf8.c_str(), &st) == 0) return fs::path(utf8);
        fs::path at = "/";
        for (const fs::path& part : fs::path(utf8).relative_path()) {
            if (::lstat((at / part).c_str(), &st) == 0) {
                at /= part;
                continue;
            }
            const std::string want = part.string();
            std::string found;
            int matches = 0;
            for (const Listed& e : list_folder(at)) {
                if (host::utf8::equal_ignoring_case(e.name, want)) {
                    found = e.name;
                    ++matches;
                }
            }
            // None or several is no answer. Asked for "A.txt" where only "a.txt" and "A.TXT"
            // stand, there is no telling which is meant.
            if (matches != 1) return std::nullopt;
            at /= found;
        }
        return at;
    }

    // Gives -1 both when nothing stands at the path and when the entry is unknown to the model,
    // such as one outside the roots.
    [[nodiscard]] int node_at(const fs::path& p) const {
        const std::optional<Key> key = key_of(p);
        if (!key) return -1;
        const auto it = by_key.find(*key);
        return it == by_key.end() ? -1 : it->second;
    }
    [[nodiscard]] int node_of(const std::string& program_path) const {
        const std::optional<fs::path> p = on_disk(program_path);
        return p ? node_at(*p) : -1;
    }

    // A file the recorded operations made: the file now at that program path.
    int created(const std::string& program_path) {
        const std::optional<fs::path> p = on_disk(program_path);
        if (!p) return -1;
        const int folder = node_at(p->parent_path());
        // The folder is not below a root known to the model, so the new file is left out of the
        // log.
        if (folder < 0) return -1;
        const int node = static_cast<int>(nodes.size());
        // in_base stays false. reset() thus treats the file as an extra and takes it away, while
        // cut() makes it anew from the log.
        nodes.push_back(Node{.root = nodes[static_cast<std::size_t>(folder)].root});
        map_key(node, key_of(*p));
        recorded.put(node, folder, p->filename().string());
        ops.push_back(Op{
            .kind = OpKind::create, .node = node, .to = folder, .to_name = p->filename().string()});
        return node;
    }

    void record_write(int node, uint64_t offset, std::string_view bytes) {
        // Stays set for as long as the log does: each replay may change the file's bytes again,
        // and reset() rewrites only files with this flag.
        nodes[static_cast<std::size_t>(node)].dirty = true;
        ops.push_back(
            Op{.kind = OpKind::write, .node = node, .offset = offset, .bytes = std::string(bytes)});
    }
    void record_truncate(int node, uint64_t size) {
        nodes[static_cast<std::size_t>(node)].dirty = true;
        ops.push_back(Op{.kind = OpKind::truncate, .node = node, .offset = size});
    }

    void scan(int folder, const fs::path& at, uint64_t device, DiskView& v) const {
        for (Listed& e : list_folder(at)) {
            int id = -1;
            const auto it = by_key.find(Key{device, e.inode});
            if (it != by_key.end()) {
                const Node& n = nodes[static_cast<std::size_t>(it->second)];
                // An inode alone is not enough. A file made by the log is not of the base, a
                // reused inode may now be of another kind, and a second hard link finds its node
                // already placed. These become extras.
                if (n.in_base && n.kind == e.kind && !v.place(it->second).present) id = it->second;
            }
            if (id < 0) {
                id = static_cast<int>(v.places.size());
                v.places.emplace_back();
                v.extras.push_back(e.kind);
            }
            const bool is_folder = e.kind == Kind::folder;
            // Built before the next line moves the name out of the entry.
            fs::path below = is_folder ? at / e.name : fs::path();
            v.places[static_cast<std::size_t>(id)] = Place{folder, std::move(e.name), true};
            if (is_folder) scan(id, below, device, v);
        }
    }
    [[nodiscard]] DiskView scan() const {
        DiskView v;
        // One slot for each node, absent until the walk finds it. Extras are appended behind, so
        // an id below the number of nodes is a node and the others are extras.
        v.places.resize(nodes.size());
        for (std::size_t r = 0; r < roots.size(); ++r) {
            v.places[r].present = true;
            scan(static_cast<int>(r), roots[r], devices[r], v);
        }
        return v;
    }

    [[nodiscard]] int root_of(const fs::path& root) const {
        // Compares paths as written, so the root must be spelled as it was given to the
        // constructor.
        const auto r = std::find(roots.begin(), roots.end(), root);
        if (r == roots.end()) fail("not a root: " + root.string());
        return static_cast<int>(r - roots.begin());
    }
    // The entries of the base below a root that do not stand in their place.
    [[nodiscard]] std::vector<std::string> displaced(const DiskView& v, int root) const {
        std::vector<std::string> out;
        for (int n = static_cast<int>(roots.size()); n < static_cast<int>(nodes.size()); ++n) {
            const Node& node = nodes[static_cast<std::size_t>(n)];
            // An entry's place is its parent's number and its own name. A renamed folder is
            // therefore reported once, and the entries still inside it are not.
            if (!node.in_base || node.root != root || v.stands(n, base.place(n))) continue;
            out.push_back(path(base, n).lexically_relative(roots[static_cast<std::size_t>(root)]));
        }
        return out;
    }
};

// A file kept open for a run: its appends, cuts and syncs are recorded.
class PowerCutFileSystem::RecordingFile final : public host::OpenFile {
  public:
    RecordingFile(Model& m, int node, std::unique_ptr<host::OpenFile> inner)
        : m_(m), node_(node), inner_(std::move(inner)) {}

    host::Appended append(std::string_view bytes) override {
        const host::Appended appended = inner_->append(bytes);
        // Recorded only after the inner call succeeded. The size before the append is the offset
        // the bytes went to, which the replay needs to set them against the durable length.
        if (appended.ok() && m_.recording)
            m_.record_write(node_, static_cast<uint64_t>(appended.size_before), bytes);
        return appended;
    }
    host::Error truncate(uint64_t size) override {
        const host::Error e = inner_->truncate(size);
        if (e == host::err::ok && m_.recording) m_.record_truncate(node_, size);
        return e;
    }
    host::Error overwrite(uint64_t offset, std::string_view bytes) override {
        const host::Error e = inner_->overwrite(offset, bytes);
        // Logged like an append. FileBytes::write() tells the two apart by the offset.
        if (e == host::err::ok && m_.recording) m_.record_write(node_, offset, bytes);
        return e;
    }
    host::Error set_mark(std::string_view text) override {
        const host::Error e = inner_->set_mark(text);
        if (e == host::err::ok && m_.recording)
            m_.ops.push_back(Op{.kind = OpKind::mark, .node = node_, .bytes = std::string(text)});
        return e;
    }
    host::Error sync() override {
        const host::Error e = inner_->sync();
        // A sync that failed promises nothing, so it is left out and the bytes before it stay open
        // to loss.
        if (e == host::err::ok && m_.recording)
            m_.ops.push_back(Op{.kind = OpKind::sync_file, .node = node_});
        return e;
    }

  private:
    Model& m_;
    // A number in the node list of the current recording. start() numbers anew, so a file opened
    // before it must not be used after it.
    int node_;
    std::unique_ptr<host::OpenFile> inner_;
};

PowerCutFileSystem::PowerCutFileSystem(host::FileSystem& inner, std::vector<fs::path> roots)
    : host::ProxyFileSystem(inner), m_(std::make_unique<Model>()) {
    m_->roots = std::move(roots);
}

// Defined here, where Model is a complete type, because the unique_ptr needs that to delete it.
PowerCutFileSystem::~PowerCutFileSystem() = default;

void PowerCutFileSystem::start() {
    Model& m = *m_;
    m.nodes.clear();
    m.by_key.clear();
    m.ops.clear();
    // Assigned in place and first, then the layer above it is emptied and pointed at it again.
    m.base = Tree();
    m.recorded = Tree(&m.base);
    m.devices.clear();
    for (std::size_t r = 0; r < m.roots.size(); ++r) {
        // The roots come before all entries, which makes root r node r. The walk below starts only
        // when all of them are in.
        m.nodes.push_back(Node{.kind = Kind::folder, .in_base = true, .root = static_cast<int>(r)});
        const std::optional<Key> key = key_of(m.roots[r]);
        if (!key) fail("no root " + m.roots[r].string());
        m.devices.push_back(key->first);
        m.map_key(static_cast<int>(r), key);
    }
    // Parents before their entries: reset() places them in this order.
    const auto take = [&m](auto& self, int folder, const fs::path& at) -> void {
        // Copied as a number: the list grows in the loop, and a reference into it would not
        // survive that.
        const int root = m.nodes[static_cast<std::size_t>(folder)].root;
        // The draws for bytes and marks use the node number, so the same folders must give the
        // same numbers for a seed to give the same cut.
        for (const Listed& e : list_folder(at, /*sorted=*/true)) {
            const int id = static_cast<int>(m.nodes.size());
            Node n{.kind = e.kind, .in_base = true, .root = root};
            const fs::path p = at / e.name;
            if (e.kind == Kind::file) n.content = read_whole(p);
            if (e.kind == Kind::link) n.link_target = fs::read_symlink(p).string();
            m.nodes.push_back(std::move(n));
            // Pairs the root's device with the inode from the listing. This holds as long as no
            // other file system is mounted below the root.
            m.map_key(id, Key{m.devices[static_cast<std::size_t>(root)], e.inode});
            m.base.put(id, folder, e.name);
            if (e.kind == Kind::folder) self(self, id, p);
        }
    };
    for (std::size_t r = 0; r < m.roots.size(); ++r) take(take, static_cast<int>(r), m.roots[r]);
    m.recording = true;
    // Writes through an open RecordingFile do not clear this flag themselves. Being false from
    // here on, it makes the first cut() reset the folders.
    m.at_start = false;
}

void PowerCutFileSystem::settle() {
    // Touches nothing on the disk. It marks the point in the log from which all earlier operations
    // count as durable.
    if (m_->recording) m_->ops.push_back(Op{.kind = OpKind::settle});
}

void PowerCutFileSystem::stop() {
    m_->recording = false;
}

std::size_t PowerCutFileSystem::operations() const {
    return m_->ops.size();
}

RecordedOperations PowerCutFileSystem::counts() const {
    RecordedOperations c;
    for (const Op& op : m_->ops) switch (op.kind) {
            case OpKind::create:
                ++c.creations;
                break;
            case OpKind::remove:
                ++c.removals;
                break;
            case OpKind::rename:
                ++c.renames;
                break;
            case OpKind::write:
                ++c.writes;
                break;
            case OpKind::truncate:
                ++c.cuts;
                break;
            case OpKind::sync_file:
                ++c.file_syncs;
                break;
            case OpKind::sync_folder:
                ++c.folder_syncs;
                break;
            // A settle is only a point in the log and has no counter.
            case OpKind::settle:
                break;
        }
    return c;
}

std::string PowerCutFileSystem::describe(std::size_t operation) const {
    const Model& m = *m_;
    // Operations count from 1 here: number n is ops[n - 1], the last one replayed by a cut after
    // n.
    if (operation == 0 || operation > m.ops.size()) return "nothing";
    const Op& op = m.ops[operation - 1];
    const auto name = [&m](int node) {
        // The name is the one the entry had at the end of the recording, not at the time of the
        // operation. Roots and removed entries have none and show as their number, such as "#7".
        const Place p = m.recorded.place(node);
        return p.present ? p.name : "#" + std::to_string(node);
    };
    const std::string at = std::to_string(operation) + ": ";
    switch (op.kind) {
        case OpKind::create:
            return at + "create " + op.to_name + " in " + name(op.to);
        case OpKind::remove:
            return at + "remove " + op.from_name + " from " + name(op.from);
        case OpKind::rename:
            return at + "rename " + op.from_name + " to " + op.to_name;
        case OpKind::write:
            return at + "write " + std::to_string(op.bytes.size()) + " bytes at " +
                   std::to_string(op.offset) + " to " + name(op.node);
        case OpKind::truncate:
            return at + "cut " + name(op.node) + " to " + std::to_string(op.offset);
        case OpKind::sync_file:
            return at + "sync " + name(op.node);
        case OpKind::sync_folder:
            return at + "sync folder " + name(op.node);
        case OpKind::settle:
            return at + "settle";
        case OpKind::mark:
            return at + "mark " + name(op.node);
    }
    return at;
}

void PowerCutFileSystem::cut(const PowerCut& c) {
    Model& m = *m_;
    if (m.recording) fail("a cut while recording");
    // The replay starts from the base tree, so the disk must hold exactly that first.
    if (!m.at_start) (void)reset();
    m.at_start = false;
    const std::size_t k = std::min(c.after, m.ops.size());

    // Entries made durable by a later sync of their folders (or a settle) up to the cut.
    std::vector<char> durable(k, 0);
    {
        std::unordered_set<int> synced;
        bool settled = false;
        // Walks backwards so that each entry operation meets the syncs that came after it. For
        // create a, sync folder, create b, the walk finds b with no sync behind it, then notes the
        // sync, then finds a durable.
        for (std::size_t i = k; i-- > 0;) {
            const Op& op = m.ops[i];
            switch (op.kind) {
                case OpKind::settle:
                    settled = true;
                    break;
                case OpKind::sync_folder:
                    synced.insert(op.node);
                    break;
                case OpKind::create:
                    durable[i] = settled || synced.count(op.to) != 0;
                    break;
                case OpKind::remove:
                    durable[i] = settled || synced.count(op.from) != 0;
                    break;
                case OpKind::rename:
                    // A rename between two folders changes both, so each must have been synced
                    // since. Within one folder a single sync covers both tests.
                    durable[i] =
                        settled || (synced.count(op.from) != 0 && synced.count(op.to) != 0);
                    break;
                default:
                    break;
            }
        }
    }

    // The entries, made on the disk in their order as far as kept.
    Tree t(&m.base);
    // A file enters at its first use in the log, with the base content counted as synced and a new
    // file starting empty. Ordered by node, so the rewriting below has a fixed order.
    std::map<int, FileBytes> files;
    const auto bytes_of = [&](int node) -> FileBytes& {
        auto [it, made] = files.try_emplace(node);
        if (made) {
            const Node& n = m.nodes[static_cast<std::size_t>(node)];
            if (n.in_base) it->second.content = n.content;
            it->second.sync();
        }
        return it->second;
    };
    for (std::size_t i = 0; i < k; ++i) {
        const Op& op = m.ops[i];
        // A replace is one step: the entry it replaces goes exactly when the rename is kept.
        const std::size_t decides = op.replaced && i + 1 < k ? i + 1 : i;
        const bool keep = durable[decides] != 0 || draw(c.entries, c.seed, decides);
        if (op.replaced && decides == i) continue;  // the cut came before the rename
        if (op.replaced) {
            const Op& rename = m.ops[decides];
            // The entry to be moved in is not there, because an earlier step of it was lost. Its
            // rename will not happen either, so the old entry must stay.
            if (!t.stands(rename.node, rename.from, rename.from_name)) continue;
        }
        switch (op.kind) {
            case OpKind::create:
                // An operation kept by the draw may still be impossible, since it built on one
                // that was lost. If the removal of "a" did not survive, a later creation of "a"
                // finds the name taken and is dropped.
                if (!keep || t.at(op.to, op.to_name) >= 0 || t.place(op.node).present) break;
                // The replay makes a new file with a new inode, so the node must be tied to it for
                // later scans.
                m.map_key(op.node,
                          write_whole(m.path(t, op.to) / op.to_name, {}, O_CREAT | O_EXCL));
                t.put(op.node, op.to, op.to_name);
                bytes_of(op.node);
                break;
            case OpKind::remove:
                if (!keep || !t.stands(op.node, op.from, op.from_name)) break;
                if (::unlink(m.path(t, op.node).c_str()) != 0) fail("cannot remove");
                m.map_key(op.node, std::nullopt);
                t.take(op.node);
                break;
            case OpKind::rename:
                // The entry must stand where the log saw it leave from, and the new name must be
                // free on this version of the disk, not only on the recorded one.
                if (!keep || !t.stands(op.node, op.from, op.from_name) ||
                    t.at(op.to, op.to_name) >= 0)
                    break;
                move_on_disk(m.path(t, op.node), m.path(t, op.to) / op.to_name);
                t.take(op.node);
                t.put(op.node, op.to, op.to_name);
                break;
            case OpKind::write:
                // Bytes are only followed in memory during the replay, whether or not the entry
                // itself was kept. What reaches the disk is worked out after the loop.
                bytes_of(op.node).write(op.offset, op.bytes);
                break;
            case OpKind::truncate:
                bytes_of(op.node).truncate(op.offset);
                break;
            case OpKind::sync_file:
                bytes_of(op.node).sync();
                break;
            case OpKind::settle:
                // Files not yet in the map need nothing: their bytes are the base's and count as
                // durable from the first.
                for (auto& [node, b] : files) b.sync();
                break;
            case OpKind::sync_folder:
                // Already used in the backward walk above; it does not make the bytes of the files
                // durable.
                break;
            case OpKind::mark:
                bytes_of(op.node).mark = op.bytes;
                break;
        }
    }

    // The bytes of every file written, as far as kept.
    for (const auto& [node, b] : files) {
        // The entry was removed or its creation was lost, so there is no file to hold the bytes.
        if (!t.place(node).present) continue;
        const Node& n = m.nodes[static_cast<std::size_t>(node)];
        // Bytes and mark draw with different constants, so that one surviving does not say whether
        // the other does.
        const std::string kept =
            b.kept(c.bytes, mix(c.seed ^ mix(0xB17E5ull + static_cast<uint64_t>(node))));
        const std::string& mark =
            b.kept_mark(c.bytes, mix(c.seed ^ mix(0x3A7Cull + static_cast<uint64_t>(node))));
        const fs::path at = m.path(t, node);
        // No mark means no attribute, so one left on the disk is taken off. The call fails when
        // there is none, hence the ignored result.
        if (mark.empty())
            (void)::lremovexattr(at.c_str(), kMarkAttribute);
        else
            (void)::lsetxattr(at.c_str(), kMarkAttribute, mark.data(), mark.size(), 0);
        // The disk holds the base content after the reset, and files made by the replay are empty,
        // so these two cases are already right.
        if (n.in_base && kept == n.content) continue;
        if (!n.in_base && kept.empty()) continue;
        (void)write_whole(m.path(t, node), kept, O_TRUNC);
    }
}

std::vector<std::string> PowerCutFileSystem::reset(const fs::path& lost_below) {
    Model& m = *m_;
    DiskView v = m.scan();
    std::vector<std::string> lost;
    // Taken from the scan before anything is moved back. With no folder given, nothing is
    // reported.
    if (!lost_below.empty()) lost = m.displaced(v, m.root_of(lost_below));
    const int count = static_cast<int>(m.nodes.size());

    // Every entry of the base to its place, parents first; whatever stands there moves aside.
    for (int n = static_cast<int>(m.roots.size()); n < count; ++n) {
        const Node& node = m.nodes[static_cast<std::size_t>(n)];
        if (!node.in_base) continue;
        const Place want = m.base.place(n);
        if (v.stands(n, want)) continue;
        // Parents have lower numbers than their entries, so the parent is already in its place and
        // its path in the scan is the final one.
        const fs::path folder = m.path(v, want.parent);
        const fs::path target = folder / want.name;
        if (key_of(target)) {
            int occupant = -1;
            // The occupant may itself belong to the base. With "a" and "b" swapped, one moves
            // aside, the other takes its place, and the first goes home when its own turn comes.
            for (int id = 0; id < static_cast<int>(v.places.size()) && occupant < 0; ++id)
                if (v.stands(id, want)) occupant = id;
            if (occupant < 0) fail("an entry not seen: " + target.string());
            const std::string aside = ".power-cut-aside-" + std::to_string(++m.aside);
            move_on_disk(target, folder / aside);
            // The scan must follow each move, as the paths below are built from it.
            v.places[static_cast<std::size_t>(occupant)].name = aside;
        }
        // Still somewhere below the roots: moved back, it keeps its inode and, for a folder, all
        // that is in it. Otherwise it is made again and the new inode noted.
        if (v.place(n).present) {
            move_on_disk(m.path(v, n), target);
        } else if (node.kind == Kind::file) {
            m.map_key(n, write_whole(target, node.content, O_CREAT | O_EXCL));
        } else if (node.kind == Kind::folder) {
            if (::mkdir(target.c_str(), 0755) != 0) fail("cannot make " + target.string());
            m.map_key(n, key_of(target));
        } else {
            fs::create_symlink(node.link_target, target);
            m.map_key(n, key_of(target));
        }
        v.places[static_cast<std::size_t>(n)] = want;
    }
    // What the base did not hold goes; the files written get their bytes back.
    for (int id = count; id < static_cast<int>(v.places.size()); ++id) {
        // Only now, with the base entries back in place: one of them may have stood in a folder
        // that is removed here with all its contents.
        const Place& p = v.place(id);
        if (!p.present || p.parent >= count) continue;  // inside a folder that goes
        const fs::path at = m.path(v, id);
        if (v.extras[static_cast<std::size_t>(id - count)] == Kind::folder)
            fs::remove_all(at);
        else if (::unlink(at.c_str()) != 0)
            fail("cannot remove " + at.string());
    }
    for (int n = 0; n < count; ++n) {
        Node& node = m.nodes[static_cast<std::size_t>(n)];
        // The dirty flag is not cleared. The next cut may write the same files again, and its
        // reset must find them.
        if (!node.in_base || !node.dirty || node.kind != Kind::file) continue;
        (void)write_whole(m.path(m.base, n), node.content, O_TRUNC);
    }
    m.at_start = true;
    return lost;
}

std::vector<std::string> PowerCutFileSystem::names_lost(const fs::path& root) {
    // The same list reset() can return, but the disk stays as it is.
    return m_->displaced(m_->scan(), m_->root_of(root));
}

host::Error PowerCutFileSystem::sync_folder(const std::string& folder) {
    const std::optional<fs::path> p = Model::on_disk(folder);
    if (!p) return host::err::path_not_found;
    const int fd = ::open(p->c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return host::error_from_errno(errno);
    const int result = ::fsync(fd);
    // Saved before the close, which may set errno itself.
    const int error = errno;
    ::close(fd);
    if (result != 0) return host::error_from_errno(error);
    if (const int node = m_->node_at(*p); m_->recording && node >= 0)
        m_->ops.push_back(Op{.kind = OpKind::sync_folder, .node = node});
    return host::err::ok;
}

host::Error PowerCutFileSystem::rename(const std::string& old_path, const std::string& new_path,
                                       Clash clash) {
    // Cleared before the call and whatever its result, so that a change made outside a recording
    // also leads to a reset before the next cut.
    m_->at_start = false;
    const host::Error e = inner().rename(old_path, new_path, clash);
    if (e != host::err::ok || !m_->recording) return e;
    Model& m = *m_;
    const std::optional<fs::path> p = Model::on_disk(new_path);
    if (!p) return e;
    // A rename keeps the inode, so the entry is found at its new path and still leads to its node.
    // The old place comes from the recorded tree, before that is changed.
    const int node = m.node_at(*p);
    const int to = m.node_at(p->parent_path());
    if (node < 0 || to < 0) return e;
    const Place from = m.recorded.place(node);
    std::string name = p->filename().string();
    m.ops.push_back(Op{.kind = OpKind::rename,
                       .node = node,
                       .from = from.parent,
                       .from_name = from.name,
                       .to = to,
                       .to_name = name});
    // take() has to come first: it frees the old name in the recorded tree, which put() does not.
    m.recorded.take(node);
    m.recorded.put(node, to, std::move(name));
    return e;
}

host::Error PowerCutFileSystem::replace(const std::string& old_path, const std::string& new_path) {
    Model& m = *m_;
    m_->at_start = false;
    // Looked up before the call, since afterwards the path leads to the entry that took its place.
    const int victim = m.node_of(new_path);
    const host::Error e = inner().replace(old_path, new_path);
    if (e != host::err::ok || !m.recording) return e;
    const std::optional<fs::path> p = Model::on_disk(new_path);
    if (!p) return e;
    if (victim >= 0) {
        m.map_key(victim, std::nullopt);
        const Place from = m.recorded.place(victim);
        // Must stand directly before the rename in the log: cut() reads the next operation to
        // decide the fate of both.
        m.ops.push_back(Op{.kind = OpKind::remove,
                           .node = victim,
                           .from = from.parent,
                           .from_name = from.name,
                           .replaced = true});
        m.recorded.take(victim);
    }
    const int node = m.node_at(*p);
    const int to = m.node_at(p->parent_path());
    if (node < 0 || to < 0) return e;
    const Place from = m.recorded.place(node);
    std::string name = p->filename().string();
    m.ops.push_back(Op{.kind = OpKind::rename,
                       .node = node,
                       .from = from.parent,
                       .from_name = from.name,
                       .to = to,
                       .to_name = name});
    m.recorded.take(node);
    m.recorded.put(node, to, std::move(name));
    return e;
}

host::Error PowerCutFileSystem::remove(const std::string& path) {
    Model& m = *m_;
    m_->at_start = false;
    // Looked up before the call, while the path still leads to an inode.
    const int node = m.node_of(path);
    const host::Error e = inner().remove(path);
    if (e != host::err::ok || node < 0) return e;
    // Done outside a recording too, as the inode may be reused at any time.
    m.map_key(node, std::nullopt);
    if (!m.recording) return e;
    const Place from = m.recorded.place(node);
    m.ops.push_back(
        Op{.kind = OpKind::remove, .node = node, .from = from.parent, .from_name = from.name});
    m.recorded.take(node);
    return e;
}

host::Appended PowerCutFileSystem::append_text(const std::string& path, std::string_view bytes) {
    Model& m = *m_;
    m_->at_start = false;
    const host::Appended appended = inner().append_text(path, bytes);
    if (!appended.ok()) return appended;
    const int64_t before = appended.size_before;
    // A negative size before means the append made the file. Outside a recording such a file gets
    // no node, and reset() removes it as an extra.
    const int node = before < 0 && m.recording ? m.created(path) : m.node_of(path);
    if (node < 0) return appended;
    if (m.recording)
        m.record_write(node, before < 0 ? 0 : static_cast<uint64_t>(before), bytes);
    else
        m.nodes[static_cast<std::size_t>(node)].dirty = true;
    return appended;
}

host::Error PowerCutFileSystem::write_text(const std::string& path, std::string_view bytes) {
    Model& m = *m_;
    m_->at_start = false;
    // Asked before the write, which would make the file and hide the difference.
    const bool existed = Model::on_disk(path).has_value();
    const host::Error e = inner().write_text(path, bytes);
    if (e != host::err::ok) return e;
    const int node = !existed && m.recording ? m.created(path) : m.node_of(path);
    if (node < 0) return e;
    if (m.recording) {
        // Logged as a cut to nothing and then a write, so a power cut can leave the old bytes, an
        // empty file or part of the new ones. With "old!" synced and "new" written, the outcomes
        // are "old!", "", "n", "ne" and "new".
        m.record_truncate(node, 0);
        m.record_write(node, 0, bytes);
    } else {
        m.nodes[static_cast<std::size_t>(node)].dirty = true;
    }
    return e;
}

host::Opened PowerCutFileSystem::open_append(const std::string& path) {
    Model& m = *m_;
    m_->at_start = false;
    host::Opened opened = inner().open_append(path);
    if (!opened.ok()) return opened;
    const int node = opened.created && m.recording ? m.created(path) : m.node_of(path);
    // A file unknown to the model is handed back without the wrapper, and its writes are not
    // recorded.
    if (node < 0) return opened;
    // Set at opening, because the wrapper marks the node only while recording, and later writes
    // must be undone as well.
    m.nodes[static_cast<std::size_t>(node)].dirty = true;
    opened.file = std::make_unique<RecordingFile>(m, node, std::move(opened.file));
    return opened;
}

host::Error PowerCutFileSystem::truncate(const std::string& path, uint64_t size) {
    Model& m = *m_;
    m_->at_start = false;
    const host::Error e = inner().truncate(path, size);
    if (e != host::err::ok) return e;
    const int node = m.node_of(path);
    if (node < 0) return e;
    if (m.recording)
        m.record_truncate(node, size);
    else
        m.nodes[static_cast<std::size_t>(node)].dirty = true;
    return e;
}

}  // namespace ravelin::testing

// The dry host answers as the real one does: the same operations against the real file system
// on a temporary folder and against the dry host over a copy of it give the same answers and the
// same folders afterwards, while the copy on the disk stays as it was.

#include "host/dry/dry_file_system.hpp"

#include <gtest/gtest.h>

#include <unistd.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "host/posix/posix_file_system.hpp"
#include "host/text/text.hpp"
#include "testing/fat_mount.hpp"
#include "testing/locked_files.hpp"
#include "testing/named_rows.hpp"
#include "testing/temp_dir.hpp"
#include "testing/unpack.hpp"

using ravelin::testing::unpack;

namespace ravelin::host {
namespace {

using namespace std::string_view_literals;
namespace fs = std::filesystem;

const std::string kLong255 = std::string(251, 'x') + ".txt";
// 127 umlauts (two bytes each) and one letter: 255 bytes on the host, 128 characters.
std::string umlauts(int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += "ä";  // two bytes each
    return s;
}
const std::string kUmlauts255 = umlauts(127) + "a";
const std::string kUmlauts256 = umlauts(128);

// The awkward tree both sides start from (names in Windows-1252).
void make_tree(const ravelin::testing::TempDir& d) {
    for (const std::string& name : std::vector<std::string>{
             "a.txt", "b.txt", "foto.JPG", "FOTO.jpg", std::string("Äpfel.txt"sv),
             std::string("Maß.txt"sv), std::string("straße.doc"sv), ".versteckt",
             "7 leer zeichen.txt", std::string("Ordner/datei.txt"),
             std::string("Ordner/Unter/tief.txt"),
             std::string("Ordner/Unter/Noch tiefer/ganz unten.txt"), kLong255, kUmlauts255,
             std::string("journal.log")})
        d.touch(name, "Inhalt von " + name);
    d.touch_host("\xE6\x97\xA5\xE6\x9C\xAC.txt", "kein 1252");  // no Windows-1252 form
    d.make_folder("Leer");
}

enum class Op {
    list,
    find,
    find_hidden,
    listed,  // lists_exactly
    resolve,
    rename,
    rename_exact,
    remove,
    append,
    write,
    read,
    truncate,
    stamp
};

struct Step {
    Op op;
    std::string a;  // below the root
    std::string b;
};

// Every answer of one step, as text with the root cut off, so that both sides compare.
std::string answer(FileSystem& fs, const std::string& root, const Step& s) {
    const std::string a = root + s.a;
    const std::string b = root + s.b;
    const auto cut = [&](std::string p) { return p.starts_with(root) ? p.substr(root.size()) : p; };
    std::string out;
    Error e = err::ok;
    switch (s.op) {
        case Op::list: {
            std::vector<DirEntry> entries;
            e = unpack(fs.list(a), entries);
            std::vector<std::string> lines;
            for (const DirEntry& d : entries)
                lines.push_back(d.name + "|" + d.host_name + (d.is_folder ? "|F" : "") +
                                (d.hidden ? "|H" : "") + (d.renamable ? "" : "|N"));
            std::sort(lines.begin(), lines.end());
            for (const auto& l : lines) out += l + ";";
            break;
        }
        case Op::find:
        case Op::find_hidden:
            e = unpack(fs.find(a, s.op == Op::find_hidden), out);
            break;
        case Op::listed: {
            bool listed = false;
            e = unpack(fs.lists_exactly(a), listed);
            out = listed ? "ja" : "nein";
            break;
        }
        case Op::resolve:
            e = unpack(fs.resolve(a), out);
            out = cut(out);
            break;
        case Op::rename:
            e = fs.rename(a, b);
            break;
        case Op::rename_exact:
            e = fs.rename(a, b, FileSystem::Clash::exact);
            break;
        case Op::remove:
            e = fs.remove(a);
            break;
        case Op::append: {
            int64_t before = 0;
            e = unpack(fs.append_text(a, s.b), before);
            out = std::to_string(before);
            break;
        }
        case Op::write:
            e = fs.write_text(a, s.b);
            break;
        case Op::read:
            e = unpack(fs.read_text(a), out);
            break;
        case Op::truncate:
            e = fs.truncate(a, 3);
            break;
        case Op::stamp: {
            FolderStamp st;
            e = unpack(fs.folder_stamp(a), st);
            break;
        }
    }
    // The number, and the cause a refusal names in words where there is one.
    const int cause = static_cast<int>(e) / 1000;
    return std::to_string(number(e)) + (cause != 0 ? "/" + std::to_string(cause) : "") + ":" + out;
}

// Every folder and file below root, each with its content, sorted.
void tree_of(FileSystem& fs, const std::string& root, const std::string& folder,
             std::vector<std::string>& out) {
    std::vector<DirEntry> entries;
    if (unpack(fs.list(root + folder), entries) != err::ok) return;
    for (const DirEntry& d : entries) {
        if (d.is_folder) {
            out.push_back(folder + d.host_name + "/");
            tree_of(fs, root, folder + d.name + "/", out);
            continue;
        }
        std::string text;
        if (d.renamable) text = fs.read_text(root + folder + d.name).value();
        out.push_back(folder + d.host_name + "=" + text);
    }
    if (folder.empty()) std::sort(out.begin(), out.end());
}

std::vector<std::string> disk_tree(const fs::path& root) {
    std::vector<std::string> out;
    for (const auto& e : fs::recursive_directory_iterator(root))
        out.push_back(fs::relative(e.path(), root).string());
    std::sort(out.begin(), out.end());
    return out;
}

const std::vector<Step> kScript = {
    {Op::list, "", ""},
    {Op::list, "ORDNER/unter", ""},
    {Op::list, "fehlt/", ""},
    {Op::list, "a.txt/", ""},
    {Op::find, "A.TXT", ""},
    {Op::find, ".versteckt", ""},
    {Op::find_hidden, ".VERSTECKT", ""},
    {Op::find, "foto.jpg", ""},  // two entries in other capitals and no exact one
    {Op::find, "FOTO.jpg", ""},
    {Op::find, std::string("äPFEL.TXT"sv), ""},
    {Op::find, "ordner/unter/TIEF.TXT", ""},
    {Op::find, "fehlt/x.txt", ""},
    {Op::find, "??.txt", ""},  // the stand-in of the name without a form is not its name
    // Exactly listed: not in other capitals, not the stand-in, in a folder in other capitals.
    {Op::listed, "a.txt", ""},
    {Op::listed, "A.txt", ""},
    {Op::listed, "foto.jpg", ""},
    {Op::listed, "FOTO.jpg", ""},
    {Op::listed, "??.txt", ""},
    {Op::listed, "ordner/UNTER/tief.txt", ""},
    {Op::listed, "fehlt/x.txt", ""},
    {Op::listed, "a.txt/x", ""},
    {Op::resolve, "ordner/unter/noch TIEFER/", ""},
    {Op::resolve, "ORDNER/./Unter/../datei.TXT", ""},
    {Op::resolve, "ordner/datei.txt/", ""},
    {Op::resolve, "", ""},
    // Clashes, also in other capitals, and the one allowed change of case.
    {Op::rename, "a.txt", "b.txt"},
    {Op::rename, "a.txt", "B.TXT"},
    {Op::rename, "a.txt", "A.TXT"},
    {Op::rename, "A.TXT", "c.txt"},
    {Op::rename, "a.txt", "d.txt"},  // found in other capitals
    {Op::rename, "foto.JPG", "Foto.jpg"},
    {Op::rename_exact, "foto.JPG", "FOTO.jpg"},
    {Op::rename_exact, "foto.JPG", "Foto.jpg"},
    {Op::listed, "foto.JPG", ""},
    {Op::listed, "Foto.jpg", ""},
    {Op::listed, "FOTO.jpg", ""},
    {Op::rename, "Foto.jpg", "foto.JPG"},
    {Op::rename, std::string("Maß.txt"sv), std::string("MAß.TXT"sv)},
    {Op::rename, std::string("straße.doc"sv), "STRASSE.DOC"},
    {Op::rename, std::string("äpfel.txt"sv), std::string("ÄPFEL.txt"sv)},
    // Names the host refuses.
    {Op::rename, "b.txt", "x/y"},
    {Op::rename, "b.txt", ""},
    {Op::rename, "b.txt", ".."},
    {Op::rename, "b.txt", "zeile\rumbruch"},
    {Op::rename, "b.txt", std::string(256, 'y')},
    {Op::rename, "b.txt", kUmlauts256},
    {Op::rename, kUmlauts255, kLong255},
    {Op::rename, kLong255, std::string(255, 'z')},
    {Op::rename, "b.txt", ".b.txt"},
    {Op::find, ".b.txt", ""},
    {Op::find_hidden, ".b.txt", ""},
    {Op::rename, "fehlt.txt", "x.txt"},
    {Op::rename, "fehlt/a.txt", "fehlt/x.txt"},
    {Op::rename, "??.txt", "x.txt"},
    {Op::rename, "", "x"},
    // Folder parts: other capitals are the same folder, another folder is not.
    {Op::rename, "Ordner/datei.txt", "ORDNER/Datei.txt"},
    {Op::rename, "Ordner/Datei.txt", "Ordner/Unter/datei.txt"},
    {Op::rename, "Ordner/Datei.txt", "Leer/datei.txt"},
    {Op::rename, "Ordner/Datei.txt", "ordner//datei.txt"},
    {Op::rename, "Ordner", "ORDNER"},
    {Op::rename, "ORDNER/unter", "ORDNER/DATEI.TXT"},
    {Op::rename, "ordner/unter/", "ordner/UNTER/"},
    {Op::rename, "Ordner/UNTER/Noch tiefer", "Ordner/UNTER/noch_tiefer"},
    {Op::rename, "ordner", "Leer"},
    {Op::list, "ordner/unter/", ""},
    {Op::resolve, "ordner/unter/noch_tiefer/GANZ UNTEN.TXT", ""},
    {Op::rename, "ordner/unter/noch_tiefer/ganz unten.txt",
     "ordner/unter/noch_tiefer/Ganz Unten.txt"},
    // Right after a walk into a folder: a dot name below it is no name of that folder.
    {Op::find, "ordner/unter/noch_tiefer/.", ""},
    {Op::resolve, "ordner/unter/noch_tiefer/..", ""},
    {Op::rename, "ordner/unter/noch_tiefer/./Ganz Unten.txt", "ordner/unter/noch_tiefer/g.txt"},
    {Op::rename, "ordner/unter/noch_tiefer/g.txt", "ordner/unter/noch_tiefer/../g.txt"},
    {Op::stamp, "ORDNER", ""},
    {Op::stamp, "fehlt", ""},
    // Text files: created, appended, written, read, cut back; deletions.
    {Op::append, "neu.log", "eins\r\n"},
    {Op::append, "NEU.LOG", "zwei\r\n"},
    {Op::read, "neu.log", ""},
    {Op::append, "journal.LOG", "mehr\r\n"},
    {Op::read, "Journal.log", ""},
    {Op::truncate, "journal.log", ""},
    {Op::read, "journal.log", ""},
    {Op::write, "ordner/geschrieben.txt", "ganz neu"},
    {Op::read, "ORDNER/GESCHRIEBEN.TXT", ""},
    {Op::append, "Ordner/", "x"},
    {Op::append, std::string(256, 'n'), "x"},  // longer than the host allows
    {Op::write, "ordner/" + kUmlauts256, "x"},
    {Op::append, "fehlt/neu.log", "x"},
    {Op::read, "Ordner", ""},
    {Op::read, "fehlt.txt", ""},
    {Op::read, "c.txt", ""},  // renamed before: its text comes along
    {Op::remove, "c.txt", ""},
    {Op::remove, "c.txt", ""},
    {Op::remove, "Ordner", ""},
    {Op::remove, "Ordner/", ""},
    {Op::append, "c.txt", "wieder da\r\n"},
    {Op::list, "", ""},
    {Op::list, "ordner", ""},
    {Op::listed, "c.txt", ""},
    {Op::listed, "ordner/geschrieben.txt", ""},
};

TEST(DryFileSystem, AnswersAsTheRealOneAndChangesNothing) {
    ravelin::testing::TempDir real_dir;
    ravelin::testing::TempDir dry_dir;
    make_tree(real_dir);
    make_tree(dry_dir);
    const std::vector<std::string> disk_before = disk_tree(dry_dir.path());
    PosixFileSystem real;
    PosixFileSystem under;
    DryFileSystem dry(under);
    const std::string real_root = real_dir.program_path();
    const std::string dry_root = dry_dir.program_path();
    // Names expected to be looked up, some in the order asked, some never asked for: the
    // answers stay the same.
    for (const char* n : {"b.txt", "a.txt", "fehlt", "A.TXT", "foto.JPG", "x", "Ordner"})
        dry.expect(n);

    for (std::size_t i = 0; i < kScript.size(); ++i) {
        const Step& s = kScript[i];
        const std::string want = answer(real, real_root, s);
        if (std::getenv("DRY_DUMP"))
            std::printf("%zu %s\n", i, std::string(want).substr(0, 100).c_str());
        EXPECT_EQ(answer(dry, dry_root, s), want)
            << "step " << i << ": " << std::string(s.a) << " -> " << std::string(s.b);
    }
    std::vector<std::string> real_after;
    std::vector<std::string> dry_after;
    PosixFileSystem fresh;
    tree_of(fresh, real_root, "", real_after);
    tree_of(dry, dry_root, "", dry_after);
    EXPECT_EQ(dry_after, real_after);
    EXPECT_EQ(disk_tree(dry_dir.path()), disk_before);
    EXPECT_EQ(dry_dir.read("journal.log"), "Inhalt von journal.log");
}

// A listing comes in the order the real folder gives, and each folder is read once.
TEST(DryFileSystem, ListsInTheRealOrderAndReadsEachFolderOnce) {
    ravelin::testing::TempDir dir;
    for (int i = 0; i < 50; ++i) dir.touch("datei " + std::to_string(i) + ".txt");
    PosixFileSystem real;
    DryFileSystem dry(real);
    std::vector<DirEntry> a;
    std::vector<DirEntry> b;
    ASSERT_EQ(unpack(real.list(dir.program_path()), a), err::ok);
    ASSERT_EQ(unpack(dry.list(dir.program_path()), b), err::ok);
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i) EXPECT_EQ(a[i].host_name, b[i].host_name);
    const std::size_t reads = dry.folders_read();
    for (int i = 0; i < 50; ++i)
        ASSERT_EQ(dry.rename(dir.program_path("datei " + std::to_string(i) + ".txt"),
                             dir.program_path("DATEI " + std::to_string(i) + ".TXT")),
                  err::ok);
    ASSERT_EQ(unpack(dry.list(dir.program_path()), b), err::ok);
    EXPECT_EQ(dry.folders_read(), reads);
    // A renamed entry keeps its place.
    for (std::size_t i = 0; i < a.size(); ++i)
        EXPECT_TRUE(utf8::equal_ignoring_case(a[i].name, b[i].name)) << i;
}

// The stamp of a folder moves on with every change made in it, and only then.
TEST(DryFileSystem, FolderStampMovesOnWithEachChange) {
    ravelin::testing::TempDir dir;
    dir.touch("a.txt");
    PosixFileSystem real;
    DryFileSystem dry(real);
    FolderStamp before;
    FolderStamp again;
    FolderStamp after;
    FolderStamp real_stamp;
    ASSERT_EQ(unpack(dry.folder_stamp(dir.program_path()), before), err::ok);
    ASSERT_EQ(unpack(real.folder_stamp(dir.program_path()), real_stamp), err::ok);
    EXPECT_EQ(before.device, real_stamp.device);
    EXPECT_EQ(before.inode, real_stamp.inode);
    ASSERT_EQ(unpack(dry.folder_stamp(dir.program_path()), again), err::ok);
    EXPECT_TRUE(before.same_as(again));
    ASSERT_EQ(dry.rename(dir.program_path("a.txt"), dir.program_path("b.txt")), err::ok);
    ASSERT_EQ(unpack(dry.folder_stamp(dir.program_path()), after), err::ok);
    EXPECT_FALSE(before.same_as(after));
}

// An open file takes its appends in memory; the file on the disk stays as it was.
TEST(DryFileSystem, OpenAppendWritesToMemoryOnly) {
    ravelin::testing::TempDir dir;
    dir.touch("undo.log", "alt\r\n");
    PosixFileSystem real;
    DryFileSystem dry(real);
    std::unique_ptr<OpenFile> file;
    bool created = true;
    ASSERT_EQ(unpack(dry.open_append(dir.program_path("UNDO.LOG")), file, created), err::ok);
    EXPECT_FALSE(created);
    int64_t before = 0;
    ASSERT_EQ(unpack(file->append("neu\r\n"), before), err::ok);
    EXPECT_EQ(before, 5);
    ASSERT_EQ(file->truncate(5), err::ok);
    ASSERT_EQ(unpack(file->append("x\r\n"), before), err::ok);
    ASSERT_EQ(file->sync(), err::ok);
    std::string text;
    ASSERT_EQ(unpack(dry.read_text(dir.program_path("undo.log")), text), err::ok);
    EXPECT_EQ(text, "alt\r\nx\r\n");
    EXPECT_EQ(dir.read("undo.log"), "alt\r\n");
    ASSERT_EQ(unpack(dry.open_append(dir.program_path("neu.log")), file, created), err::ok);
    EXPECT_TRUE(created);
    EXPECT_FALSE(dir.exists("neu.log"));
}

// A folder that refuses writes refuses the dry renames and new files in it as well: a folder
// without write permission, or (as root, who may write everywhere) a read-only file system.
TEST(DryFileSystem, ReadOnlyFolderRefusesAsTheRealOne) {
    ravelin::testing::TempDir dir;
    const fs::path zu = dir.path() / "zu";
    fs::create_directory(zu);
    const bool root = ::geteuid() == 0;
    if (root &&
        std::system(
            ("mount -t tmpfs -o size=1m tmpfs '" + zu.string() + "' 2>/dev/null").c_str()) != 0)
        GTEST_SKIP() << "no read-only file system can be mounted here";
    dir.touch("zu/a.txt", "a");
    dir.touch("zu/b.txt", "b");
    if (root)
        EXPECT_EQ(std::system(("mount -o remount,ro '" + zu.string() + "'").c_str()), 0);
    else
        fs::permissions(zu, fs::perms::owner_write, fs::perm_options::remove);
    {
        PosixFileSystem real;
        PosixFileSystem under;
        DryFileSystem dry(under);
        const std::string a = dir.program_path("zu/a.txt");
        const std::string c = dir.program_path("zu/c.txt");
        const Error refused = real.rename(a, c);
        EXPECT_NE(refused, err::ok);
        EXPECT_EQ(dry.rename(a, c), refused);
        // Both tell why: the folder takes no renames.
        EXPECT_TRUE(same_cause(refused, root ? err::read_only_file_system : err::folder_read_only))
            << refused;
        EXPECT_TRUE(same_cause(dry.rename(a, c), refused));
        // A clash is told before the file system is asked, on both.
        EXPECT_EQ(dry.rename(a, dir.program_path("zu/B.TXT")),
                  real.rename(a, dir.program_path("zu/B.TXT")));
        EXPECT_EQ(dry.append_text(dir.program_path("zu/neu.log"), "x").error,
                  real.append_text(dir.program_path("zu/neu.log"), "x").error);
    }
    if (root)
        EXPECT_EQ(std::system(("umount '" + zu.string() + "'").c_str()), 0);
    else
        fs::permissions(zu, fs::perms::owner_write, fs::perm_options::add);
}

// An entry that is immutable or append-only refuses its rename and its removal, and so does
// every entry of a folder that is itself immutable or append-only: the dry host tells so before,
// with the real one's number and cause. The other entries rename as ever.
struct LockCase {
    const char* label;
    std::string locked;  // below the folder: "zu" itself or "zu/a.txt"
    ravelin::testing::Lock lock;
    Error cause;
};

const LockCase kLockCases[] = {
    {"immutable_file", "zu/a.txt", ravelin::testing::Lock::immutable, err::file_locked},
    {"append_only_file", "zu/a.txt", ravelin::testing::Lock::append_only, err::file_locked},
    {"immutable_folder", "zu", ravelin::testing::Lock::immutable, err::folder_read_only},
    {"append_only_folder", "zu", ravelin::testing::Lock::append_only, err::folder_read_only},
};

class LockedEntries : public ::testing::TestWithParam<LockCase> {};

TEST_P(LockedEntries, RefuseTheirRenamesAsTheRealOne) {
    const LockCase& c = GetParam();
    ravelin::testing::TempDir dir;
    const ravelin::testing::LockableFolder place(dir.path());
    if (!place.ok()) GTEST_SKIP() << "no file system here takes the attributes (root needed)";
    fs::create_directory(place.path() / "zu");
    for (const char* name : {"a.txt", "b.txt"}) std::ofstream(place.path() / "zu" / name) << name;
    const ravelin::testing::Locked lock(place.path() / c.locked, c.lock);
    ASSERT_TRUE(lock.ok());
    const std::string folder = std::string((place.path() / "zu").string()) + "/";
    PosixFileSystem real;
    PosixFileSystem under;
    DryFileSystem dry(under);
    // The dry host first: the real one renames b.txt.
    const Error dry_a = dry.rename(folder + "a.txt", folder + "A.TXT");
    const Error dry_b = dry.rename(folder + "b.txt", folder + "B.TXT");
    const Error dry_remove = dry.remove(folder + "a.txt");
    const Error real_a = real.rename(folder + "a.txt", folder + "A.TXT");
    const Error real_b = real.rename(folder + "b.txt", folder + "B.TXT");
    const Error real_remove = real.remove(folder + "a.txt");
    EXPECT_TRUE(same_cause(real_a, c.cause)) << real_a;
    EXPECT_TRUE(same_cause(dry_a, real_a)) << dry_a << " " << real_a;
    EXPECT_EQ(dry_b, real_b);
    EXPECT_TRUE(same_cause(dry_b, real_b)) << dry_b << " " << real_b;
    EXPECT_EQ(dry_remove, real_remove);
    EXPECT_NE(real_remove, err::ok);
    EXPECT_TRUE(fs::exists(place.path() / "zu" / "a.txt"));
    // A folder that only takes new entries takes a new file; an immutable one does not.
    EXPECT_EQ(dry.append_text(folder + "neu.log", "x").error,
              real.append_text(folder + "neu.log", "x").error);
}

// A dry host that guesses (the plan's first try) never waits for an entry's answer, and tells
// afterwards whether an entry it took as free was locked: so no locked entry passes unseen.
TEST(DryFileSystem, GuessesAboutLockedEntriesAreToldAfterwards) {
    ravelin::testing::TempDir dir;
    const ravelin::testing::LockableFolder place(dir.path());
    if (!place.ok()) GTEST_SKIP() << "no file system here takes the attributes (root needed)";
    constexpr int kFiles = 5000;  // some parts asked in the background
    for (int i = 0; i < kFiles; ++i)
        std::ofstream(place.path() / ("d" + std::to_string(i) + ".txt")) << i;
    const std::string folder = std::string(place.path().string()) + "/";
    const auto rename_all = [&](DryFileSystem& dry, int& refused) {
        refused = 0;
        for (int i = kFiles - 1; i >= 0; --i) {
            const std::string n = std::to_string(i);
            const Error e = dry.rename(folder + "d" + n + ".txt", folder + "D" + n + ".TXT");
            refused += e != err::ok ? 1 : 0;
        }
    };
    PosixFileSystem real;
    int refused = 0;
    {
        DryFileSystem free(real, /*guess_locks=*/true);
        rename_all(free, refused);
        EXPECT_EQ(refused, 0);
        EXPECT_TRUE(free.guesses_held());
    }
    const ravelin::testing::Locked lock(place.path() / "d4321.txt",
                                        ravelin::testing::Lock::immutable);
    ASSERT_TRUE(lock.ok());
    {
        DryFileSystem guessing(real, /*guess_locks=*/true);
        rename_all(guessing, refused);
        EXPECT_TRUE(refused == 1 || !guessing.guesses_held()) << refused;
    }
    DryFileSystem exact(real);
    rename_all(exact, refused);
    EXPECT_EQ(refused, 1);
    EXPECT_TRUE(exact.guesses_held());
}

INSTANTIATE_TEST_SUITE_P(Host, LockedEntries, ::testing::ValuesIn(kLockCases),
                         ravelin::testing::row_name);

// --- a file system that ignores case ----------------------------------------------------------

namespace fat {

using Mount = ravelin::testing::fat::FatMount;

void make_tree(const fs::path& root) {
    for (const char* name : {"a.txt", "b.txt", "c.txt", "d.txt", "Ordner/datei.txt"}) {
        fs::create_directories((root / name).parent_path());
        std::ofstream(root / name, std::ios::binary) << name;
    }
    std::ofstream(root / std::string("Äpfel.txt"sv), std::ios::binary) << "x";
}

const std::vector<Step> kScript = {
    {Op::list, "", ""},
    {Op::find, "A.TXT", ""},
    {Op::resolve, "ORDNER/DATEI.TXT", ""},
    {Op::rename, "a.txt", "A.TXT"},
    {Op::rename, "A.TXT", "B.txt"},
    {Op::rename_exact, "A.TXT", "B.txt"},
    {Op::rename, std::string("äpfel.txt"sv), std::string("ÄPFEL.TXT"sv)},
    {Op::rename, "Ordner/datei.txt", "ORDNER/DATEI.TXT"},
    {Op::rename, "Ordner", "ORDNER"},
    {Op::rename, "b.txt", "e.txt"},
    // fusefat holds plain ASCII names only (a rename to another would lose the file): refused.
    {Op::rename, "c.txt", std::string("ä.txt"sv)},
    {Op::rename, "d.txt", std::string("ř.txt"sv)},
    {Op::list, "", ""},
    {Op::list, "ordner", ""},
};

}  // namespace fat

// On FAT the dry host never promises a rename the real one refuses, and gives the real one's
// answers where it can tell them.
TEST(DryFileSystem, OnFatAnswersAsTheRealOne) {
    ravelin::testing::TempDir real_dir;
    ravelin::testing::TempDir dry_dir;
    const fat::Mount real_fat(real_dir.path());
    const fat::Mount dry_fat(dry_dir.path());
    if (!real_fat.mounted() || !dry_fat.mounted()) GTEST_SKIP() << "no FAT image could be mounted";
    fat::make_tree(real_fat.path());
    fat::make_tree(dry_fat.path());
    PosixFileSystem real;
    PosixFileSystem under;
    DryFileSystem dry(under);
    const std::string real_root = real_dir.program_path("fat/");
    const std::string dry_root = dry_dir.program_path("fat/");
    for (std::size_t i = 0; i < fat::kScript.size(); ++i) {
        const Step& s = fat::kScript[i];
        const std::string want = answer(real, real_root, s);
        const std::string got = answer(dry, dry_root, s);
        if (std::getenv("DRY_DUMP"))
            std::printf("%zu real %s dry %s\n", i, std::string(want).c_str(),
                        std::string(got).c_str());
        const std::string where =
            "step " + std::to_string(i) + ": " + std::string(s.a) + " -> " + std::string(s.b);
        if (want.starts_with("0:"))
            EXPECT_EQ(got, want) << where;
        else
            EXPECT_FALSE(got.starts_with("0:")) << where << " real: " << want;
    }
    std::vector<std::string> real_after;
    std::vector<std::string> dry_after;
    PosixFileSystem fresh;
    tree_of(fresh, real_root, "", real_after);
    tree_of(dry, dry_root, "", dry_after);
    EXPECT_EQ(dry_after, real_after);

    // Names FAT cannot hold are refused before anything happens, by both.
    for (const char* name : {"frage?.txt", "stern*.txt", "doppel:punkt.txt", "punkt."}) {
        EXPECT_EQ(dry.rename(dry_root + "c.txt", dry_root + name), err::invalid_argument) << name;
        EXPECT_EQ(real.rename(real_root + "c.txt", real_root + name), err::invalid_argument)
            << name;
    }
}

}  // namespace
}  // namespace ravelin::host

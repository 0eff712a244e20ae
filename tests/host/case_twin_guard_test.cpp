// The guard against case twins while another program works in the same folder: a thread
// creates case twins of new names still to come, as fast as it can, while one rename loop works
// through many files with the real file system.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "host/posix/posix_file_system.hpp"
#include "host/text/text.hpp"
#include "testing/temp_dir.hpp"
#include "testing/unpack.hpp"

using ravelin::testing::unpack;

namespace ravelin::host {
namespace {

namespace fs = std::filesystem;

constexpr int kFiles = 20000;
constexpr int kRounds = 3;

std::string numbered(const char* pattern, int i) {
    char buf[64];
    std::snprintf(buf, sizeof buf, pattern, i);
    return buf;
}
std::string old_name(int i) {
    return numbered("datei_%05d.txt", i);
}
std::string new_name(int i) {
    return numbered("Bild_%05d.txt", i);
}
std::string twin_name(int i) {
    return numbered("BILD_%05d.TXT", i);
}

std::string contents(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void write_file(const fs::path& p, const std::string& bytes) {
    const int fd = ::open(p.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0644);
    ASSERT_GE(fd, 0) << p;
    ASSERT_EQ(::write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    ::close(fd);
}

// Watches the folder from outside and notes, in the kernel's own order, which came first: the
// twin of a name or the rename to that name.
class Witness {
  public:
    explicit Witness(const fs::path& folder) {
        fd_ = ::inotify_init1(IN_CLOEXEC);
        if (fd_ >= 0) ::inotify_add_watch(fd_, folder.c_str(), IN_CREATE | IN_MOVED_TO);
        reader_ = std::thread([this] { read_all(); });
    }
    ~Witness() { finish(); }
    // Stops after the events still queued.
    void finish() {
        if (!reader_.joinable()) return;
        done_ = true;
        reader_.join();
        ::close(fd_);
    }
    [[nodiscard]] bool ok() const { return fd_ >= 0 && !overflow_; }
    // Whether the twin of file i was in the folder before the rename to its new name.
    [[nodiscard]] bool twin_first(int i) const {
        const auto twin = first_.find(twin_name(i));
        if (twin == first_.end()) return false;
        const auto renamed = first_.find(new_name(i));
        return renamed == first_.end() || twin->second < renamed->second;
    }

  private:
    void read_all() {
        alignas(inotify_event) char buffer[1 << 16];
        long sequence = 0;
        while (true) {
            pollfd p{fd_, POLLIN, 0};
            const int ready = ::poll(&p, 1, 20);
            if (ready <= 0) {
                if (done_) return;
                continue;
            }
            const ssize_t n = ::read(fd_, buffer, sizeof buffer);
            if (n <= 0) return;
            for (char* at = buffer; at < buffer + n;) {
                const auto* e = reinterpret_cast<const inotify_event*>(at);
                if ((e->mask & IN_Q_OVERFLOW) != 0) overflow_ = true;
                if (e->len > 0) first_.emplace(e->name, ++sequence);
                at += sizeof(inotify_event) + e->len;
            }
        }
    }

    int fd_ = -1;
    std::atomic<bool> done_{false};
    bool overflow_ = false;
    std::map<std::string, long> first_;
    std::thread reader_;
};

// The rename loop, one rename at a time (batch 0) or in batches of that many renames, each
// taken-back rename of a batch counting as refused.
void rename_against_twins(int batch) {
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        ravelin::testing::TempDir dir;
        for (int i = 0; i < kFiles; ++i) write_file(dir.path() / old_name(i), old_name(i));
        PosixFileSystem real;
        std::vector<DirEntry> entries;
        ASSERT_EQ(unpack(real.list(dir.program_path()), entries), err::ok);  // as a run begins
        Witness witness(dir.path());

        auto twinned = std::make_unique<std::atomic<bool>[]>(kFiles);
        std::atomic<int> progress{0};
        std::atomic<bool> stop{false};
        std::thread other([&] {
            int last = -1;
            while (!stop.load()) {
                // The name the loop is on or the next one, never one already passed.
                const int j = std::max(last + 1, progress.load() + (last % 2 == 0 ? 0 : 1));
                if (j >= kFiles) break;
                const int fd = ::open((dir.path() / twin_name(j)).c_str(),
                                      O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0644);
                if (fd < 0) continue;
                (void)!::write(fd, "twin", 4);
                ::close(fd);
                twinned[j] = true;
                last = j;
            }
        });

        std::vector<Error> result(kFiles);
        for (int first = 0; first < kFiles; first += std::max(batch, 1)) {
            const int end = batch == 0 ? first + 1 : std::min(kFiles, first + batch);
            if (batch != 0) real.begin_batch();
            for (int i = first; i < end; ++i) {
                progress = i;
                result[i] =
                    real.rename(dir.program_path(old_name(i)), dir.program_path(new_name(i)));
            }
            if (batch == 0) continue;
            for (const std::size_t taken : real.end_batch())
                result[first + static_cast<int>(taken)] = err::file_exists;
        }
        stop = true;
        other.join();
        witness.finish();
        ASSERT_TRUE(witness.ok()) << "the test's own watch lost events";

        int refused = 0, misses = 0, twins = 0;
        for (int i = 0; i < kFiles; ++i) {
            SCOPED_TRACE(old_name(i));
            ASSERT_TRUE(result[i] == err::ok || result[i] == err::file_exists) << result[i];
            if (witness.twin_first(i)) {
                if (result[i] == err::file_exists)
                    ++refused;
                else
                    ++misses;
            }
            const fs::path was = dir.path() / old_name(i);
            const fs::path now = dir.path() / new_name(i);
            // The file is where the result says, with its own contents.
            if (result[i] == err::ok) {
                EXPECT_FALSE(fs::exists(was));
                EXPECT_EQ(contents(now), old_name(i));
            } else {
                EXPECT_FALSE(fs::exists(now));
                EXPECT_EQ(contents(was), old_name(i));
            }
            if (twinned[i]) {
                ++twins;
                EXPECT_EQ(contents(dir.path() / twin_name(i)), "twin");
            }
        }
        EXPECT_EQ(misses, 0) << "twins in the folder before their rename that were not refused, of "
                             << refused + misses;
        EXPECT_GT(refused, 0);  // the other program did get ahead of the loop
        std::size_t on_disk = 0;
        for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir.path())) ++on_disk;
        EXPECT_EQ(on_disk, static_cast<std::size_t>(kFiles + twins));
    }
}

TEST(CaseTwinGuard, EveryTwinMadeBeforeItsRenameIsRefusedAndNothingIsOverwritten) {
    rename_against_twins(0);
}

// In batches a twin made before the batch's end, also after its rename, takes the rename back.
TEST(CaseTwinGuard, InBatchesEveryTwinMadeBeforeItsRenameIsRefusedOrTakenBack) {
    rename_against_twins(512);
}

}  // namespace
}  // namespace ravelin::host

// A file-size limit (ulimit -f) must not end the program: a write past it fails like a full
// disk, and a file kept open for a run keeps only whole appends. Each case runs in a child
// process with the limit's signal as a fresh process has it.

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "host/posix/posix_file_system.hpp"
#include "testing/temp_dir.hpp"
#include "testing/unpack.hpp"

using ravelin::testing::unpack;

namespace ravelin::host {
namespace {

// In the child: the signal at its default, the limit set, then the file system made.
// The child leaves through leave(): with the thread-safe style it runs the test's body again and
// makes a folder of its own, which no destructor removes after _Exit.
[[noreturn]] void leave(const std::string& path, int code) {
    std::string folder = path;  // the test's own folder, ending in '/'
    if (!folder.empty() && folder.back() == '/') folder.pop_back();
    std::error_code ignore;
    std::filesystem::remove_all(folder, ignore);
    std::_Exit(code);
}

[[noreturn]] void under_limit(uint64_t limit_bytes, const std::string& path) {
    std::signal(SIGXFSZ, SIG_DFL);
    rlimit limit{};
    if (::getrlimit(RLIMIT_FSIZE, &limit) != 0) leave(path, 2);
    limit.rlim_cur = limit_bytes;
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) leave(path, 2);
    PosixFileSystem fs;
    std::unique_ptr<OpenFile> journal;
    if (unpack(fs.open_append(path + "undo.log"), journal) != err::ok) leave(path, 3);
    const std::string record = "/a/eins\r\n/a/EINS\r\n";  // 18 bytes
    if (journal->append(record).error != err::ok) leave(path, 4);
    // The second record crosses the limit: cut short, then refused.
    if (journal->append(record).error != err::disk_full) leave(path, 5);
    if (journal->append(record).error != err::disk_full) leave(path, 6);
    journal.reset();
    std::string bytes;
    if (unpack(fs.read_text(path + "undo.log"), bytes) != err::ok || bytes != record)
        leave(path, 7);
    // A whole file written at once past the limit.
    if (fs.write_text(path + "normal.log", std::string(64, 'x')) != err::disk_full) leave(path, 8);
    if (fs.append_text(path + "undo.log", record).error != err::disk_full) leave(path, 9);
    leave(path, 0);
}

TEST(FileSizeLimitDeathTest, WritePastTheLimitIsAFullDiskNotTheEnd) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const testing::TempDir dir;
    EXPECT_EXIT(under_limit(30, dir.program_path()), ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace ravelin::host

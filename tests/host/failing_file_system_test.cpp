/*
 * Arms faults in a file system wrapped around the real POSIX one, makes calls through the wrapper,
 * and compares the returned errors and call counts with what is really in a temporary folder.
 * Faults have to be armed before the calls they should hit, since each is placed by its position
 * in the count.
 */
#include "testing/failing_file_system.hpp"

#include <gtest/gtest.h>

#include <memory>

#include "host/posix/posix_file_system.hpp"
#include "testing/temp_dir.hpp"
#include "testing/unpack.hpp"

using ravelin::testing::unpack;

namespace ravelin::testing {
namespace {

class FailingFileSystemTest : public ::testing::Test {
  protected:
    TempDir dir_;
    host::PosixFileSystem real_;
    // Built from real_, so it must stay declared after it.
    FailingFileSystem fs_{real_};
};

TEST_F(FailingFileSystemTest, FailsTheKthCallOnly) {
    fs_.fail(FsOp::append_text, 2, host::err::disk_full);
    const std::string log = dir_.program_path("undo.log");
    EXPECT_EQ(fs_.append_text(log, "eins\r\n").error, host::err::ok);
    EXPECT_EQ(fs_.append_text(log, "zwei\r\n").error, host::err::disk_full);
    EXPECT_EQ(fs_.append_text(log, "drei\r\n").error, host::err::ok);
    EXPECT_EQ(dir_.read("undo.log"), "eins\r\ndrei\r\n");  // the failed call wrote nothing
    // The refused call is counted too.
    EXPECT_EQ(fs_.calls(FsOp::append_text), 3);
}

TEST_F(FailingFileSystemTest, AFileOpenForARunFailsAsItsTextCallsWould) {
    const std::string log = dir_.program_path("undo.log");
    fs_.fail(FsOp::append_text, 2, host::err::disk_full, false, "undo.log");
    fs_.fail(FsOp::truncate, 1, host::err::permission_denied, false, "undo.log");
    std::unique_ptr<host::OpenFile> file;
    bool created = false;
    ASSERT_EQ(unpack(fs_.open_append(log), file, created), host::err::ok);
    EXPECT_TRUE(created);
    EXPECT_EQ(file->append("eins\r\n").error, host::err::ok);
    EXPECT_EQ(file->append("zwei\r\n").error, host::err::disk_full);
    int64_t before = -2;
    EXPECT_EQ(unpack(file->append("drei\r\n"), before), host::err::ok);
    // The size before the append: "eins\r\n" is 6 bytes and the refused "zwei\r\n" added none.
    // Starting from -2 shows that the call set it.
    EXPECT_EQ(before, 6);
    // Had this gone through, the 12 bytes would be cut to 6 and "drei" lost.
    EXPECT_EQ(file->truncate(6), host::err::permission_denied);
    EXPECT_EQ(dir_.read("undo.log"), "eins\r\ndrei\r\n");  // the failed calls did nothing
    EXPECT_EQ(fs_.calls(FsOp::append_text), 3);
    EXPECT_EQ(fs_.calls(FsOp::truncate), 1);
    EXPECT_EQ(fs_.calls(FsOp::open_append), 1);

    fs_.fail(FsOp::open_append, 1, host::err::path_access_error);
    std::unique_ptr<host::OpenFile> second;
    EXPECT_EQ(unpack(fs_.open_append(log), second, created), host::err::path_access_error);
    EXPECT_EQ(second, nullptr);
    // Still true from the first open, so the failed one must have reset it.
    EXPECT_FALSE(created);
}

TEST_F(FailingFileSystemTest, CountsAcrossKindsAndFailsForever) {
    dir_.touch("a.txt");
    dir_.touch("b.txt");
    // find is call 1 of any kind. The first rename is call 2, hence io_error, yet also counts as
    // rename 1, so the next is rename 2 and meets the lasting fault.
    fs_.fail(FsOp::any, 2, host::err::io_error);
    fs_.fail(FsOp::rename, 2, host::err::permission_denied, /*forever=*/true);
    std::string found;
    EXPECT_EQ(unpack(fs_.find(dir_.program_path("a.txt"), true), found), host::err::ok);
    EXPECT_EQ(fs_.rename(dir_.program_path("a.txt"), dir_.program_path("c.txt")),
              host::err::io_error);  // second call of any kind
    EXPECT_EQ(fs_.rename(dir_.program_path("a.txt"), dir_.program_path("c.txt")),
              host::err::permission_denied);
    EXPECT_EQ(fs_.rename(dir_.program_path("b.txt"), dir_.program_path("d.txt")),
              host::err::permission_denied);
    EXPECT_EQ(dir_.names(), (std::vector<std::string>{"a.txt", "b.txt"}));
    EXPECT_EQ(fs_.calls(FsOp::any), 4);

    // Drops the lasting rename fault and sets the counts back to zero.
    fs_.clear();
    EXPECT_EQ(fs_.rename(dir_.program_path("a.txt"), dir_.program_path("c.txt")), host::err::ok);
    EXPECT_EQ(fs_.calls(FsOp::rename), 1);
}

}  // namespace
}  // namespace ravelin::testing

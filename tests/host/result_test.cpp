/*
 * Checks Result, which holds either a value or an error number with the path it concerns, both on
 * its own and as PosixFileSystem returns it.
 */
#include <gtest/gtest.h>

#include <string>

#include "host/errors.hpp"
#include "host/posix/posix_file_system.hpp"
#include "testing/temp_dir.hpp"

namespace ravelin::host {
namespace {

TEST(Result, ValueAfterFailureEndsTheProgram) {
    const Result<std::string> failure = err::file_not_found;
    // EXPECT_DEATH runs the statement in a child process, so this test survives it. The text is a
    // regular expression, hence the escaped parentheses.
    EXPECT_DEATH((void)failure.value(), "read after its failure \\(error 53\\)");
}

// A missing file gives 53, a missing folder 76.
TEST(Result, FailureOfTheFileSystemNamesTheNumberAndThePath) {
    testing::TempDir dir;
    PosixFileSystem fs;
    const std::string missing = dir.program_path("missing.txt");
    const Result<std::string> read = fs.read_text(missing);
    ASSERT_FALSE(read.ok());
    EXPECT_EQ(read.number(), 53);
    EXPECT_EQ(read.path(), missing);
    const Result<std::vector<DirEntry>> listed = fs.list(dir.program_path("gone/"));
    EXPECT_EQ(listed.number(), 76);
    EXPECT_EQ(listed.path(), dir.program_path("gone/"));
}

TEST(Result, SuccessGivesItsValue) {
    Result<std::string> found{err::ok, "x"};
    EXPECT_TRUE(found.path().empty());
    EXPECT_EQ(std::move(found).value(), "x");
}

}  // namespace
}  // namespace ravelin::host

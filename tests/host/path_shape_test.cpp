/*
 * Checks by table that two paths count as the same shape when their folder parts hold the same
 * names, capitals aside, and then that a rename on a real temporary folder refuses targets of
 * another shape and leaves the files where they were.
 */
#include "host/path_shape.hpp"

#include <gtest/gtest.h>

#include "host/posix/posix_file_system.hpp"
#include "testing/named_rows.hpp"
#include "testing/temp_dir.hpp"

namespace ravelin::host {
namespace {

using testing::PrintTo;  // table rows print as their name

struct ShapeCase {
    const char* label;
    const char* old_path;
    const char* new_path;
    bool same;
};

class Shape : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(Shape, FolderPartWrittenWithTheSameNames) {
    const ShapeCase& c = GetParam();
    EXPECT_EQ(same_folder_shape(c.old_path, c.new_path), c.same);
}

// The paths are judged as written, not by where they lead: "/d//x" reaches the same file as "/d/x"
// and still differs. The rows dot and dot_dot have as many parts as their old path, so counting
// separators alone would let them through.
INSTANTIATE_TEST_SUITE_P(
    Rows, Shape,
    ::testing::Values(ShapeCase{"same_folder", "/d/a.txt", "/d/A.TXT", true},
                      ShapeCase{"other_capitals", "/home/u/a", "/HOME/U/b", true},
                      ShapeCase{"root", "/a", "/b", true},
                      ShapeCase{"folder_with_separator", "/d/sub/", "/d/SUB/", true},
                      ShapeCase{"double_separator", "/d/x", "/d//x", false},
                      ShapeCase{"typed_separator", "/d/x", "/d/a/x", false},
                      ShapeCase{"dot_dot", "/d/x/y", "/d/../y", false},
                      ShapeCase{"dot", "/d/x/y", "/d/./y", false},
                      ShapeCase{"fewer_names", "/d/e/x", "/d/x", false},
                      ShapeCase{"not_a_full_path", "/d/x", "x", false}),
    testing::row_name);

// The rename itself refuses such paths: a typed separator never renames a file to the name it
// already has while reporting success, nor moves it.
TEST(RenameShape, PathsThatAreNotANameOfTheFolderAreRefused) {
    testing::TempDir dir;
    dir.touch("x");
    dir.touch("sub/y");
    PosixFileSystem fs;
    const std::string d = dir.program_path();
    // The first target leads back to x itself, the next two to new names in the same folder, and
    // the last into sub, which exists, so a plain rename could carry out all four.
    for (const std::string& neu : {d + "/x", d + "sub/../x2", d + "./x3", d + "sub/x4"})
        EXPECT_EQ(fs.rename(d + "x", neu), err::invalid_argument) << neu;
    // The error alone would not show that x stayed in place.
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"sub", "x"}));
    EXPECT_EQ(dir.names("sub"), std::vector<std::string>{"y"});
}

}  // namespace
}  // namespace ravelin::host

// The folder run on FAT (an image mounted through FUSE): a new name FAT cannot hold is refused
// before the rename, and the file is listed as not done under its old name. Skipped where
// fusefat is missing.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "testing/fat_mount.hpp"
#include "testing/frm2_fixture.hpp"
#include "ui/start.hpp"
#include "ui/undo.hpp"

namespace ravelin::engine {
namespace {

using Names = std::vector<std::string>;

class FolderRunOnFat : public testing::Frm2Fixture {};

TEST_F(FolderRunOnFat, NamesFatCannotHoldAreListedAndTheFilesStay) {
    const testing::fat::FatMount fat(dir.path());
    RAVELIN_SKIP_WITHOUT_FAT(fat);
    for (const char* n : {"a.txt", "b.txt"}) std::ofstream(fat.path() / n, std::ios::binary) << n;
    g.ordnerpfad = dir.program_path("fat/");
    f.filebox.path = g.ordnerpfad;
    g.zeichen_davor = "frage?";
    g.aktion = std::string(aktion_code::vorsetzen);
    show_folder();
    ui::cmdstart_Click(f);
    EXPECT_EQ(dir.names("fat"), (Names{"a.txt", "b.txt"}));
    EXPECT_EQ(f.listfehler.items, (Names{"a.txt", "b.txt"}));
    EXPECT_EQ(f.xvony.caption, "0");
    EXPECT_EQ(dir.read("fat/a.txt"), "a.txt");
}

// fusefat holds plain ASCII names only: a rename to any other name (an umlaut as well as a
// letter beyond Windows-1252) fails there and loses the file. Such a name is refused before the
// rename, and the file stays as it was.
TEST_F(FolderRunOnFat, NamesFusefatCannotHoldAreRefusedAndNoFileIsLost) {
    const testing::fat::FatMount fat(dir.path());
    RAVELIN_SKIP_WITHOUT_FAT(fat);
    for (const char* before : {"ä_", "ř_"}) {
        SCOPED_TRACE(before);
        for (const char* n : {"a.txt", "b.txt"})
            std::ofstream(fat.path() / n, std::ios::binary) << n;
        g.ordnerpfad = dir.program_path("fat/");
        f.filebox.path = g.ordnerpfad;
        g.zeichen_davor = before;
        g.aktion = std::string(aktion_code::vorsetzen);
        show_folder();
        ui::cmdstart_Click(f);
        EXPECT_EQ(dir.names("fat"), (Names{"a.txt", "b.txt"}));
        EXPECT_EQ(f.listfehler.items, (Names{"a.txt", "b.txt"}));
        EXPECT_EQ(dir.read("fat/a.txt"), "a.txt");
    }
}

}  // namespace
}  // namespace ravelin::engine

// Where the program keeps its files: beside the executable when that folder holds the data files,
// else, when installed, data files from share/ravelin/ and own files in the user's data folder.

#include "host/program_folders.hpp"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <ostream>
#include <string>

#include "testing/temp_dir.hpp"

namespace ravelin::host {
namespace {

namespace fs = std::filesystem;

struct Case {
    const char* name;
    bool help_beside_exe;  // bin/ravelin.hlp
    bool help_in_share;    // share/ravelin/ravelin.hlp
    const char* xdg;       // "" unset; a leading '/' is put under the temp folder
    bool installed;
    const char* own;  // below the temp folder; "bin/" is beside the executable
    const char* data;
};

const Case kCases[] = {
    {"build_folder", true, false, "", false, "bin/", "bin/"},
    {"installed", false, true, "", true, "home/.local/share/ravelin/", "share/ravelin/"},
    {"installed_xdg", false, true, "/xdg", true, "xdg/ravelin/", "share/ravelin/"},
    {"installed_relative_xdg_ignored", false, true, "xdg", true, "home/.local/share/ravelin/",
     "share/ravelin/"},
    {"copy_with_data_wins", true, true, "", false, "bin/", "bin/"},
    {"no_data_anywhere", false, false, "", false, "bin/", "bin/"},
};

void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

class ProgramFoldersTest : public ::testing::TestWithParam<Case> {};

TEST_P(ProgramFoldersTest, Decides) {
    const Case& c = GetParam();
    testing::TempDir t;
    const std::string root = t.path().string() + "/";
    t.make_folder("bin");
    if (c.help_beside_exe) t.touch("bin/ravelin.hlp");
    if (c.help_in_share) t.touch("share/ravelin/ravelin.hlp");
    std::string xdg = c.xdg;
    if (!xdg.empty() && xdg.front() == '/') xdg = t.path().string() + xdg;

    const ProgramFolders p =
        program_folders(root + "bin", "ravelin", "ravelin.hlp", xdg, root + "home");
    EXPECT_EQ(p.installed, c.installed);
    EXPECT_EQ(p.own, root + c.own);
    EXPECT_EQ(p.data, root + c.data);
    // Deciding changes nothing on the disk.
    EXPECT_FALSE(fs::exists(root + "home"));
    EXPECT_FALSE(fs::exists(root + "xdg"));
}

INSTANTIATE_TEST_SUITE_P(Layouts, ProgramFoldersTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
  public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = ::getenv(name)) old_ = old, had_ = true;
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    ~ScopedEnv() {
        if (had_)
            ::setenv(name_, old_.c_str(), 1);
        else
            ::unsetenv(name_);
    }

  private:
    const char* name_;
    std::string old_;
    bool had_ = false;
};

TEST(FindProgramFolders, InstalledMakesThePrivateFolderOnFirstStart) {
    testing::TempDir t;
    t.touch("share/ravelin/ravelin.hlp");
    t.make_folder("bin");
    const std::string home = t.path().string() + "/home";
    ScopedEnv h("HOME", home.c_str());
    ScopedEnv x("XDG_DATA_HOME", nullptr);

    const ProgramFolders p =
        find_program_folders(t.path().string() + "/bin", "ravelin", "ravelin.hlp");
    ASSERT_TRUE(p.installed);
    EXPECT_EQ(p.own, home + "/.local/share/ravelin/");
    ASSERT_TRUE(fs::is_directory(p.own));
    struct stat st {};
    ASSERT_EQ(::stat(p.own.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    // A second start finds it there.
    EXPECT_EQ(find_program_folders(t.path().string() + "/bin", "ravelin", "ravelin.hlp").own,
              p.own);
    // Nothing is written beside the executable or the data files.
    EXPECT_TRUE(fs::is_empty(t.path() / "bin"));
    EXPECT_EQ(t.names("share/ravelin"), (std::vector<std::string>{"ravelin.hlp"}));
}

TEST(FindProgramFolders, BuildFolderMakesNothing) {
    testing::TempDir t;
    t.touch("bin/ravelin.hlp");
    const std::string home = t.path().string() + "/home";
    ScopedEnv h("HOME", home.c_str());

    const ProgramFolders p =
        find_program_folders(t.path().string() + "/bin", "ravelin", "ravelin.hlp");
    EXPECT_FALSE(p.installed);
    EXPECT_EQ(p.own, t.path().string() + "/bin/");
    EXPECT_FALSE(fs::exists(home));
}

// The settings file's folder: beside the executable for a copy that keeps everything there,
// under the user's configuration folder for an installed program.
TEST(ProgramFoldersConfig, ByLayoutAndEnvironment) {
    const struct {
        const char* name;
        bool installed;
        const char* xdg_config;  // a leading '/' is put under the temp folder
        const char* config;
    } cases[] = {
        {"portable", false, "", "bin/"},
        {"installed", true, "", "home/.config/ravelin/"},
        {"installed_xdg", true, "/cfg", "cfg/ravelin/"},
        {"installed_relative_xdg_ignored", true, "cfg", "home/.config/ravelin/"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testing::TempDir t;
        const std::string root = t.path().string() + "/";
        t.make_folder("bin");
        t.touch(c.installed ? "share/ravelin/ravelin.hlp" : "bin/ravelin.hlp");
        std::string xdg = c.xdg_config;
        if (!xdg.empty() && xdg.front() == '/') xdg = t.path().string() + xdg;
        const ProgramFolders p =
            program_folders(root + "bin", "ravelin", "ravelin.hlp", "", root + "home", xdg);
        EXPECT_EQ(p.config, root + c.config);
        EXPECT_EQ(p.home, root + "home/");
        EXPECT_FALSE(fs::exists(root + "cfg"));
    }
}

TEST(FindProgramFolders, TheSettingsFileMovesOnceToTheConfigurationFolder) {
    testing::TempDir t;
    t.touch("share/ravelin/ravelin.hlp");
    t.make_folder("bin");
    t.touch("home/.local/share/ravelin/ravelin.ini", "alt");
    t.touch("home/.local/share/ravelin/undo.log", "a\r\nb\r\n");
    const std::string home = t.path().string() + "/home";
    ScopedEnv h("HOME", home.c_str());
    ScopedEnv x("XDG_DATA_HOME", nullptr);
    ScopedEnv c("XDG_CONFIG_HOME", nullptr);

    const ProgramFolders p =
        find_program_folders(t.path().string() + "/bin", "ravelin", "ravelin.hlp");
    EXPECT_EQ(p.config, home + "/.config/ravelin/");
    EXPECT_EQ(t.read("home/.config/ravelin/ravelin.ini"), "alt");
    EXPECT_EQ(t.names("home/.local/share/ravelin"), (std::vector<std::string>{"undo.log"}));
    struct stat st {};
    ASSERT_EQ(::stat(p.config.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);

    // Once there, a file left at the old place stays where it is and is not read.
    t.touch("home/.local/share/ravelin/ravelin.ini", "noch einer");
    (void)find_program_folders(t.path().string() + "/bin", "ravelin", "ravelin.hlp");
    EXPECT_EQ(t.read("home/.config/ravelin/ravelin.ini"), "alt");
    EXPECT_EQ(t.read("home/.local/share/ravelin/ravelin.ini"), "noch einer");
}

}  // namespace
}  // namespace ravelin::host

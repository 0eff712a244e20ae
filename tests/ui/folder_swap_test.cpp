// Another process swaps a folder of the run for a link to a folder elsewhere (the victim) at
// the moment the run reaches it: the run keeps to the folders it opened, the victim stays as it
// was byte for byte, and the user's own tree comes back whole with the undo.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <utility>

#include "engine/global.hpp"
#include "host/proxy_file_system.hpp"
#include "testing/frm2_fixture.hpp"
#include "testing/tree_snapshot.hpp"
#include "ui/browser.hpp"
#include "ui/start.hpp"
#include "ui/undo.hpp"

namespace ravelin::engine {
namespace {

namespace fs = std::filesystem;
using testing::tree_snapshot;

// Calls the hook once, before passing on the first call it is armed for.
class SwappingFileSystem final : public host::ProxyFileSystem {
  public:
    using host::ProxyFileSystem::ProxyFileSystem;
    // The call (of any kind) whose path holds this text sets the swap off; empty: any call.
    std::string trigger;
    std::function<void()> hook;

    host::Error list_each(const std::string& f, const std::function<void(std::size_t)>& begin,
                          const std::function<void(const host::DirEntryView&)>& visit) override {
        reached(f);
        return host::ProxyFileSystem::list_each(f, begin, visit);
    }
    host::Result<std::string> find(const std::string& p, bool h) override {
        reached(p);
        return host::ProxyFileSystem::find(p, h);
    }
    host::Result<std::string> resolve(const std::string& p) override {
        reached(p);
        return host::ProxyFileSystem::resolve(p);
    }
    host::Error rename(const std::string& a, const std::string& b, Clash c) override {
        reached(a);
        return host::ProxyFileSystem::rename(a, b, c);
    }
    host::Error remove(const std::string& p) override {
        reached(p);
        return host::ProxyFileSystem::remove(p);
    }
    host::Opened open_append(const std::string& p) override {
        reached(p);
        return host::ProxyFileSystem::open_append(p);
    }
    host::Result<host::FolderStamp> folder_stamp(const std::string& f) override {
        reached(f);
        return host::ProxyFileSystem::folder_stamp(f);
    }

  private:
    void reached(const std::string& path) {
        if (hook && path.find(trigger) != std::string::npos) std::exchange(hook, nullptr)();
    }
};

class FolderSwap : public testing::Frm2Fixture {
  protected:
    FolderSwap() {
        for (const char* n :
             {"Fotos/a.txt", "Fotos/b.txt", "Fotos/sub/c.txt", "Fotos/sub/Tief/d.txt"})
            dir.touch(n, std::string("mine ") + n);
        for (const char* n : {"a.txt", "b.txt", "c.txt", "Tief/d.txt"})
            victim.touch(n, std::string("victim ") + n);
        mine_before = tree_snapshot(dir.path());
        victim_before = tree_snapshot(victim.path());
    }

    // Moves a folder of the test folder aside (to the test folder's top) and puts a link to
    // the victim in its place; put_back undoes it.
    std::function<void()> swap(const std::string& folder) {
        return [this, folder] {
            // The case walk may have renamed the start folder already.
            std::string at = folder;
            if (!fs::exists(dir.path() / at)) at.replace(0, 5, "FOTOS");
            fs::rename(dir.path() / at, dir.path() / "aside");
            fs::create_directory_symlink(victim.path(), dir.path() / at);
            swapped = at;
        };
    }
    void put_back() {
        ASSERT_FALSE(swapped.empty()) << "the swap never happened";
        fs::path link = dir.path() / swapped;
        if (!fs::is_symlink(link)) link = dir.path() / ("Fotos/" + link.filename().string());
        ASSERT_TRUE(fs::is_symlink(link));
        fs::remove(link);
        fs::rename(dir.path() / "aside", link);
    }

    // Lists the folder as the window does, arms the hook, and presses Start.
    void start_folder_run(std::function<void()> hook = {}) {
        g.ordnerpfad = dir.program_path("Fotos/");
        w.filebox.path = g.ordnerpfad;
        w.filebox_refresh();
        w.filebox.select_all();
        g.aktion = std::string(aktion_code::grossbuchstaben);
        swapper.hook = std::move(hook);
        ui::cmdstart_Click(w);
    }
    void start_tree_run() {
        g.auswahl = std::string(auswahl_code::unterverzeichnis);
        g.aktion = std::string(aktion_code::grossbuchstaben);
        ASSERT_EQ(ui::set_dir1_path(w, dir.program_path("Fotos")), host::err::ok);
        ui::cmdstart_Click(w);
    }

    testing::TempDir victim;
    testing::TreeSnapshot mine_before;
    testing::TreeSnapshot victim_before;
    std::string swapped;
    SwappingFileSystem swapper{fs};
    ui::Frm2 w{g, swapper, view, clock};
};

// The start folder is swapped after the window listed it, as the run starts.
TEST_F(FolderSwap, StartFolderSwappedBeforeTheRunRenamesNothing) {
    start_folder_run(swap("Fotos"));
    EXPECT_EQ(tree_snapshot(victim.path()), victim_before);
    put_back();
    EXPECT_EQ(tree_snapshot(dir.path()), mine_before);
}

// The start folder is swapped when the run renames its first file.
TEST_F(FolderSwap, StartFolderSwappedDuringTheRunIsNotFollowed) {
    swapper.trigger = ".txt";
    start_folder_run(swap("Fotos"));
    EXPECT_EQ(tree_snapshot(victim.path()), victim_before);
    put_back();
    ui::mnuundo_Click(w);
    EXPECT_EQ(tree_snapshot(victim.path()), victim_before);
    EXPECT_EQ(tree_snapshot(dir.path()), mine_before);
}

// A subfolder the walk has not entered yet is swapped as the walk reaches it.
TEST_F(FolderSwap, SubfolderSwappedBeforeTheWalkEntersItIsLeft) {
    swapper.trigger = "/sub";
    swapper.hook = swap("Fotos/sub");
    start_tree_run();
    EXPECT_EQ(tree_snapshot(victim.path()), victim_before);
    ui::mnuundo_Click(w);
    EXPECT_EQ(tree_snapshot(victim.path()), victim_before);
    put_back();
    EXPECT_EQ(tree_snapshot(dir.path()), mine_before);
}

}  // namespace
}  // namespace ravelin::engine

// How often Start in the tree mode lists the folders of a chain: the walk lists each folder
// once, a chain pass once more, and the window reads only the folder it ends on; the window
// still shows each chain folder in turn while the pass works through it.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "testing/counting_file_system.hpp"
#include "testing/frm2_fixture.hpp"
#include "testing/named_rows.hpp"
#include "ui/browser.hpp"
#include "ui/start.hpp"

namespace ravelin::engine {
namespace {

using testing::PrintTo;  // table rows print as their name
using Names = std::vector<std::string>;

struct ListingCase {
    const char* label;
    std::string_view aktion;
};

class ChainListings : public testing::Frm2Fixture,
                      public ::testing::WithParamInterface<ListingCase> {
  protected:
    ChainListings() {
        g.auswahl = std::string(auswahl_code::unterverzeichnis);
        g.startzahl = 1;
        w.mnukapphinten.checked = true;
    }

    // The names the file list shows, in its order.
    Names shown_names() const {
        Names out;
        for (const auto& e : w.filebox.entries) out.push_back(e.name);
        return out;
    }

    testing::CountingFileSystem counting{fs};
    ui::Frm2 w{g, counting, view, clock};
};

// A chain of four folders with three files each.
const Names kChain = {"T/", "T/a/", "T/a/b/", "T/a/b/c/"};
const Names kFiles = {"erste_datei.txt", "zweite_datei.txt", "dritte_datei.txt"};

TEST_P(ChainListings, EachFolderOncePerPassAndTheWindowShowsEachInTurn) {
    std::map<std::string, Names> files_of;  // each chain folder's names, as the list orders them
    for (const std::string& folder : kChain) {
        for (const std::string& name : kFiles) dir.touch(folder + name);
        ASSERT_EQ(ui::set_dir1_path(w, dir.program_path(folder)), host::err::ok);
        files_of[dir.program_path(folder)] = shown_names();
    }
    g.aktion = std::string(GetParam().aktion);
    ASSERT_EQ(ui::set_dir1_path(w, dir.program_path("T")), host::err::ok);

    // Whenever the run lets the window work, the window shows a chain folder with the files
    // it held when the pass reached it.
    Names folders_shown;
    view.on_process_events = [&](int) {
        EXPECT_EQ(w.filebox.path, w.g.ordnerpfad);
        ASSERT_TRUE(files_of.contains(w.g.ordnerpfad)) << w.g.ordnerpfad;
        EXPECT_EQ(shown_names(), files_of[w.g.ordnerpfad]) << w.g.ordnerpfad;
        if (folders_shown.empty() || folders_shown.back() != w.g.ordnerpfad)
            folders_shown.push_back(w.g.ordnerpfad);
    };
    counting.listings.clear();
    ui::cmdstart_Click(w);
    view.on_process_events = nullptr;

    Names chain;
    for (const std::string& folder : kChain) chain.push_back(dir.program_path(folder));
    EXPECT_EQ(folders_shown, chain);
    // The walk and the pass list each folder once; the window reads the one it ends on.
    std::map<std::string, int> of_the_tree;
    for (const auto& [folder, times] : counting.listings)
        if (folder.starts_with(dir.program_path("T/"))) of_the_tree[folder] = times;
    const std::map<std::string, int> expected = {
        {chain[0], 2}, {chain[1], 2}, {chain[2], 2}, {chain[3], 3}};
    EXPECT_EQ(of_the_tree, expected);
    EXPECT_FALSE(counting.listings.contains("/"));
    EXPECT_EQ(g.ordnerpfad, chain[3]);
    // Every file of the chain was renamed.
    for (const std::string& folder : kChain)
        for (const std::string& name : kFiles) EXPECT_FALSE(dir.exists(folder + name)) << name;
}

INSTANTIATE_TEST_SUITE_P(Actions, ChainListings,
                         ::testing::Values(ListingCase{"shortening", aktion_code::länge8},
                                           ListingCase{"numbering", aktion_code::zahlen_vorne}),
                         testing::row_name);

}  // namespace
}  // namespace ravelin::engine

// "Suchen und Ersetzen" as an action of the window: Start renames through the rule, the counter
// counts the selected files in the list's order (the walk's in the tree mode), a photo's data
// is read below the folder, a refusal is listed with the rule's reason in the plan and the run
// alike, a name a file left out of the run holds is refused, and its logbook is made on its first
// entry.

#include <gtest/gtest.h>
#include <exiv2/exiv2.hpp>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/plan.hpp"
#include "journal/program_files.hpp"
#include "testing/frm2_fixture.hpp"
#include "testing/media_files.hpp"
#include "testing/named_rows.hpp"
#include "ui/browser.hpp"
#include "ui/preview.hpp"
#include "ui/start.hpp"

namespace ravelin::engine {
namespace {

using testing::PrintTo;  // table rows print as their name
using Names = std::vector<std::string>;

struct RunCase {
    const char* label;
    // Must be written in sorted order, since the test compares this list directly with the sorted
    // folder() after planning. Capital letters sort before small ones.
    Names files;
    Names selected;  // empty: all
    replace::ReplaceRule rule;
    Names after;     // the folder afterwards, sorted
    // Compared in the order of the plan's entries, without sorting, and expected from the plan and
    // the run alike.
    Names not_done;  // the plan's rows not done: "name: reason"
};

class ReplaceRun : public testing::Frm2Fixture, public ::testing::WithParamInterface<RunCase> {
  protected:
    // A directory iterator gives its entries in no fixed order, so the names are sorted before
    // anything is compared with them.
    Names folder() const {
        Names out;
        for (const auto& e : std::filesystem::directory_iterator(dir.path()))
            out.push_back(e.path().filename().string());
        std::sort(out.begin(), out.end());
        return out;
    }
    // Keeps what follows the last slash of the path. A path without a slash stays whole, because
    // npos + 1 wraps round to 0.
    static Names not_done_of(const Plan& plan) {
        Names out;
        for (const FileOutcome& o : plan.entries)
            if (o.fate == FileFate::not_done)
                out.push_back(o.path.substr(o.path.rfind('/') + 1) + ": " + ui::fate_text(o));
        return out;
    }
};

// Plans first and starts afterwards on the same window state, so any difference between the two
// results comes from the run itself.
TEST_P(ReplaceRun, ThePlanShowsWhatStartDoes) {
    const RunCase& c = GetParam();
    for (const std::string& name : c.files) dir.touch(name);
    g.aktion = std::string(aktion_code::ersetzen);
    g.ersetzen_regel = c.rule;
    if (!c.selected.empty()) g.auswahl = std::string(auswahl_code::manuell);
    show_folder();
    // Has to follow show_folder(), which fills the list: files are marked by their index in it,
    // not by name.
    for (std::size_t i = 0; i < f.filebox.entries.size(); ++i)
        for (const std::string& s : c.selected)
            if (f.filebox.entries[i].name == s) f.filebox.entries.set_selected(i, true);

    const Plan plan = ui::plan_of_start(f);
    EXPECT_EQ(not_done_of(plan), c.not_done);
    EXPECT_EQ(folder(), c.files);  // the plan changed nothing

    // The run reports into a second Plan through the sink, which lets the same helper read the
    // refusals of both.
    Plan run;
    PlanSink sink(run);
    f.outcomes = &sink;
    ui::cmdstart_Click(f);
    // The sink is a local object, so the window must not keep a pointer to it after the run.
    f.outcomes = nullptr;
    EXPECT_EQ(folder(), c.after);
    EXPECT_EQ(not_done_of(run), c.not_done);
    EXPECT_EQ(run.renamed, plan.renamed);
}

replace::ReplaceRule rule(std::string suchen, std::string durch, int64_t start = 1,
                          int64_t step = 1, bool regex = false) {
    replace::ReplaceRule r;
    r.suchen = std::move(suchen);
    r.durch = std::move(durch);
    r.zaehler_start = start;
    r.zaehler_schritt = step;
    r.regex = regex;
    return r;
}

// Takes the rule by value and returns it, so that a table row can set the flag within one
// expression.
replace::ReplaceRule with_extension(replace::ReplaceRule r) {
    r.mit_endung = true;
    return r;
}

// With start 10 and step 5, the selected b.txt and d.txt become 10 and 15; counting the unselected
// files as well would give 15 and 25. In the chain row, 1.txt wants the name 2.txt and 2.txt wants
// 3.txt. The file 3.txt is not selected and keeps its name, so 2.txt can't move, and therefore
// 1.txt can't either.
const RunCase kRunCases[] = {
    {"plain_text_ignoring_case",
     {"Urlaub Meer.txt", "urlaub berg.txt", "zuhause.txt"},
     {},
     rule("URLAUB ", "Ferien-"),
     {"Ferien-Meer.txt", "Ferien-berg.txt", "zuhause.txt"},
     {}},
    {"counter_counts_the_selected_files_in_the_lists_order",
     {"a.txt", "b.txt", "c.txt", "d.txt"},
     {"b.txt", "d.txt"},
     rule("", "{nr:2}", 10, 5),
     {"10.txt", "15.txt", "a.txt", "c.txt"},
     {}},
    {"counter_counts_only_the_files_the_search_finds_something_in",
     {"IMG_1.jpg", "IMG_2.jpg", "a.txt", "b.txt"},
     {},
     rule("img_", "x{nr}_"),
     {"a.txt", "b.txt", "x1_1.jpg", "x2_2.jpg"},
     {}},
    {"groups_swap_the_parts",
     {"2019 Rom.jpg", "2020 Paris.jpg", "ohne.jpg"},
     {},
     rule("^(\\d+) (\\w+)$", "$2 $1", 1, 1, true),
     {"Paris 2020.jpg", "Rom 2019.jpg", "ohne.jpg"},
     {}},
    {"a_photo_without_date_is_listed_with_the_reason",
     {"bild.jpg"},
     {},
     rule("", "{aufnahme}"),
     {"bild.jpg"},
     {"bild.jpg: geht nicht: kein Aufnahmedatum"}},
    {"a_name_a_file_left_out_holds_is_refused_as_taken_along_the_chain",
     {"1.txt", "2.txt", "3.txt"},
     {"1.txt", "2.txt"},
     rule("", "{nr}", 2),
     {"1.txt", "2.txt", "3.txt"},
     {"1.txt: geht nicht: Name schon vergeben (auch anders geschrieben)",
      "2.txt: geht nicht: Name schon vergeben (auch anders geschrieben)"}},
    {"an_empty_new_name_is_refused",
     {"bleibt.txt", "weg.txt"},
     {},
     with_extension(rule("weg.txt", "")),
     {"bleibt.txt", "weg.txt"},
     {"weg.txt: geht nicht: neuer Name leer"}},
};

INSTANTIATE_TEST_SUITE_P(Rules, ReplaceRun, ::testing::ValuesIn(kRunCases), testing::row_name);

class ReplaceAction : public testing::Frm2Fixture {};

TEST_F(ReplaceAction, NamesAPhotoByTheDateReadBelowItsFolder) {
    // The stream is a temporary and closes at the end of this statement, so the bytes are on disk
    // before Exiv2 opens the file.
    std::ofstream(dir.path() / "IMG_0001.JPG", std::ios::binary) << testing::minimal_jpeg();
    {
        // The inner block releases the image before Start renames the file.
        auto image = Exiv2::ImageFactory::open((dir.path() / "IMG_0001.JPG").string());
        image->readMetadata();
        image->exifData()["Exif.Photo.DateTimeOriginal"] = "2019:08:01 12:00:00";
        image->writeMetadata();
    }
    // Only "IMG_" is replaced, so 0001 and the capital extension survive next to the date.
    g.ersetzen_regel = rule("IMG_", "{aufnahme:%Y%m%d}_");
    start(aktion_code::ersetzen);
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "20190801_0001.JPG"));
    EXPECT_TRUE(f.listfehler.items.empty());
}

// The order in which the walk meets the file and the subfolder is not fixed, so the test takes it
// from the plan and expects the run to number the files the same way.
TEST_F(ReplaceAction, TheTreeModeCountsInTheWalksOrderAndKeepsTheFoldersNames) {
    std::filesystem::create_directories(dir.path() / "Ordner");
    dir.touch("a.txt");
    dir.touch("Ordner/b.txt");
    g.auswahl = std::string(auswahl_code::unterverzeichnis);
    g.ersetzen_regel = rule("", "{ordner} {nr}");
    ASSERT_EQ(ui::set_dir1_path(f, dir.program_path()), host::err::ok);
    g.aktion = std::string(aktion_code::ersetzen);
    const Plan planned = ui::plan_of_start(f);
    Names planned_names;
    for (const FileOutcome& o : planned.entries) planned_names.push_back(o.new_name);
    start_tree(aktion_code::ersetzen, "", f);
    Names after;
    for (const auto& e : std::filesystem::recursive_directory_iterator(dir.path()))
        after.push_back(std::filesystem::relative(e.path(), dir.path()).string());
    std::sort(after.begin(), after.end());
    // Each file takes the next number in the order the walk meets it; the folder stays.
    ASSERT_EQ(planned_names.size(), 2u);
    const std::string top = dir.path().filename().string();
    // {ordner} is the folder directly holding the file: "Ordner" for b.txt, the test folder's own
    // name for a.txt. If the plan's first entry lies in the subfolder, b.txt gets number 1,
    // otherwise a.txt does. Both lists put the test folder's name last, so it has to sort after
    // "Ordner".
    const Names expected = planned_names[0].starts_with("Ordner")
                               ? Names{"Ordner", "Ordner/Ordner 1.txt", top + " 2.txt"}
                               : Names{"Ordner", "Ordner/Ordner 2.txt", top + " 1.txt"};
    EXPECT_EQ(after, expected);
}

TEST_F(ReplaceAction, ItsLogbookIsMadeOnItsFirstEntry) {
    // Checked before the run, since otherwise a logbook already there would pass for one made by
    // the first entry.
    EXPECT_FALSE(prog.exists(std::string(program_files::logbuch::ersetzen)));
    dir.touch("alt.txt");
    g.ersetzen_regel = rule("alt", "neu");
    start(aktion_code::ersetzen);
    ASSERT_TRUE(prog.exists(std::string(program_files::logbuch::ersetzen)));
    const std::string logbook = prog.read(std::string(program_files::logbuch::ersetzen));
    // The logbook is not UTF-8: its ä is the single byte E4.
    EXPECT_TRUE(logbook.starts_with("[Auflistung der ver\xE4nderten Dateien"));
    // An entry holds the old path, a tab, the new path and CRLF. The search begins at "alt.txt",
    // so the folder of the old path is not checked here.
    EXPECT_NE(logbook.find("alt.txt\t" + dir.program_path() + "neu.txt\r\n"), std::string::npos)
        << logbook;
}

}  // namespace
}  // namespace ravelin::engine

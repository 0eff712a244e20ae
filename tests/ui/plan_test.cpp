// The plan of a run is the run: over the same folder, every action in the folder mode and in
// the tree mode gives the plan the same list of files not processed, the same counts and (once
// every run reports its entries) the same outcomes as the real run made right after it; and
// making the plan changes nothing on the disk nor in the window.

#include "engine/plan.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "engine/folder_run.hpp"
#include "engine/tree_run.hpp"
#include "testing/frm2_fixture.hpp"
#include "testing/named_rows.hpp"
#include "ui/browser.hpp"
#include "ui/preview.hpp"
#include "ui/window_ports.hpp"

namespace ravelin::engine {
namespace {

using testing::PrintTo;  // table rows print as their name
using namespace std::string_view_literals;
using Names = std::vector<std::string>;

class Collect final : public OutcomeSink {
  public:
    void entry(const OutcomeView& o) override { all.push_back(o.owned()); }
    std::vector<FileOutcome> all;
};

bool operator==(const FileOutcome& a, const FileOutcome& b) {
    return a.path == b.path && a.new_name == b.new_name && a.is_folder == b.is_folder &&
           a.fate == b.fate && a.reason == b.reason && a.error == b.error;
}

struct PlanCase {
    const char* label;
    std::string_view aktion;
    bool tree;
};

class PlanEqualsRun : public testing::Frm2Fixture, public ::testing::WithParamInterface<PlanCase> {
  protected:
    // Awkward names: umlauts, ß, blanks, case twins, dots, a leading dot, a name without a
    // Windows-1252 form, numbers, a 255-byte name, nested folders.
    void make_corpus() {
        for (const std::string& n :
             Names{"a.txt", "A b c.TXT", "foto.JPG", "FOTO.jpg", "Äpfel und Birnen.txt"sv.data(),
                   std::string("Maß.txt"sv), std::string("straße.doc"sv), ".versteckt", "bild2.png",
                   "bild10.png", "x.tar.gz", "ohne_endung", "langername.txt",
                   std::string(251, 'l') + ".txt", "Ordner/Datei Eins.txt", "Ordner/datei eins.TXT",
                   "Ordner/Unter/Tief Unten.txt", "Ordner/Unter/nochmal/blatt.txt"})
            dir.touch(n, n);
        dir.touch_host("\xE6\x97\xA5\xE6\x9C\xAC.txt");
    }
    Names disk() const {
        Names out;
        for (const auto& e : std::filesystem::recursive_directory_iterator(dir.path()))
            out.push_back(e.path().string());
        std::sort(out.begin(), out.end());
        return out;
    }
};

TEST_P(PlanEqualsRun, ReportsAndOutcomesAreTheRunsAndNothingChanges) {
    const PlanCase& c = GetParam();
    make_corpus();
    g.aktion = std::string(c.aktion);
    g.zeichen_davor = "x ";
    g.zeichen_dahinter = "_neu";
    g.zeichen_loesch = "e";
    f.mnukapphinten.checked = true;
    if (c.tree) {
        g.auswahl = std::string(auswahl_code::unterverzeichnis);
        ASSERT_EQ(ui::set_dir1_path(f, dir.program_path()), host::err::ok);
    } else {
        show_folder();
    }
    prog.touch("undo.log", "/alt\r\n/neu\r\n");
    const Names before = disk();
    const std::string browser = f.Dir1.path;
    const std::size_t listed = f.filebox.entries.size();

    const Plan plan = ui::plan_of_start(f);
    EXPECT_EQ(disk(), before);
    EXPECT_EQ(prog.read("undo.log"), "/alt\r\n/neu\r\n");
    EXPECT_EQ(f.Dir1.path, browser);
    EXPECT_EQ(f.filebox.entries.size(), listed);
    EXPECT_TRUE(plan.complete);
    EXPECT_EQ(plan.renamed + plan.unchanged + plan.not_done,
              static_cast<int32_t>(plan.entries.size()));

    // The real run, as Start makes it, with its outcomes collected.
    Collect real;
    ui::WindowPorts ports(f);
    RunContext ctx = ui::start_context(f, ports);
    ctx.outcomes = &real;
    g.keine_warnung = 0;
    (void)f.journal.undo_lösch();
    const RunReport report = c.tree ? tree_run(ctx) : folder_run(ctx);

    EXPECT_EQ(plan.report.not_processed, report.not_processed);
    EXPECT_EQ(plan.report.show_count, report.show_count);
    EXPECT_EQ(plan.report.changed, report.changed);
    EXPECT_EQ(plan.report.show_total, report.show_total);
    EXPECT_EQ(plan.report.total, report.total);
    EXPECT_EQ(plan.report.end_folder, report.end_folder);
    ASSERT_EQ(plan.entries.size(), real.all.size());
    for (std::size_t i = 0; i < real.all.size(); ++i)
        EXPECT_TRUE(plan.entries[i] == real.all[i])
            << i << ": " << real.all[i].path << " -> " << real.all[i].new_name;
}

INSTANTIATE_TEST_SUITE_P(
    Actions, PlanEqualsRun,
    ::testing::Values(PlanCase{"folder_upper", aktion_code::grossbuchstaben, false},
                      PlanCase{"folder_lower", aktion_code::kleinbuchstaben, false},
                      PlanCase{"folder_blanks", aktion_code::leerzeichen, false},
                      PlanCase{"folder_before", aktion_code::vorsetzen, false},
                      PlanCase{"folder_after", aktion_code::anhängen, false},
                      PlanCase{"folder_both", aktion_code::vorhinter, false},
                      PlanCase{"folder_delete_all", aktion_code::löschalles, false},
                      PlanCase{"folder_delete_first", aktion_code::löscheinsvorne, false},
                      PlanCase{"folder_delete_last", aktion_code::löscheinshinten, false},
                      PlanCase{"folder_delete_ends", aktion_code::löschvornhinten, false},
                      PlanCase{"folder_proper", aktion_code::properfunktion, false},
                      PlanCase{"folder_number", aktion_code::zahlen_vorne, false},
                      PlanCase{"folder_shorten", aktion_code::länge8, false},
                      PlanCase{"tree_upper", aktion_code::grossbuchstaben, true},
                      PlanCase{"tree_lower", aktion_code::kleinbuchstaben, true},
                      PlanCase{"tree_blanks", aktion_code::leerzeichen, true},
                      PlanCase{"tree_before", aktion_code::vorsetzen, true},
                      PlanCase{"tree_after", aktion_code::anhängen, true},
                      PlanCase{"tree_both", aktion_code::vorhinter, true},
                      PlanCase{"tree_proper", aktion_code::properfunktion, true},
                      PlanCase{"tree_number", aktion_code::zahlen_vorne, true},
                      PlanCase{"tree_shorten", aktion_code::länge8, true}),
    testing::row_name);

// The run and its plan work on the list as it was when they began: what the window does to its
// list while they work (marks set and taken away, the list read again) never reaches them, and
// their copy of the list costs nothing (it shares the window's entries until the window
// changes them).
class ListAsBegun : public testing::Frm2Fixture {
  protected:
    void SetUp() override {
        for (const char* n : {"a.txt", "b.txt", "c.txt", "d.txt"}) dir.touch(n);
        g.auswahl = std::string(auswahl_code::manuell);
        g.aktion = std::string(aktion_code::grossbuchstaben);
        show_folder();
        f.filebox.entries.set_selected(0, true);
        f.filebox.entries.set_selected(2, true);
        // At the first look at the window's events, before the first file: other marks, and
        // the list read again with a new file in it.
        view.on_process_events = [this](int call) {
            if (call != 1) return;
            f.filebox.entries.set_selected(2, false);
            f.filebox.entries.set_selected(1, true);
            f.filebox.entries.set_selected(3, true);
            dir.touch("0.txt");
            f.filebox_refresh();
            f.filebox.select_all();
        };
    }
};

TEST_F(ListAsBegun, TheCopyOfTheListSharesTheWindowsEntriesUntilTheyChange) {
    ui::WindowPorts ports(f);
    RunContext ctx = ui::start_context(f, ports);
    EXPECT_TRUE(ctx.input.files.shares_with(f.filebox.entries));
    f.filebox.entries.set_selected(0, true);  // as it is already
    EXPECT_TRUE(ctx.input.files.shares_with(f.filebox.entries));
    f.filebox.entries.set_selected(1, true);
    EXPECT_FALSE(ctx.input.files.shares_with(f.filebox.entries));
    EXPECT_FALSE(ctx.input.files[1].selected);
    EXPECT_TRUE(f.filebox.entries[1].selected);
}

TEST_F(ListAsBegun, ThePlanAndTheRunNeverSeeTheWindowsLaterChanges) {
    const Plan plan = ui::plan_of_start(f);
    ASSERT_GE(view.process_events_calls, 1);
    Names planned;
    for (const FileOutcome& o : plan.entries)
        planned.push_back(o.path.substr(o.path.rfind('/') + 1) + " -> " + o.new_name);
    EXPECT_EQ(planned, (Names{"a.txt -> A.TXT", "c.txt -> C.TXT"}));

    // The same window again, as it was, and the real run.
    std::filesystem::remove(dir.path() / "0.txt");
    view.process_events_calls = 0;
    show_folder();
    f.filebox.entries.select_all(false);
    f.filebox.entries.set_selected(0, true);
    f.filebox.entries.set_selected(2, true);
    ui::cmdstart_Click(f);
    ASSERT_GE(view.process_events_calls, 1);
    EXPECT_EQ(dir.names(), (Names{"0.txt", "A.TXT", "C.TXT", "b.txt", "d.txt"}));
}

}  // namespace
}  // namespace ravelin::engine

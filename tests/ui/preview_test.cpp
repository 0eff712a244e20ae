// The preview's rows, texts, counts and filter, over a plan made by hand.

#include "ui/preview.hpp"

#include <gtest/gtest.h>

#include <set>

#include "host/text/text.hpp"
#include "testing/frm2_fixture.hpp"
#include "testing/tree_snapshot.hpp"
#include "ui/browser.hpp"

namespace ravelin::ui {
namespace {

using namespace std::string_view_literals;
using engine::FileFate;
using engine::FileOutcome;
using engine::NotDoneReason;

engine::Plan plan_of(std::vector<FileOutcome> entries) {
    engine::Plan plan;
    for (const FileOutcome& o : entries) engine::PlanSink(plan).entry(o);
    return plan;
}

const std::vector<FileOutcome> kEntries = {
    {"/fotos/a.txt", "A.TXT", false, FileFate::renamed},
    {"/fotos/B.TXT", "B.TXT", false, FileFate::unchanged},
    {"/fotos/c.txt", "B.TXT", false, FileFate::not_done, NotDoneReason::name_taken},
    {"/fotos/Urlaub 2001/d.txt", "/fotos/URLAUB 2001/D.TXT", false, FileFate::renamed},
    {"/fotos/Urlaub 2001", "URLAUB 2001", true, FileFate::renamed},
    {"/fotos/e.txt", "", false, FileFate::not_done, NotDoneReason::host_error,
     host::err::permission_denied},
};

TEST(Preview, CountsAndRowsInTheRunsOrder) {
    const engine::Plan plan = plan_of(kEntries);
    const Preview p(plan, "/fotos");
    EXPECT_EQ(p.counts(), "3 werden umbenannt, 1 bleiben, 2 gehen nicht");
    ASSERT_EQ(p.rows(), 6u);
    EXPECT_EQ(p.old_name(0), "a.txt");
    EXPECT_EQ(p.new_name(0), "A.TXT");
    EXPECT_FALSE(p.not_done(0));
    // The tree mode shows the path below the start folder, on both sides.
    EXPECT_EQ(p.old_name(3), "Urlaub 2001/d.txt");
    EXPECT_EQ(p.new_name(3), "URLAUB 2001/D.TXT");
    EXPECT_EQ(p.old_name(4), "Urlaub 2001");
    EXPECT_TRUE(p.not_done(2));
    EXPECT_EQ(p.what(2), "geht nicht: Name schon vergeben (auch anders geschrieben)");
    // A refusal of the host is told in words, never as a bare number.
    EXPECT_EQ(p.what(5), "geht nicht: keine Berechtigung");
    // The folder mode shows last names.
    const Preview flat(plan, "");
    EXPECT_EQ(flat.old_name(3), "d.txt");
}

TEST(Preview, FilterShowsOnlyTheRowsNotDone) {
    const engine::Plan plan = plan_of(kEntries);
    Preview p(plan, "/fotos/");
    p.set_only_not_done(true);
    ASSERT_EQ(p.rows(), 2u);
    EXPECT_EQ(p.old_name(0), "c.txt");
    EXPECT_EQ(p.old_name(1), "e.txt");
    // The counts are the plan's, whatever is shown.
    EXPECT_EQ(p.counts(), "3 werden umbenannt, 1 bleiben, 2 gehen nicht");
    p.set_only_not_done(false);
    EXPECT_EQ(p.rows(), 6u);
}

// Every fate and reason has words of its own, and every reason not done says so.
TEST(Preview, EveryReasonHasItsOwnText) {
    std::set<std::string> texts;
    for (int r = 0; r <= static_cast<int>(NotDoneReason::file_locked); ++r) {
        FileOutcome o{"/a", "b", false, FileFate::not_done, static_cast<NotDoneReason>(r)};
        const std::string t = fate_text(o);
        // A folder a chain pass leaves could be done; it is only not worked on.
        const bool left = static_cast<NotDoneReason>(r) == NotDoneReason::outside_chain;
        EXPECT_TRUE(t.starts_with(left ? "nicht bearbeitet" : "geht nicht")) << r;
        EXPECT_TRUE(texts.insert(t).second) << t;
    }
    EXPECT_EQ(fate_text({"/a", "b", false, FileFate::renamed}), "wird umbenannt");
    EXPECT_EQ(fate_text({"/a", "b", true, FileFate::renamed}), "Ordner wird umbenannt");
    EXPECT_EQ(fate_text({"/a", "a", false, FileFate::unchanged}), "bleibt, wie er ist");
    // The host's refusal of a name that is there reads as a name taken.
    EXPECT_EQ(fate_text({"/a", "b", false, FileFate::not_done, NotDoneReason::host_error,
                         host::err::file_exists}),
              fate_text({"/a", "b", false, FileFate::not_done, NotDoneReason::name_taken}));
}

// A rename the host refused says why in words, with the cause the host found where it found
// one, whether the run gave it as the host's error or as its reason; never as a bare number.
TEST(Preview, EveryRefusalOfTheHostIsToldInWords) {
    struct Row {
        host::Error error;
        std::string_view says;
    };
    const Row kRows[] = {
        {host::err::file_locked, "geht nicht: Datei gesperrt"},
        {host::err::folder_read_only, "geht nicht: Ordner schreibgeschützt"},
        {host::err::read_only_file_system, "geht nicht: Ordner schreibgeschützt"},
        {host::err::name_too_long, "geht nicht: neuer Name zu lang"},
        {host::err::file_exists, "geht nicht: Name schon vergeben (auch anders geschrieben)"},
        {host::err::invalid_argument, "geht nicht: ungültiger Name"},
        {host::err::permission_denied, "geht nicht: keine Berechtigung"},
        {host::err::disk_full, "geht nicht: Datenträger voll"},
        {host::err::path_not_found, "geht nicht: Ordner nicht gefunden"},
    };
    for (const Row& r : kRows) {
        const FileOutcome as_error{
            "/a", "b", false, FileFate::not_done, NotDoneReason::host_error, r.error};
        const FileOutcome as_reason{
            "/a", "b", false, FileFate::not_done, engine::reason_of(r.error), r.error};
        EXPECT_EQ(fate_text(as_error), std::string(std::string(r.says))) << r.error;
        EXPECT_EQ(fate_text(as_reason), fate_text(as_error)) << r.error;
        EXPECT_EQ(refusal_text(r.error), fate_text(as_error)) << r.error;
    }
    // A folder of the tree that is locked itself says so.
    EXPECT_EQ(fate_text({"/a", "b", true, FileFate::not_done, NotDoneReason::file_locked}),
              "geht nicht: Ordner gesperrt");
    for (int n = 0; n <= 100; ++n) {
        const std::string t = fate_text(
            {"/a", "b", false, FileFate::not_done, NotDoneReason::host_error, host::Error(n)});
        EXPECT_TRUE(t.starts_with("geht nicht: ")) << n;
        EXPECT_EQ(t.find("Fehler-Nr"), std::string::npos) << t;
    }
}

// A plan watched as it is made: how far it is goes to the watcher, not to the window's progress
// line, and a watcher that stops it leaves an incomplete plan and nothing changed.
class Watched final : public PlanProgress {
  public:
    explicit Watched(int stop_after) : stop_after_(stop_after) {}
    void files_done(int32_t done, int32_t total) override {
        last_done = done;
        last_total = total;
    }
    bool go_on() override { return ++asked <= stop_after_; }
    int asked = 0;
    int32_t last_done = 0;
    int32_t last_total = 0;

  private:
    int stop_after_;
};

class WatchedPlan : public testing::Frm2Fixture {};

TEST_F(WatchedPlan, TellsHowFarItIsAndStopsWhenAsked) {
    for (int i = 0; i < 120; ++i)
        dir.touch((i % 3 == 0   ? ""
                   : i % 3 == 1 ? "Eins/"
                                : "Eins/Zwei/") +
                  std::to_string(i) + ".txt");
    g.aktion = std::string(engine::aktion_code::grossbuchstaben);
    g.auswahl = std::string(engine::auswahl_code::unterverzeichnis);
    ASSERT_EQ(set_dir1_path(f, dir.program_path()), host::err::ok);
    const auto before = testing::tree_snapshot(dir.path());
    const std::string progress_line = f.progress.caption;

    Watched all(1 << 30);
    const engine::Plan whole = plan_of_start(f, all);
    EXPECT_TRUE(whole.complete);
    EXPECT_EQ(all.last_done, 120 + 2);  // every file and the two folders met
    EXPECT_EQ(all.last_total, -1);      // the walk does not know the total in advance

    Watched stopped(50);
    const engine::Plan part = plan_of_start(f, stopped);
    EXPECT_FALSE(part.complete);
    EXPECT_LT(stopped.last_done, 60);
    EXPECT_EQ(testing::tree_snapshot(dir.path()), before);
    EXPECT_EQ(f.progress.caption, progress_line);
}

}  // namespace
}  // namespace ravelin::ui

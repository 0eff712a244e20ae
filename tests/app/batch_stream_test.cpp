// The batch mode prints each outcome as the run tells it: the renamed files reach standard
// output while the run still works, in the same bytes a printed plan gives.

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "app/batch.hpp"
#include "app/batch_parts.hpp"
#include "app/command_line.hpp"
#include "engine/plan.hpp"
#include "host/posix/posix_file_system.hpp"
#include "host/proxy_file_system.hpp"
#include "testing/fixed_clock.hpp"
#include "testing/temp_dir.hpp"

namespace ravelin::app {
namespace {

using engine::FileFate;
using engine::NotDoneReason;
using engine::OutcomeView;

// Entries of every kind a run tells, a tree's among them: the chain note, a folder's new path,
// a name the journal cannot hold, the journal failing.
std::vector<engine::FileOutcome> mixed_entries(const std::string& start) {
    // A file's entry pairs its full old path with a bare new name, here one whose tab needs
    // escaping in line output.
    std::vector<engine::FileOutcome> e;
    e.push_back({start + "a\tb.txt", "A\tB.TXT", false, FileFate::renamed});
    e.push_back({start + "gleich", "gleich", false, FileFate::unchanged});
    // A folder's entry has full paths on both sides, each ending in the separator. The entries
    // after it still use the old spelling Unter/, although this rename is told first.
    e.push_back({start + "Unter/", start + "UNTER/", true, FileFate::renamed});
    e.push_back(
        {start + "Unter/x.txt", "X.TXT", false, FileFate::not_done, NotDoneReason::name_taken});
    // The new name is empty here, as in Neben/d below, so printing has to cope with an entry that
    // has no target.
    e.push_back(
        {start + "Unter/f?r.txt", "", false, FileFate::not_done, NotDoneReason::not_renamable});
    e.push_back({start + "Unter/Tief/c", "C", false, FileFate::renamed});
    e.push_back({start + "Neben/d", "", false, FileFate::not_done, NotDoneReason::outside_chain});
    // The one entry that carries a host error beside its reason.
    e.push_back({start + "Neben/e", "E", false, FileFate::not_done, NotDoneReason::host_error,
                 host::err::permission_denied});
    e.push_back({start + "z", "Z", false, FileFate::not_done, NotDoneReason::none});
    e.push_back({start + "y", "Y", false, FileFate::not_done, NotDoneReason::journal_not_written});
    return e;
}

// Feeds the same entries to both ways of printing and compares status, output and errors for each
// prefix of the list, from none to all ten, as lines and as NUL records. A difference first
// appears at the count of the entry that causes it: one in the name_taken entry shows from count 4
// on.
TEST(BatchStream, PrintsWhatAPrintedPlanPrints) {
    const std::string start = "/m/Fotos/";
    const std::vector<engine::FileOutcome> entries = mixed_entries(start);
    for (const bool null : {false, true})
        for (std::size_t count = 0; count <= entries.size(); ++count) {
            engine::Plan plan;
            engine::PlanSink sink(plan);
            std::ostringstream plan_out, plan_err, out, err;
            OutcomePrinter printer(start, {out, err, false, null});
            for (std::size_t i = 0; i < count; ++i) {
                sink.entry(entries[i]);
                printer.entry(entries[i]);
            }
            // The last flag is true just for the one-entry prefix, so both of its values are
            // tried; finish below must get the same pair of flags, or the two results could not be
            // compared.
            const int plan_status =
                print_outcomes(plan, start, {plan_out, plan_err, false, null}, false, count == 1);
            // Called before the streams are compared, so that text written only at the end is
            // included.
            EXPECT_EQ(printer.finish(false, count == 1), plan_status) << count;
            EXPECT_EQ(out.str(), plan_out.str()) << count;
            EXPECT_EQ(err.str(), plan_err.str()) << count;
        }
}

// Counts the bytes standard output holds at each rename.
class WatchingOutput final : public host::ProxyFileSystem {
  public:
    WatchingOutput(host::FileSystem& inner, const std::ostringstream& out)
        : ProxyFileSystem(inner), out_(out) {}
    [[nodiscard]] host::Error rename(const std::string& old_path, const std::string& new_path,
                                     Clash clash) override {
        // Measured before the call is passed on, so entry i is what the output held when rename i
        // began, whether or not that rename succeeds.
        at_rename.push_back(out_.str().size());
        return ProxyFileSystem::rename(old_path, new_path, clash);
    }
    std::vector<std::size_t> at_rename;

  private:
    // Refers to the caller's stream, which must outlive this object; the test below declares out
    // first for that reason.
    const std::ostringstream& out_;
};

TEST(BatchStream, RenamedFilesArePrintedWhileTheRunWorks) {
    testing::TempDir prog;
    testing::TempDir dir;
    // The number has to be large for buffered output to show. A name has 36 characters, so a line
    // of old name, tab, new name and newline takes 74 bytes, and 3000 files give 222,000. By index
    // 2250, checked below, up to 166,500 bytes can have been told, so a buffer well below that
    // size must have been written out by then.
    constexpr int kFiles = 3000;
    for (int i = 0; i < kFiles; ++i) {
        char name[64];
        std::snprintf(name, sizeof name, "urlaub_am_meer_bild_nummer_%05d.jpg", i);
        dir.touch_host(name);
    }
    BatchRequest r;
    std::string message;
    ASSERT_TRUE(parse_batch({"--aktion", "grossbuchstaben", dir.path().string()}, r, message))
        << message;
    host::PosixFileSystem real;
    std::ostringstream out, err;
    WatchingOutput watching(real, out);
    testing::FixedClock clock;
    const std::string p = prog.path().string() + "/";
    ASSERT_EQ(run_batch(r, {.own = p, .data = p}, watching, clock, {out, err, false}), kExitDone)
        << err.str();
    // Stops the test on a mismatch, because the checks below index into the vector; it also shows
    // one rename call for each file.
    ASSERT_EQ(watching.at_rename.size(), static_cast<std::size_t>(kFiles));
    EXPECT_EQ(watching.at_rename.front(), 0U);
    // Long before the last rename, the first files are on standard output.
    EXPECT_GT(watching.at_rename[kFiles * 3 / 4], 0U);
    EXPECT_NE(out.str().find(
                  "urlaub_am_meer_bild_nummer_00000.jpg\tURLAUB_AM_MEER_BILD_NUMMER_00000.JPG\n"),
              std::string::npos);
}

}  // namespace
}  // namespace ravelin::app

// The renames of a run in batches over the real file system: the folder's watch is read once
// per batch, and a case twin that another program makes while a batch is under way takes back
// the rename it clashes with, which then leaves no record in the journal.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/folder_run.hpp"
#include "engine/restore.hpp"
#include "host/posix/folder_listings.hpp"
#include "host/posix/posix_file_system.hpp"
#include "host/proxy_file_system.hpp"
#include "host/text/text.hpp"
#include "testing/named_rows.hpp"
#include "testing/run_builder.hpp"
#include "testing/temp_dir.hpp"

namespace ravelin::engine {
namespace {

namespace fs = std::filesystem;
using testing::PrintTo;

constexpr int kFiles = 40;

std::string file_name(int i) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "f_%02d.txt", i);
    return buf;
}

std::vector<std::string> names_in(const fs::path& folder) {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(folder)) out.push_back(e.path().filename());
    std::sort(out.begin(), out.end());
    return out;
}

// Another program at work beside the run: right after the rename to `target` it makes a case
// twin of that new name.
class TwinMaker final : public host::ProxyFileSystem {
  public:
    TwinMaker(host::FileSystem& inner, std::string target, fs::path twin)
        : host::ProxyFileSystem(inner), target_(std::move(target)), twin_(std::move(twin)) {}
    host::Error rename(const std::string& old_path, const std::string& new_path,
                       Clash clash) override {
        const host::Error e = host::ProxyFileSystem::rename(old_path, new_path, clash);
        if (e == host::err::ok && new_path == target_) {
            const int fd = ::open(twin_.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0644);
            if (fd >= 0) ::close(fd);
            made = fd >= 0;
        }
        return e;
    }
    bool made = false;

  private:
    std::string target_;
    fs::path twin_;
};

class Outcomes final : public OutcomeSink {
  public:
    void entry(const OutcomeView& o) override { seen.push_back(o.owned()); }
    std::vector<FileOutcome> seen;
};

struct TwinRow {
    const char* name;
    int file;  // the file whose new name gets a twin right after its rename
};
constexpr TwinRow kTwinRows[] = {{"FirstOfBatch", 0}, {"MiddleOfBatch", 17}, {"LastOfBatch", 39}};

class TwinDuringBatch : public ::testing::TestWithParam<TwinRow> {};

TEST_P(TwinDuringBatch, RenameIsTakenBackListedAndLeavesNoRecord) {
    const int k = GetParam().file;
    testing::TempDir prog;
    testing::TempDir dir;
    for (int i = 0; i < kFiles; ++i) dir.touch(file_name(i));
    const std::string twin = host::utf8::to_upper("x_" + file_name(k));
    host::PosixFileSystem real;
    TwinMaker fs(real, dir.program_path("x_" + file_name(k)), dir.path() / twin);
    Outcomes sink;
    {
        testing::RunBuilder run(fs, prog.program_path());
        run.action(aktion_code::vorsetzen).folder(dir.program_path());
        run.input.params.zeichen_davor = "x_";
        run.outcomes = &sink;
        RunContext ctx = run.context();
        const RunReport report = folder_run(ctx);
        ASSERT_TRUE(fs.made);
        EXPECT_EQ(report.not_processed, std::vector<std::string>{file_name(k)});
        EXPECT_EQ(report.changed, kFiles - 1);
    }
    ASSERT_EQ(sink.seen.size(), static_cast<std::size_t>(kFiles));
    for (const FileOutcome& o : sink.seen) {
        const bool clashed = o.path == dir.program_path(file_name(k));
        EXPECT_EQ(o.fate, clashed ? FileFate::not_done : FileFate::renamed) << o.path;
        EXPECT_EQ(o.error, clashed ? host::err::file_exists : host::err::ok) << o.path;
    }
    // The file has its old name back beside the twin; the others are renamed.
    std::vector<std::string> expected{twin, file_name(k)};
    for (int i = 0; i < kFiles; ++i)
        if (i != k) expected.push_back("x_" + file_name(i));
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(names_in(dir.path()), expected);

    // The journal holds the other renames, in their order, and nothing of the one taken back.
    testing::RunBuilder later(real, prog.program_path());
    const journal::JournalRecords read =
        later.journal.read(std::string(program_files::undo_journal));
    ASSERT_EQ(read.error, host::err::ok);
    std::vector<std::string> recorded;
    for (const journal::Record& r : read.records) recorded.push_back(r.alt);
    std::vector<std::string> others;
    for (int i = 0; i < kFiles; ++i)
        if (i != k) others.push_back(dir.program_path(file_name(i)));
    EXPECT_EQ(recorded, others);

    // The restore gives every file its old name and leaves the twin alone.
    later.folder(dir.program_path());
    RunContext ctx = later.context();
    const RestoreReport restored = restore(ctx);
    EXPECT_TRUE(restored.not_restored.empty());
    expected.clear();
    for (int i = 0; i < kFiles; ++i) expected.push_back(file_name(i));
    expected.push_back(twin);
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(names_in(dir.path()), expected);
}

INSTANTIATE_TEST_SUITE_P(Engine, TwinDuringBatch, ::testing::ValuesIn(kTwinRows),
                         testing::row_name);

TEST(WriteAhead, WatchIsReadOncePerBatchNotPerRename) {
    testing::TempDir prog;
    testing::TempDir dir;
    constexpr int kMany = 3000;  // three batches
    for (int i = 0; i < kMany; ++i) dir.touch("d" + std::to_string(i) + ".txt");
    host::FolderListings listings;
    host::PosixFileSystem fs(listings);
    testing::RunBuilder run(fs, prog.program_path());
    run.action(aktion_code::grossbuchstaben).folder(dir.program_path());
    ASSERT_GT(listings.watches(), 0u);  // the folder is watched, as the guard needs
    const uint64_t before = listings.watch_reads();
    RunContext ctx = run.context();
    const RunReport report = folder_run(ctx);
    EXPECT_EQ(report.changed, kMany);
    // One read takes the events of some 250 renames; the run's start adds a few reads.
    EXPECT_LE(listings.watch_reads() - before, static_cast<uint64_t>(kMany / 50));
}

}  // namespace
}  // namespace ravelin::engine

// Every run tells an outcome sink how each entry it handles comes out, in order: the folder
// run, the walk (its folder renames included) and the chain passes.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "engine/folder_run.hpp"
#include "engine/tree_run.hpp"
#include "host/posix/posix_file_system.hpp"
#include "testing/named_rows.hpp"
#include "testing/run_builder.hpp"
#include "testing/temp_dir.hpp"

namespace ravelin::engine {
namespace {

using namespace std::string_view_literals;
using testing::PrintTo;

struct Seen {
    std::string path;  // below the test folder
    std::string new_name;
    bool is_folder;
    FileFate fate;
    NotDoneReason reason;
    bool operator==(const Seen&) const = default;
};

void PrintTo(const Seen& s, std::ostream* os) {
    *os << s.path << " -> " << s.new_name << (s.is_folder ? " (folder)" : "") << " fate "
        << static_cast<int>(s.fate) << " reason " << static_cast<int>(s.reason);
}

class RecordingSink final : public OutcomeSink {
  public:
    explicit RecordingSink(std::string root) : root_(std::move(root)) {}
    void entry(const OutcomeView& o) override {
        seen.push_back({std::string(o.path.substr(root_.size())), std::string(o.new_name),
                        o.is_folder, o.fate, o.reason});
    }
    std::vector<Seen> seen;

  private:
    std::string root_;
};

class Outcomes : public ::testing::Test {
  protected:
    RunReport run(std::string_view aktion, const std::string& folder, bool tree = false) {
        builder.action(aktion).folder(dir.program_path(folder + "/"));
        builder.outcomes = &sink;
        RunContext ctx = builder.context();
        return tree ? tree_run(ctx) : folder_run(ctx);
    }
    testing::TempDir prog;
    testing::TempDir dir;
    host::PosixFileSystem fs;
    testing::RunBuilder builder{fs, prog.program_path()};
    RecordingSink sink{dir.program_path()};
};

TEST_F(Outcomes, FolderRunReportsEverySelectedEntryInListOrder) {
    dir.make_folder("F");
    for (const char* n : {"a.txt", "A.TXT", "B.TXT", "c.txt"}) dir.touch(std::string("F/") + n);
    (void)run(aktion_code::grossbuchstaben, "F");
    std::vector<std::string> order;
    for (const auto& e : builder.input.files) order.push_back(e.name);
    std::vector<Seen> expected;
    for (const auto& n : order) {
        const std::string path = "F/" + n;
        if (n == "a.txt" || n == "A.TXT")
            expected.push_back({path, "A.TXT", false, FileFate::not_done,
                                n == "a.txt" ? NotDoneReason::name_taken : NotDoneReason::none});
        else
            expected.push_back({path, host::utf8::to_upper(n), false,
                                n == "c.txt" ? FileFate::renamed : FileFate::unchanged,
                                NotDoneReason::none});
    }
    // "A.TXT" keeps its name while its twin stays: the rename to itself is no change.
    for (auto& e : expected)
        if (e.path == "F/A.TXT") e.fate = FileFate::unchanged;
    EXPECT_EQ(sink.seen, expected);
}

TEST_F(Outcomes, WalkReportsFilesAndFoldersAndEachRefusal) {
    dir.touch("T/sub/a.txt");
    dir.touch("T/sub/A.TXT");
    const RunReport report = run(aktion_code::grossbuchstaben, "T", true);
    EXPECT_EQ(report.walk_end, WalkEnd::finished);
    // The twin is refused by the host, its partner is unchanged, the folder is renamed after
    // its files; the start folder is no entry of the walk.
    std::vector<Seen> seen = sink.seen;
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[2], (Seen{"T/sub", "SUB", true, FileFate::renamed, NotDoneReason::none}));
    seen.erase(seen.begin() + 2);
    std::sort(seen.begin(), seen.end(),
              [](const Seen& a, const Seen& b) { return a.path < b.path; });
    EXPECT_EQ(seen[0],
              (Seen{"T/sub/A.TXT", "A.TXT", false, FileFate::unchanged, NotDoneReason::none}));
    EXPECT_EQ(seen[1],
              (Seen{"T/sub/a.txt", "A.TXT", false, FileFate::not_done, NotDoneReason::name_taken}));
    EXPECT_EQ(report.not_processed, std::vector<std::string>{dir.program_path("T/sub/a.txt")});
    EXPECT_GE(builder.ports.progress_calls, 3);  // the folder and its two files
}

TEST_F(Outcomes, ShorteningPassReportsEveryFileOfTheChain) {
    builder.input.params.side = ShortenSide::back;
    dir.touch("T/kurz.txt");
    dir.touch("T/Jahresbericht.txt");
    (void)run(aktion_code::länge8, "T", true);
    std::vector<Seen> seen = sink.seen;
    std::sort(seen.begin(), seen.end(),
              [](const Seen& a, const Seen& b) { return a.path < b.path; });
    EXPECT_EQ(
        seen,
        (std::vector<Seen>{
            {"T/Jahresbericht.txt", "Jahresbe.txt", false, FileFate::renamed, NotDoneReason::none},
            {"T/kurz.txt", "kurz.txt", false, FileFate::unchanged, NotDoneReason::none}}));
    EXPECT_EQ(builder.ports.progress_calls, 2);
    // The folder is shown once to count its files and once to shorten them.
    EXPECT_EQ(builder.ports.shown,
              (std::vector<std::string>{dir.program_path("T/"), dir.program_path("T/")}));
}

TEST_F(Outcomes, NumberingPassReportsEveryFileOfTheChain) {
    builder.input.params.startzahl = 1;
    dir.touch("T/a");
    dir.touch("T/sub/b");
    (void)run(aktion_code::zahlen_vorne, "T", true);
    EXPECT_EQ(sink.seen, (std::vector<Seen>{
                             {"T/a", "01a", false, FileFate::renamed, NotDoneReason::none},
                             {"T/sub/b", "02b", false, FileFate::renamed, NotDoneReason::none}}));
    EXPECT_EQ(builder.ports.progress_calls, 2);
}

// A sink may show each outcome the moment it is told (the batch mode prints them so): a rename is
// told once it is made, and the first ones long before the run's last rename.
class StreamingSink final : public OutcomeSink {
  public:
    StreamingSink(std::filesystem::path folder, std::string old_prefix)
        : folder_(std::move(folder)), old_prefix_(std::move(old_prefix)) {}
    void entry(const OutcomeView& o) override {
        if (told == 0)
            for (const auto& e : std::filesystem::directory_iterator(folder_))
                if (e.path().filename().string().starts_with(old_prefix_)) ++left_at_first;
        if (!o.is_folder) ++told;  // the walk may rename the folder too, after its files
        if (o.fate == FileFate::renamed && !o.is_folder &&
            !std::filesystem::exists(folder_ / o.new_name))
            ++told_before_made;
    }
    int told = 0;           // files
    int left_at_first = 0;  // files with their old names when the first outcome was told
    int told_before_made = 0;

  private:
    std::filesystem::path folder_;
    std::string old_prefix_;
};

struct StreamRow {
    const char* name;
    std::string_view aktion;
    bool tree;
};
constexpr StreamRow kStreamRows[] = {{"folder_run", aktion_code::grossbuchstaben, false},
                                     {"walk", aktion_code::grossbuchstaben, true},
                                     {"numbering_pass", aktion_code::zahlen_vorne, true}};

class OutcomesAsTheRunGoes : public ::testing::TestWithParam<StreamRow> {};

TEST_P(OutcomesAsTheRunGoes, EachRenameIsToldOnceMadeAndTheFirstBeforeTheRunEnds) {
    constexpr int kFiles = 3000;  // several batches
    testing::TempDir prog;
    testing::TempDir dir;
    for (int i = 0; i < kFiles; ++i) dir.touch("T/datei_" + std::to_string(i) + ".txt");
    host::PosixFileSystem fs;
    testing::RunBuilder builder{fs, prog.program_path()};
    StreamingSink sink(dir.path() / "T", "datei_");
    builder.action(GetParam().aktion).folder(dir.program_path("T/"));
    builder.input.params.startzahl = 1;
    builder.outcomes = &sink;
    RunContext ctx = builder.context();
    const RunReport report = GetParam().tree ? tree_run(ctx) : folder_run(ctx);
    EXPECT_TRUE(report.not_processed.empty());
    EXPECT_EQ(sink.told, kFiles);
    EXPECT_EQ(sink.told_before_made, 0);
    EXPECT_GT(sink.left_at_first, kFiles / 2);
}

INSTANTIATE_TEST_SUITE_P(Engine, OutcomesAsTheRunGoes, ::testing::ValuesIn(kStreamRows),
                         testing::row_name);

}  // namespace
}  // namespace ravelin::engine

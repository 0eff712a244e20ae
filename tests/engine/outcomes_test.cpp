// Every run tells an outcome sink how each entry it handles comes out, in order: the folder
// run, the walk (its folder renames included) and the chain passes.

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/folder_run.hpp"
#include "engine/tree_run.hpp"
#include "testing/frm2_fixture.hpp"
#include "ui/browser.hpp"
#include "ui/window_ports.hpp"

namespace ravelin::engine {
namespace {

using namespace host::literals;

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
    void entry(const FileOutcome& o) override {
        seen.push_back({o.path.substr(root_.size()), o.new_name, o.is_folder, o.fate, o.reason});
    }
    std::vector<Seen> seen;

  private:
    std::string root_;
};

// The window's ports, counting the progress calls.
class CountingPorts final : public RunPorts {
  public:
    explicit CountingPorts(ui::Frm2& f) : inner_(f) {}
    bool keep_responsive() override { return inner_.keep_responsive(); }
    void next_busy_colour() override { inner_.next_busy_colour(); }
    void show_busy_label(bool visible) override { inner_.show_busy_label(visible); }
    host::Error show_folder(const std::string& folder) override {
        return inner_.show_folder(folder);
    }
    const std::vector<ListedFile>& listed_files() override { return inner_.listed_files(); }
    void reread_list() override { inner_.reread_list(); }
    void files_done(int32_t done, int32_t total) override {
        ++calls;
        inner_.files_done(done, total);
    }
    int calls = 0;

  private:
    ui::WindowPorts inner_;
};

class Outcomes : public testing::Frm2Fixture {
  protected:
    RunReport run(std::string_view aktion, const std::string& folder) {
        g.aktion = std::string(aktion);
        EXPECT_EQ(ui::set_dir1_path(f, dir.program_path(folder)), host::err::ok);
        show_folder();
        CountingPorts ports(f);
        RunContext ctx = ui::run_context(f, ports);
        ctx.outcomes = &sink;
        RunReport report =
            g.auswahl == auswahl_code::unterverzeichnis ? tree_run(ctx) : folder_run(ctx);
        progress_calls = ports.calls;
        return report;
    }
    RecordingSink sink{dir.program_path()};
    int progress_calls = 0;
};

TEST_F(Outcomes, FolderRunReportsEverySelectedEntryInListOrder) {
    dir.make_folder("F");
    for (const char* n : {"a.txt", "A.TXT", "B.TXT", "c.txt"}) dir.touch(std::string("F/") + n);
    (void)run(aktion_code::grossbuchstaben, "F");
    std::vector<std::string> order;
    for (const auto& e : f.filebox.entries) order.push_back(e.name);
    std::vector<Seen> expected;
    for (const auto& n : order) {
        const std::string path = "F/" + n;
        if (n == "a.txt" || n == "A.TXT")
            expected.push_back({path, "A.TXT", false, FileFate::not_done,
                                n == "a.txt" ? NotDoneReason::host_error : NotDoneReason::none});
        else
            expected.push_back({path, host::to_upper(n), false,
                                n == "c.txt" ? FileFate::renamed : FileFate::unchanged,
                                NotDoneReason::none});
    }
    // "A.TXT" keeps its name while its twin stays: the rename to itself is no change.
    for (auto& e : expected)
        if (e.path == "F/A.TXT") e.fate = FileFate::unchanged;
    EXPECT_EQ(sink.seen, expected);
}

TEST_F(Outcomes, WalkReportsFilesAndFoldersAndEachRefusal) {
    g.auswahl = std::string(auswahl_code::unterverzeichnis);
    dir.touch("T/sub/a.txt");
    dir.touch("T/sub/A.TXT");
    const RunReport report = run(aktion_code::grossbuchstaben, "T");
    EXPECT_EQ(report.walk_end, WalkEnd::finished);
    // The twin is refused by the host, its partner is unchanged, the folder is renamed after
    // its first file; the start folder is no entry of the walk.
    std::vector<Seen> seen = sink.seen;
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[1], (Seen{"T/sub", "SUB", true, FileFate::renamed, NotDoneReason::none}));
    seen.erase(seen.begin() + 1);
    std::sort(seen.begin(), seen.end(),
              [](const Seen& a, const Seen& b) { return a.path < b.path; });
    EXPECT_EQ(seen[0],
              (Seen{"T/sub/A.TXT", "A.TXT", false, FileFate::unchanged, NotDoneReason::none}));
    EXPECT_EQ(seen[1],
              (Seen{"T/sub/a.txt", "A.TXT", false, FileFate::not_done, NotDoneReason::host_error}));
    EXPECT_EQ(report.not_processed, std::vector<std::string>{dir.program_path("T/sub/a.txt")});
    EXPECT_GE(progress_calls, 3);  // the folder and its two files
}

TEST_F(Outcomes, ShorteningPassReportsEveryFileOfTheChain) {
    g.auswahl = std::string(auswahl_code::unterverzeichnis);
    f.mnukapphinten.checked = true;
    dir.touch("T/kurz.txt");
    dir.touch("T/Jahresbericht.txt");
    (void)run(aktion_code::länge8, "T");
    std::vector<Seen> seen = sink.seen;
    std::sort(seen.begin(), seen.end(),
              [](const Seen& a, const Seen& b) { return a.path < b.path; });
    EXPECT_EQ(
        seen,
        (std::vector<Seen>{
            {"T/Jahresbericht.txt", "Jahresbe.txt", false, FileFate::renamed, NotDoneReason::none},
            {"T/kurz.txt", "kurz.txt", false, FileFate::unchanged, NotDoneReason::none}}));
    EXPECT_EQ(progress_calls, 2);
}

TEST_F(Outcomes, NumberingPassReportsEveryFileOfTheChain) {
    g.auswahl = std::string(auswahl_code::unterverzeichnis);
    g.startzahl = 1;
    dir.touch("T/a");
    dir.touch("T/sub/b");
    (void)run(aktion_code::zahlen_vorne, "T");
    EXPECT_EQ(sink.seen, (std::vector<Seen>{
                             {"T/a", "01a", false, FileFate::renamed, NotDoneReason::none},
                             {"T/sub/b", "02b", false, FileFate::renamed, NotDoneReason::none}}));
    EXPECT_EQ(progress_calls, 2);
}

}  // namespace
}  // namespace ravelin::engine

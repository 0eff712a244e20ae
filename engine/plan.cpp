#include "engine/plan.hpp"

#include <algorithm>
#include <utility>

#include "engine/folder_run.hpp"
#include "engine/quiet_view.hpp"
#include "engine/tree_run.hpp"
#include "host/clock.hpp"
#include "host/dry/dry_file_system.hpp"
#include "host/key_index.hpp"
#include "host/proxy_file_system.hpp"
#include "journal/logbook.hpp"
#include "journal/undo_journal.hpp"

namespace ravelin::engine {

namespace {

// The journals' messages go nowhere: the run that carries the plan out shows its own.
class QuietMessages final : public Messages {
  public:
    void meldung(const std::string&) override {}
};

// The logbooks' entries are not kept; their time is that of the plan.
class FixedClock final : public host::Clock {
  public:
    host::LocalDateTime now() override { return moment_; }

  private:
    host::LocalDateTime moment_ = host::SystemClock().now();
};

// The logbooks of a plan over the dry host: nothing reads them back, so their entries are
// counted, not kept, and a logbook already on the disk is never read into memory. Whether a
// logbook is there, is made and is found is the dry host's, as for any other file.
class CountedFile final : public host::OpenFile {
  public:
    explicit CountedFile(int64_t size) : size_(size) {}
    host::Appended append(std::string_view bytes) override {
        const int64_t size_before = size_;
        size_ += static_cast<int64_t>(bytes.size());
        return {host::err::ok, size_before};
    }
    host::Error truncate(uint64_t size) override {
        size_ = static_cast<int64_t>(size);
        return host::err::ok;
    }
    host::Error sync() override { return host::err::ok; }

  private:
    int64_t size_;
};

// Every other call is the dry host's.
class LogbookHost final : public host::ProxyFileSystem {
  public:
    explicit LogbookHost(host::FileSystem& dry) : ProxyFileSystem(dry), dry_(dry) {}
    host::Appended append_text(const std::string& path, std::string_view bytes) override {
        bool made = false;
        if (const host::Error e = make(path, made); e != host::err::ok) return {e};
        (void)bytes;
        return {host::err::ok, made ? -1 : 0};
    }
    host::Error write_text(const std::string& path, std::string_view bytes) override {
        (void)bytes;
        return dry_.write_text(path, {});
    }
    host::Opened open_append(const std::string& path) override {
        bool made = false;
        if (const host::Error e = make(path, made); e != host::err::ok) return {e};
        return {host::err::ok, std::make_unique<CountedFile>(0), made};
    }
    host::Error truncate(const std::string& path, uint64_t size) override {
        (void)size;
        return dry_.find(path, true).error;
    }

  private:
    // The file, made empty in the dry host when it is not there.
    host::Error make(const std::string& path, bool& made) {
        const host::Error e = dry_.find(path, true).error;
        made = e == host::err::file_not_found;
        return made ? dry_.write_text(path, {}) : e;
    }
    host::FileSystem& dry_;
};

// How far the plan is, passed on to the window: a chain pass lists its folders over the dry host
// itself, and the window is not moved; once the window says to stop, it is asked no more.
class PlanProgress final : public Progress {
  public:
    // window_list: the window's list as the run begins.
    PlanProgress(Progress& window, ListedFiles window_list)
        : window_(window), window_list_(std::move(window_list)) {}

    bool tick(int32_t done, int32_t total) override {
        if (ending_) return false;
        // The folder run tells each entry of the list before it reads its name: the name a
        // little further on is fetched now (a large list's names lie all over the memory, in
        // the order the folder listed them, and the run would wait for each one).
        constexpr std::size_t kAhead = 16;
        const auto next = static_cast<std::size_t>(done) + kAhead;
        if (done >= 0 && next < window_list_.size())
            host::fetch_early(window_list_[next].name.data());
        ending_ = !window_.tick(done, total);
        return !ending_;
    }

    [[nodiscard]] bool ending() const { return ending_; }

  private:
    Progress& window_;
    ListedFiles window_list_;  // the window's list, which the folder run works through
    bool ending_ = false;
};

}  // namespace

void OutcomeList::push_back(const OutcomeView& o) {
    if (size_ % kRowBlock == 0) rows_.push_back(std::make_unique<Row[]>(kRowBlock));
    Row& r = rows_.back()[size_ % kRowBlock];
    std::string_view path = o.path;
    const std::size_t slash = path.rfind(host::kSeparator);
    const std::string_view folder =
        slash == std::string_view::npos ? std::string_view() : path.substr(0, slash + 1);
    const std::string_view name = path.substr(folder.size());
    if (size_ == 0 || folders_[last_folder_] != folder) {
        const auto it = folder_index_.find(folder);
        if (it != folder_index_.end()) {
            last_folder_ = it->second;
        } else {
            folders_.emplace_back(folder);  // a deque: its strings never move
            last_folder_ = static_cast<uint32_t>(folders_.size() - 1);
            folder_index_.emplace(folders_.back(), last_folder_);
        }
    }
    r.folder = last_folder_;
    constexpr std::size_t kMost = UINT16_MAX;
    const std::string_view new_name = o.new_name.substr(0, kMost);
    r.name_at = store(name.substr(0, kMost));
    r.name_size = static_cast<uint16_t>(std::min(name.size(), kMost));
    r.new_at = new_name == name ? r.name_at : store(new_name);
    r.new_size = static_cast<uint16_t>(new_name.size());
    r.error = o.error;
    r.fate = o.fate;
    r.reason = o.reason;
    r.is_folder = o.is_folder;
    ++size_;
}

uint32_t OutcomeList::store(std::string_view text) {
    constexpr std::size_t kBlock = std::size_t{1} << kBlockBits;
    if (text.empty()) return 0;
    text = text.substr(0, kBlock);  // no name comes near it
    if (blocks_.empty() || block_used_ + text.size() > kBlock) {
        blocks_.push_back(std::make_unique_for_overwrite<char[]>(kBlock));
        block_used_ = 0;
    }
    const auto at = static_cast<uint32_t>(((blocks_.size() - 1) << kBlockBits) | block_used_);
    std::copy(text.begin(), text.end(), blocks_.back().get() + block_used_);
    block_used_ += text.size();
    return at;
}

std::string_view OutcomeList::text(uint32_t at, uint16_t size) const {
    if (size == 0) return {};
    return {blocks_[at >> kBlockBits].get() + (at & ((1U << kBlockBits) - 1)), size};
}

std::string_view OutcomeList::folder(std::size_t i) const {
    return folders_[row(i).folder];
}

std::string_view OutcomeList::name(std::size_t i) const {
    const Row& r = row(i);
    return text(r.name_at, r.name_size);
}

std::string_view OutcomeList::new_name(std::size_t i) const {
    const Row& r = row(i);
    return text(r.new_at, r.new_size);
}

FileOutcome OutcomeList::operator[](std::size_t i) const {
    const Row& r = row(i);
    FileOutcome o;
    o.path.reserve(folder(i).size() + r.name_size);
    o.path.append(folder(i)).append(name(i));
    o.new_name.assign(new_name(i));
    o.is_folder = r.is_folder;
    o.fate = r.fate;
    o.reason = r.reason;
    o.error = r.error;
    return o;
}

void PlanSink::entry(const OutcomeView& outcome) {
    switch (outcome.fate) {
        case FileFate::renamed:
            ++plan_.renamed;
            break;
        case FileFate::unchanged:
            ++plan_.unchanged;
            break;
        case FileFate::not_done:
            ++plan_.not_done;
            break;
    }
    plan_.entries.push_back(outcome);
}

Plan make_plan(const RunContext& ctx, const PlanLook& look) {
    RunContext copy = ctx;
    return make_plan(std::move(copy), look);
}

namespace {

// The plan made over dry with the given input into plan; false when dry's guesses did not hold
// (then plan and dry are of no use).
bool plan_over(host::DryFileSystem& dry, RunContext& ctx, RunInput input, const PlanLook& look,
               Plan& plan) {
    Global g = ctx.g;
    TreeState tree = ctx.tree;
    QuietMessages messages;
    FixedClock clock;
    QuietView view;
    journal::UndoJournal journal(dry, input.journal_folder);
    LogbookHost logbook_host(dry);
    journal::Logbooks logbooks(logbook_host, input.journal_folder, clock);
    PlanProgress progress(ctx.progress, input.files);
    PlanSink sink(plan);
    RunContext dry_ctx{
        .g = g,
        .fs = dry,
        .view = view,
        .messages = messages,
        .journal = journal,
        .logbooks = logbooks,
        .progress = progress,
        .tree = tree,
        .input = std::move(input),
        .outcomes = &sink,
    };
    // As every run begins: the journal of the last run goes first, so that it begins a new one.
    g.keine_warnung = 0;
    // Over the dry host; the run that carries the plan out tells its own failures.
    (void)journal.undo_lösch();
    if (g.auswahl == auswahl_code::unterverzeichnis) {
        plan.report = tree_run(dry_ctx);
    } else {
        // The folder run looks the selected entries up in the list's order, which is not the
        // folder's.
        // (Each name a little further on is fetched while one is looked at: see
        // PlanProgress::tick.)
        const std::vector<ListedFile>& files = dry_ctx.input.files.items();
        constexpr std::size_t kAhead = 16;
        for (std::size_t i = 0; i < files.size(); ++i) {
            if (i + kAhead < files.size()) host::fetch_early(files[i + kAhead].name.data());
            if (files[i].selected) dry.expect(files[i].name);
        }
        plan.report = folder_run(dry_ctx);
    }
    plan.complete = !progress.ending();
    if (!dry.guesses_held()) return false;
    if (look) look(dry);
    return true;
}

}  // namespace

Plan make_plan(RunContext&& ctx, const PlanLook& look) {
    // Whether an entry is immutable or append-only is asked in the background while the plan is
    // made, and it is first taken as free where the answer is not there yet. Only where one taken
    // so is not (rare) is the plan made again, each rename waiting for its answer.
    {
        Plan plan;
        host::DryFileSystem dry(ctx.fs, /*guess_locks=*/true);
        if (plan_over(dry, ctx, ctx.input, look, plan)) return plan;
    }
    Plan plan;
    host::DryFileSystem dry(ctx.fs);
    // Each rename waits for its answer now: no guess is made that could fail to hold.
    (void)plan_over(dry, ctx, std::move(ctx.input), look, plan);
    return plan;
}

}  // namespace ravelin::engine

#pragma once
// The plan of a run: how every file (and every folder the tree's case actions rename) would come
// out, made by the run's own code over a dry host (host/dry/dry_file_system.hpp), so that every
// rule that depends on what came before (a name taken by an earlier file, chains, the tree walk's
// folder renames, the chain passes' numbering) comes out as in the run. Nothing on the disk
// changes and the window is left as it is.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/outcome.hpp"
#include "engine/run_context.hpp"

namespace ravelin::engine {

// The outcomes of a plan, stored compactly (a plan of a large tree holds one row per file): the
// names in one buffer (in blocks, so that it never moves), each folder once, each row a few
// numbers. A row is read back as a FileOutcome (by value) or in parts without a copy.
class OutcomeList {
  public:
    void push_back(const OutcomeView& o);
    [[nodiscard]] std::size_t size() const { return size_; }
    [[nodiscard]] bool empty() const { return size_ == 0; }
    [[nodiscard]] FileOutcome operator[](std::size_t i) const;

    // The parts of row i: the folder part of its path (with the separator), its last name, its
    // new name and its fate.
    [[nodiscard]] std::string_view folder(std::size_t i) const;
    [[nodiscard]] std::string_view name(std::size_t i) const;
    [[nodiscard]] std::string_view new_name(std::size_t i) const;
    [[nodiscard]] FileFate fate(std::size_t i) const { return row(i).fate; }

    class iterator {
      public:
        using iterator_category = std::input_iterator_tag;
        using value_type = FileOutcome;
        using difference_type = std::ptrdiff_t;
        using reference = FileOutcome;
        using pointer = void;
        iterator(const OutcomeList* list, std::size_t at) : list_(list), at_(at) {}
        FileOutcome operator*() const { return (*list_)[at_]; }
        iterator& operator++() {
            ++at_;
            return *this;
        }
        iterator operator++(int) {
            iterator before = *this;
            ++at_;
            return before;
        }
        bool operator==(const iterator& o) const { return at_ == o.at_; }

      private:
        const OutcomeList* list_;
        std::size_t at_;
    };
    [[nodiscard]] iterator begin() const { return {this, 0}; }
    [[nodiscard]] iterator end() const { return {this, size_}; }

  private:
    struct Row {
        uint32_t folder = 0;
        uint32_t name_at = 0;  // in the buffer: block << kBlockBits | offset
        uint32_t new_at = 0;
        uint16_t name_size = 0;  // a name longer than 65535 bytes is kept cut there
        uint16_t new_size = 0;
        host::Error error = host::err::ok;
        FileFate fate = FileFate::unchanged;
        NotDoneReason reason = NotDoneReason::none;
        bool is_folder = false;
    };
    static constexpr std::size_t kRowBlock = 8192;
    static constexpr unsigned kBlockBits = 20;  // 1 MB of names per block
    [[nodiscard]] const Row& row(std::size_t i) const {
        return rows_[i / kRowBlock][i % kRowBlock];
    }
    [[nodiscard]] std::string_view text(uint32_t at, uint16_t size) const;
    [[nodiscard]] uint32_t store(std::string_view text);

    std::vector<std::unique_ptr<Row[]>> rows_;
    std::vector<std::unique_ptr<char[]>> blocks_;
    std::size_t block_used_ = 0;
    std::deque<std::string> folders_;
    uint32_t last_folder_ = 0;
    std::unordered_map<std::string_view, uint32_t> folder_index_;  // views into folders_
    std::size_t size_ = 0;
};

struct Plan {
    OutcomeList entries;  // in the order the run takes them
    int32_t renamed = 0;
    int32_t unchanged = 0;
    int32_t not_done = 0;
    // What the run would report (its list of files not processed, its count).
    RunReport report;
    // False when the program began to end while the plan was made: it is incomplete.
    bool complete = true;
};

// Collects a run's outcomes into a plan.
class PlanSink final : public OutcomeSink {
  public:
    explicit PlanSink(Plan& plan) : plan_(plan) {}
    void entry(const OutcomeView& outcome) override;

  private:
    Plan& plan_;
};

// Makes the plan of the run that would begin now with this context: in the tree mode the
// walk (and its chain passes), otherwise the folder run over the entries the window's list
// shows. The run sees copies of the settings and of the tree state, a journal and logbooks of
// its own over the dry host and a view that asks nothing; ctx.progress is told how far the
// plan is (and asked whether to go on), so the window stays responsive and can show it.
//
// look, when given, is shown the dry host once the run over it has ended, before it is gone:
// what the plan predicts (the folders as the run leaves them, the journal it wrote) can be read
// there.
using PlanLook = std::function<void(host::FileSystem& dry)>;
[[nodiscard]] Plan make_plan(const RunContext& ctx, const PlanLook& look = {});
// The same with the context's input taken over instead of copied.
[[nodiscard]] Plan make_plan(RunContext&& ctx, const PlanLook& look = {});

}  // namespace ravelin::engine

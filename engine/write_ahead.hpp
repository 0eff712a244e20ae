#pragma once
// The renames of a run in batches, the journal as a write-ahead log: the records of a batch are
// written in one write and brought to the disk before the batch's first rename, then the
// renames are made in order. What a run decides between two renames (an entry left alone, a
// note) waits in the batch in its turn, so that the run reports in the order it decided.
//
// The batch grows from a few hundred renames to a few thousand, doubling, and shrinks when the
// last one took long, so that no batch holds the window for more than about 50 ms; a small run
// is one batch and one sync.
//
// A group of renames (those whose records went out in one write) is one batch of the file
// system: the folders' watches are read once, at its end, and only then are the group's
// callbacks told how each rename came out. A rename that a twin made meanwhile turned into a
// clash has been taken back by then: the renames after it are taken back too, the records from
// its own on are cut back, and the group goes on from it, so that its record is gone and every
// rename made has its record on the disk at every moment.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/run_context.hpp"

namespace ravelin::engine {

class WriteAhead {
  public:
    // After a rename of the batch: recorded false when the journal could not take its record
    // (the rename was not made, and the batch's work ends there). Returns false to end the
    // batch's work after the group it is in (whose renames are made before it is called).
    using After = std::function<bool(bool recorded, host::Error e)>;
    using Step = std::function<bool()>;
    enum class End : uint8_t { done, stopped, journal_full };

    explicit WriteAhead(RunContext& ctx) : ctx_(ctx) {}
    WriteAhead(const WriteAhead&) = delete;
    WriteAhead& operator=(const WriteAhead&) = delete;

    // A rename with its record (without one for a rename that changes no name), in its turn.
    void rename(std::string alt, std::string neu, After after, bool record = true);
    // Something to do in its turn between the renames. Returns false to end the work there.
    void then(Step step);
    // Whether the batch should be carried out now.
    [[nodiscard]] bool full() const {
        return renames_ >= limit_ || items_.size() >= 4 * limit_ + 64;
    }
    [[nodiscard]] bool empty() const { return items_.empty(); }
    // Carries the batch out; what the batch held afterwards is gone, whatever the end.
    End flush();
    // The paths of the rename whose After is called, during that call.
    [[nodiscard]] const std::string& alt() const { return current_->alt; }
    [[nodiscard]] const std::string& neu() const { return current_->neu; }

  private:
    struct Item {
        std::string alt, neu;
        bool is_rename = false;
        bool record = false;
        host::Error result = host::err::ok;  // the rename's, once made
        After after;
        Step step;
    };
    // Takes back the renames of the group [from, to) after the first one the file system took
    // back; returns the end of the part of the group that stands (see flush).
    std::size_t take_back(std::vector<Item>& items, std::size_t from, std::size_t to,
                          const std::vector<std::size_t>& taken);
    static constexpr std::size_t kMost = 4096;
    std::vector<std::size_t> calls_;  // the item of each rename of the group, in order
    RunContext& ctx_;
    std::vector<Item> items_;
    std::vector<Item> spare_;  // the last batch's, emptied
    std::size_t renames_ = 0;
    std::size_t limit_ = 512;  // a small run is one batch and one sync
    const Item* current_ = nullptr;
};

}  // namespace ravelin::engine

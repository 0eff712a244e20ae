#pragma once
// The renames of a run in batches, the journal as a write-ahead log: the records of a batch are
// written in one write and brought to the disk before the batch's first rename, then the
// renames are made in order. What a run decides between two renames (an entry left alone, a
// note) waits in the batch in its turn, so that the run reports in the order it decided.
//
// The batch grows from a few hundred renames to a few thousand, at most doubling, towards what
// fits in 35 ms, and shrinks when the last one took longer than 40 ms, so that no batch holds
// the window for more than about 50 ms; a small run is one batch and one sync.
//
// A group of renames (those whose records went out in one write) is one batch of the file
// system: the folders' watches are read once, at its end, and only then are the group's
// callbacks told how each rename came out. A rename that a twin made meanwhile turned into a
// clash has been taken back by then: the renames after it are taken back too, the records from
// its own on are cut back, and the group goes on from it, so that its record is gone and every
// rename made has its record on the disk at every moment.
//
// A rename told to the teller (or marked as going on) that is refused (a name taken, a file the
// system would not rename) keeps its record while the group goes on, marked refused in place; the
// journal cuts every such record back once when the run ends, so that refusals cost no sync.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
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

    // One handler for every item a run gives with a tag instead of a callback of its own: the
    // tag and `how` are the run's (an entry's place, what to tell of it), the paths those given
    // (alt() and neu() during the call). For a step, recorded is true and e ok. Returns false
    // to end the batch's work as After does.
    class Teller {
      public:
        virtual bool told(uint32_t tag, uint8_t how, bool is_rename, bool recorded,
                          host::Error e) = 0;

      protected:
        ~Teller() = default;
    };

    // With refusals_go_on, no After of this batch ends the work for a refusal, so that a group
    // goes on past a refused rename (as it does for every rename told to the teller).
    explicit WriteAhead(RunContext& ctx, Teller* teller = nullptr, bool refusals_go_on = false)
        : ctx_(ctx), teller_(teller), refusals_go_on_(refusals_go_on) {}
    WriteAhead(const WriteAhead&) = delete;
    WriteAhead& operator=(const WriteAhead&) = delete;

    // A rename with its record (without one for a rename that changes no name), in its turn.
    void rename(std::string_view alt, std::string_view neu, After after, bool record = true);
    // Something to do in its turn between the renames. Returns false to end the work there.
    void then(Step step);
    // The same told to the teller: a rename, and a step with two paths of its own.
    void rename(std::string_view alt, std::string_view neu, uint32_t tag, uint8_t how,
                bool record = true);
    void then(std::string_view alt, std::string_view neu, uint32_t tag, uint8_t how);
    // Whether the batch should be carried out now.
    [[nodiscard]] bool full() const {
        return renames_ >= limit_ || batch_.items.size() >= 4 * limit_ + 64;
    }
    [[nodiscard]] bool empty() const { return batch_.items.empty(); }
    // Carries the batch out; what the batch held afterwards is gone, whatever the end.
    End flush();
    // The paths of the item whose After (or teller) is called, during that call.
    [[nodiscard]] const std::string& alt() const { return alt_; }
    [[nodiscard]] const std::string& neu() const { return neu_; }

  private:
    // An item's paths lie in its batch's names (the new one right after the old one); its
    // callback, when it has one of its own, in the batch's afters or steps.
    struct Item {
        uint32_t at = 0;
        uint32_t alt_size = 0;
        uint32_t neu_size = 0;
        uint32_t tag = 0;  // the teller's tag, or the callback's place
        uint8_t how = 0;
        bool is_rename = false;
        bool record = false;
        bool told = false;                   // by the teller
        bool goes_on = false;                // past a refusal (see rename)
        host::Error result = host::err::ok;  // the rename's, once made
    };
    // What a batch holds. A batch being carried out is a batch of its own: what its callbacks
    // add goes into the next one.
    struct Batch {
        std::vector<Item> items;
        std::string names;
        std::vector<After> afters;
        std::vector<Step> steps;
        void clear() {
            items.clear();
            names.clear();
            afters.clear();
            steps.clear();
        }
        [[nodiscard]] std::string_view alt_of(const Item& item) const {
            return std::string_view(names).substr(item.at, item.alt_size);
        }
        [[nodiscard]] std::string_view neu_of(const Item& item) const {
            return std::string_view(names).substr(item.at + item.alt_size, item.neu_size);
        }
    };
    void add(std::string_view alt, std::string_view neu, Item item);
    // Puts the item's paths where alt() and neu() show them.
    void take_paths(const Batch& b, const Item& item) {
        alt_.assign(b.alt_of(item));
        neu_.assign(b.neu_of(item));
    }
    // Tells the item how it came out (see After); false ends the work.
    bool tell(Batch& b, const Item& item, bool recorded);
    // Takes back the renames of the group [from, to) after the first one the file system took
    // back; returns the end of the part of the group that stands (see flush).
    std::size_t take_back(Batch& b, std::size_t from, std::size_t to,
                          const std::vector<std::size_t>& taken);
    static constexpr std::size_t kMost = 4096;
    std::vector<std::size_t> calls_;    // the item of each rename of the group, in order
    std::vector<std::string> folders_;  // the folders the group renamed in
    void note_folder(std::string_view path);
    RunContext& ctx_;
    Teller* teller_;
    bool refusals_go_on_;
    Batch batch_;
    Batch spare_;            // the last batch's, emptied
    std::string alt_, neu_;  // the paths of the item at hand
    std::string from_, to_;  // the paths of a rename being made
    std::size_t renames_ = 0;
    std::size_t limit_ = 512;  // a small run is one batch and one sync
    // The journal could not take a record: no further one is written, nothing recorded renamed.
    bool journal_failed_ = false;
};

}  // namespace ravelin::engine

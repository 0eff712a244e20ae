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
// system: the folders' watches are read once, at its end, and only then is the run told how each
// rename came out. A rename that a twin made meanwhile turned into a clash has been taken back by
// then: the renames after it are taken back too, the records from its own on are cut back, and
// the group goes on from it, so that its record is gone and every rename made has its record on
// the disk at every moment.
//
// In a batch whose refusals go on, a rename that is refused (a name taken, a file the system
// would not rename) keeps its record while the group goes on, marked refused in place; the
// journal cuts every such record back once when the run ends, so that refusals cost no sync.
//
// Every item is told to the run in its turn through one listener, with the two paths and the
// label the run gave it: an item costs the batch its paths in one buffer and a few numbers, no
// allocation of its own.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/run_context.hpp"

namespace ravelin::engine {

class WriteAhead {
  public:
    enum class End : uint8_t { done, stopped, journal_full };

    // What the run gives with an item, handed back to it in the item's turn.
    struct ItemLabel {
        // The run's number for the entry: its place in the list, the length of its folder part, ...
        uint32_t entry = 0;
        // A note: why the entry is left alone (none: it stays as it is).
        NotDoneReason left_for = NotDoneReason::none;
        uint8_t flags = 0;  // the run's own marks (what to do once the rename is made, ...)
    };

    // What became of an item, told in its turn. The paths are the batch's own, valid during
    // the call.
    struct ItemEnd {
        std::string_view old_path;
        std::string_view new_path;
        ItemLabel label;
        bool is_rename = false;
        // A rename: false when the journal could not take its record; the rename was not made,
        // and the batch's work ends there.
        bool recorded = true;
        // A rename: how it came out; a note: the error it was given.
        host::Error error = host::err::ok;
    };

    // Hears how each item of the batch came out, in the order the items were given. Returns
    // false to end the batch's work after the group the item is in (whose renames are made).
    class Listener {
      public:
        virtual bool item_ended(const ItemEnd& end) = 0;

      protected:
        ~Listener() = default;
    };

    // With refusals_go_on, a group goes on past a refused rename (the listener hears of it
    // without the work ending there); otherwise the group ends at the first refusal, so that
    // the listener may end the work there.
    WriteAhead(RunContext& ctx, Listener& listener, bool refusals_go_on)
        : ctx_(ctx), listener_(listener), refusals_go_on_(refusals_go_on) {}
    WriteAhead(const WriteAhead&) = delete;
    WriteAhead& operator=(const WriteAhead&) = delete;

    // A rename with its record (without one for a rename that changes no name), in its turn.
    void rename(std::string_view old_path, std::string_view new_path, ItemLabel label,
                bool record = true);
    // A note in its turn between the renames: an entry the run leaves or reports, with the two
    // paths it is told with and the error that left it, if any.
    void note(std::string_view old_path, std::string_view new_path, ItemLabel label,
              host::Error error = host::err::ok);
    // Whether the batch should be carried out now.
    [[nodiscard]] bool full() const {
        return renames_ >= limit_ || batch_.items.size() >= 4 * limit_ + 64;
    }
    [[nodiscard]] bool empty() const { return batch_.items.empty(); }
    // Carries the batch out; what the batch held afterwards is gone, whatever the end.
    End flush();

  private:
    // An item's paths lie in its batch's names (the new one right after the old one).
    struct Item {
        uint32_t at = 0;
        uint32_t old_size = 0;
        uint32_t new_size = 0;
        ItemLabel label;
        bool is_rename = false;
        bool record = false;
        host::Error result = host::err::ok;  // the rename's, once made; a note's error
    };
    // What a batch holds. A batch being carried out is a batch of its own: what its listener
    // adds goes into the next one.
    struct Batch {
        std::vector<Item> items;
        std::string names;
        void clear() {
            items.clear();
            names.clear();
        }
        [[nodiscard]] std::string_view old_path(const Item& item) const {
            return std::string_view(names).substr(item.at, item.old_size);
        }
        [[nodiscard]] std::string_view new_path(const Item& item) const {
            return std::string_view(names).substr(item.at + item.old_size, item.new_size);
        }
    };
    void add(std::string_view old_path, std::string_view new_path, Item item);
    // Tells the listener how the item came out; false ends the work.
    bool tell(const Batch& b, const Item& item, bool recorded);
    // Takes back the renames of the group [from, to) after the first one the file system took
    // back; returns the end of the part of the group that stands (see flush).
    std::size_t take_back(Batch& b, std::size_t from, std::size_t to,
                          const std::vector<std::size_t>& taken);
    static constexpr std::size_t kMost = 4096;
    std::vector<std::size_t> calls_;    // the item of each rename of the group, in order
    std::vector<std::string> folders_;  // the folders the group renamed in
    void note_folder(std::string_view path);
    RunContext& ctx_;
    Listener& listener_;
    bool refusals_go_on_;
    Batch batch_;
    Batch spare_;            // the last batch's, emptied
    std::string from_, to_;  // the paths of a rename being made
    std::size_t renames_ = 0;
    std::size_t limit_ = 512;  // a small run is one batch and one sync
    // The journal could not take a record: no further one is written, nothing recorded renamed.
    bool journal_failed_ = false;
};

}  // namespace ravelin::engine

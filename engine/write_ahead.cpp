#include "engine/write_ahead.hpp"

#include <algorithm>
#include <chrono>
#include <utility>

#include "journal/logbook.hpp"
#include "journal/undo_journal.hpp"

namespace ravelin::engine {

void WriteAhead::rename(std::string alt, std::string neu, After after, bool record) {
    items_.push_back(
        {std::move(alt), std::move(neu), true, record, host::err::ok, std::move(after), {}});
    ++renames_;
}

void WriteAhead::then(Step step) {
    items_.push_back({{}, {}, false, false, host::err::ok, {}, std::move(step)});
}

WriteAhead::End WriteAhead::flush() {
    // The next batch fills the vector this one leaves, without growing it again.
    std::vector<Item> items = std::exchange(items_, std::move(spare_));
    items_.clear();
    renames_ = 0;
    const auto began = std::chrono::steady_clock::now();
    std::size_t renamed = 0;
    // Records per write: the whole batch, unless a rename fails; then the records after it
    // are written again, a few at first.
    std::size_t chunk = std::max<std::size_t>(limit_, 1);
    std::size_t i = 0;
    End end = End::done;
    while (i < items.size() && end == End::done) {
        std::size_t stop = i;
        std::size_t staged = 0;
        for (; stop < items.size(); ++stop) {
            const Item& item = items[stop];
            if (!item.record) continue;
            if (staged == chunk) break;
            ctx_.journal.stage(item.alt, item.neu);
            ++staged;
        }
        const std::size_t held = staged > 0 ? ctx_.journal.commit() : 0;
        // The group's renames, up to the first that fails or has no record: the items
        // [i, last) are carried out.
        std::size_t made = 0;  // records whose renames are made
        std::size_t last = i;
        bool failed = false;
        bool unrecorded = false;
        calls_.clear();
        ctx_.fs.begin_batch();
        for (; last < stop; ++last) {
            Item& item = items[last];
            if (!item.is_rename) continue;
            if (item.record && made == held) {
                unrecorded = true;
                break;
            }
            item.result = ctx_.fs.rename(item.alt, item.neu);
            calls_.push_back(last);
            ++renamed;
            if (item.record && item.result != host::err::ok) {
                failed = true;
                ++last;
                break;
            }
            if (item.record) ++made;
        }
        const std::vector<std::size_t> taken = ctx_.fs.end_batch();
        if (!taken.empty()) {
            last = take_back(items, i, last, taken);
            failed = false;
            unrecorded = false;
        } else if (failed) {
            // The rename was not made: its record goes, with those after it, which the next
            // write brings again before their renames.
            ctx_.journal.keep_of_batch(made);
        }
        // What became of each, in its turn.
        for (std::size_t k = i; k < last; ++k) {
            Item& item = items[k];
            current_ = &item;
            if (!(item.is_rename ? item.after(true, item.result) : item.step())) end = End::stopped;
        }
        if (unrecorded) {
            current_ = &items[last];
            (void)items[last].after(false, host::err::ok);
            end = End::journal_full;
        }
        i = last;
        if (failed) chunk = std::min<std::size_t>(chunk, 16);
    }
    items.clear();
    spare_ = std::move(items);
    // The batch's logbook lines go in one write.
    ctx_.logbooks.flush_entries();
    // The next batch is as long as this one's writes and renames allow within the time.
    const auto took = std::chrono::duration_cast<std::chrono::microseconds>(
                          std::chrono::steady_clock::now() - began)
                          .count();
    if (renamed > 0 && took > 40'000)
        limit_ = std::max<std::size_t>(16, renamed * 40'000 / static_cast<std::size_t>(took));
    else if (took < 20'000)
        limit_ = std::min(kMost, limit_ * 2);
    return end;
}

// The file system took back the renames `taken` (places among the group's renames). The first
// of them and every rename made after it go back, the last first, so that the group stands up
// to that one and goes on from it: its record is cut back with those after it, and its guard
// then meets the twin. A file that cannot have its old name back stands with every item
// before it, the records of those taken back before it included.
std::size_t WriteAhead::take_back(std::vector<Item>& items, std::size_t from, std::size_t to,
                                  const std::vector<std::size_t>& taken) {
    for (const std::size_t t : taken) items[calls_[t]].result = host::err::file_exists;
    const std::size_t first = calls_[taken.front()];
    std::size_t stands = first;
    for (auto c = calls_.rbegin(); c != calls_.rend() && *c > first; ++c) {
        const Item& item = items[*c];
        if (item.result != host::err::ok) continue;
        if (ctx_.fs.rename(item.neu, item.alt) != host::err::ok) {
            stands = *c + 1;
            break;
        }
    }
    std::size_t kept = 0;
    for (std::size_t k = from; k < std::min(stands, to); ++k)
        if (items[k].is_rename && items[k].record) ++kept;
    ctx_.journal.keep_of_batch(kept);
    return stands;
}

}  // namespace ravelin::engine

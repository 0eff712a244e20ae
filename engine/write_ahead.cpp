#include "engine/write_ahead.hpp"

#include <algorithm>
#include <chrono>
#include <utility>

#include "journal/logbook.hpp"
#include "journal/undo_journal.hpp"

namespace ravelin::engine {

void WriteAhead::rename(std::string alt, std::string neu, After after, bool record) {
    items_.push_back({std::move(alt), std::move(neu), true, record, std::move(after), {}});
    ++renames_;
}

void WriteAhead::then(Step step) {
    items_.push_back({{}, {}, false, false, {}, std::move(step)});
}

WriteAhead::End WriteAhead::flush() {
    std::vector<Item> items = std::exchange(items_, {});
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
        std::size_t made = 0;  // records whose renames are made
        bool failed = false;
        for (; i < stop && end == End::done && !failed; ++i) {
            Item& item = items[i];
            if (!item.is_rename) {
                if (!item.step()) end = End::stopped;
                continue;
            }
            current_ = &item;
            if (item.record && made == held) {
                (void)item.after(false, host::err::ok);
                end = End::journal_full;
                continue;
            }
            const host::Error e = ctx_.fs.rename(item.alt, item.neu);
            ++renamed;
            if (item.record && e != host::err::ok) {
                // The rename was not made: its record goes, with those after it, which the
                // next write brings again before their renames.
                ctx_.journal.keep_of_batch(made);
                failed = true;
            } else if (item.record) {
                ++made;
            }
            if (!item.after(true, e)) end = End::stopped;
        }
        // Renames that will not be made leave no record.
        if (end == End::stopped) ctx_.journal.keep_of_batch(made);
        if (failed) chunk = std::min<std::size_t>(chunk, 16);
    }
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

}  // namespace ravelin::engine

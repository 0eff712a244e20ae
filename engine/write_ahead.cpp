#include "engine/write_ahead.hpp"

#include <algorithm>
#include <chrono>
#include <utility>

#include "engine/messages.hpp"
#include "journal/logbook.hpp"
#include "journal/undo_journal.hpp"

namespace ravelin::engine {

void WriteAhead::add(std::string_view old_path, std::string_view new_path, Item item) {
    item.at = static_cast<uint32_t>(batch_.names.size());
    item.old_size = static_cast<uint32_t>(old_path.size());
    item.new_size = static_cast<uint32_t>(new_path.size());
    batch_.names.append(old_path).append(new_path);
    batch_.items.push_back(item);
}

void WriteAhead::rename(std::string_view old_path, std::string_view new_path, ItemLabel label,
                        bool record) {
    Item item;
    item.label = label;
    item.is_rename = true;
    item.record = record;
    add(old_path, new_path, item);
    ++renames_;
}

void WriteAhead::note(std::string_view old_path, std::string_view new_path, ItemLabel label,
                      host::Error error) {
    Item item;
    item.label = label;
    item.result = error;
    add(old_path, new_path, item);
}

bool WriteAhead::tell(const Batch& b, const Item& item, bool recorded) {
    return listener_.item_ended(
        {b.old_path(item), b.new_path(item), item.label, item.is_rename, recorded, item.result});
}

void WriteAhead::note_folder(std::string_view path) {
    const std::string_view folder = path.substr(0, path.rfind(host::kSeparator) + 1);
    if (!folders_.empty() && folders_.back() == folder) return;
    if (std::find(folders_.begin(), folders_.end(), folder) == folders_.end())
        folders_.emplace_back(folder);
}

WriteAhead::End WriteAhead::flush() {
    // The next batch fills the vector this one leaves, without growing it again.
    Batch b = std::exchange(batch_, std::move(spare_));
    batch_.clear();
    std::vector<Item>& items = b.items;
    renames_ = 0;
    const auto began = std::chrono::steady_clock::now();
    std::size_t renamed = 0;
    // Records per write: the whole batch, unless a rename fails that the journal cannot mark
    // refused; then the records after it are written again, a few at first.
    std::size_t chunk = std::max<std::size_t>(limit_, 1);
    std::size_t i = 0;
    End end = End::done;
    // Once the journal could not take a record, no further one is written: a group that a
    // refusal stopped before that record is followed by none that renames a recorded file.
    while (i < items.size() && end == End::done) {
        std::size_t stop = i;
        std::size_t staged = 0;
        for (; stop < items.size(); ++stop) {
            const Item& item = items[stop];
            if (!item.record) continue;
            if (staged == chunk) break;
            if (!journal_failed_) ctx_.journal.stage(b.old_path(item), b.new_path(item));
            ++staged;
        }
        std::size_t held = 0;
        if (staged > 0 && !journal_failed_) {
            const journal::Committed committed = ctx_.journal.commit();
            show_failures(ctx_.messages, committed.error);  // the rest of the batch is not renamed
            journal_failed_ = !committed.error.ok();
            held = committed.held;
        }
        // The group's renames, up to the first that has no record (or, where the journal
        // cannot mark a refused one in place, up to the first refused): the items [i, last) are
        // carried out. A refused rename's record is marked refused in place, without a sync of
        // its own; the run's end cuts such records back all at once.
        std::size_t made = 0;  // records whose renames were tried
        std::size_t last = i;
        bool failed = false;
        bool unrecorded = false;
        calls_.clear();
        folders_.clear();
        ctx_.fs.begin_batch();
        for (; last < stop; ++last) {
            Item& item = items[last];
            if (!item.is_rename) continue;
            if (item.record && made == held) {
                unrecorded = true;
                break;
            }
            from_.assign(b.old_path(item));
            to_.assign(b.new_path(item));
            item.result = ctx_.fs.rename(from_, to_);
            calls_.push_back(last);
            ++renamed;
            if (item.result == host::err::ok) note_folder(from_);
            if (!item.record) continue;
            // Where refusals go on, the listener hears of a refusal without the work ending there;
            // otherwise it may end the work, so the group stops at a refusal, as at any failure.
            if (item.result != host::err::ok &&
                (!refusals_go_on_ || !ctx_.journal.mark_refused(made))) {
                failed = true;
                ++last;
                break;
            }
            ++made;
        }
        const std::vector<std::size_t> taken = ctx_.fs.end_batch();
        if (!taken.empty()) {
            last = take_back(b, i, last, taken);
            failed = false;
            unrecorded = false;
        } else if (failed) {
            // The rename was not made: its record goes, with those after it, which the next
            // write brings again before their renames.
            ctx_.journal.keep_of_batch(made);
        }
        ctx_.journal.batch_done(folders_);
        // What became of each, in its turn.
        for (std::size_t k = i; k < last; ++k)
            if (!tell(b, items[k], true)) end = End::stopped;
        if (unrecorded) {
            (void)tell(b, items[last], false);  // the batch ends here, whatever it answers
            end = End::journal_full;
        }
        i = last;
        if (failed) chunk = std::min<std::size_t>(chunk, 16);
    }
    b.clear();
    spare_ = std::move(b);
    // The batch's logbook lines go in one write.
    show_failures(ctx_.messages, ctx_.logbooks.flush_entries());
    // The next batch is as long as this one's writes and renames allow within the time: one
    // that took longer than 40 ms is cut to fit; otherwise the next grows towards 35 ms (at
    // most twofold), so that a slow disk syncs its journal as seldom as the window allows.
    const auto took = std::chrono::duration_cast<std::chrono::microseconds>(
                          std::chrono::steady_clock::now() - began)
                          .count();
    if (renamed > 0 && took > 40'000)
        limit_ = std::max<std::size_t>(16, renamed * 40'000 / static_cast<std::size_t>(took));
    else if (renamed > 0 && took > 0)
        limit_ = std::min({kMost, 2 * limit_,
                           std::max(limit_, renamed * 35'000 / static_cast<std::size_t>(took))});
    else if (took < 20'000)
        limit_ = std::min(kMost, limit_ * 2);
    return end;
}

// The file system took back the renames `taken` (places among the group's renames). The first
// of them and every rename made after it go back, the last first, so that the group stands up
// to that one and goes on from it: its record is cut back with those after it, and its guard
// then meets the twin. A file that cannot have its old name back stands with every item
// before it, the records of those taken back before it included.
std::size_t WriteAhead::take_back(Batch& b, std::size_t from, std::size_t to,
                                  const std::vector<std::size_t>& taken) {
    std::vector<Item>& items = b.items;
    for (const std::size_t t : taken) items[calls_[t]].result = host::err::file_exists;
    const std::size_t first = calls_[taken.front()];
    std::size_t stands = first;
    for (auto c = calls_.rbegin(); c != calls_.rend() && *c > first; ++c) {
        const Item& item = items[*c];
        if (item.result != host::err::ok) continue;
        from_.assign(b.new_path(item));
        to_.assign(b.old_path(item));
        if (ctx_.fs.rename(from_, to_) != host::err::ok) {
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

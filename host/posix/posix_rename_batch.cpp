// The guard's look after a batch of renames: the watch is read once for the whole batch, and a
// rename whose new name has come to have a twin meanwhile is taken back.

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "host/posix/posix_file_system.hpp"
#include "host/posix/posix_support.hpp"
#include "host/text/text.hpp"

namespace ravelin::host {

using posix::rename_no_replace;

void PosixFileSystem::begin_batch() {
    in_batch_ = true;
    batch_calls_ = 0;
    batch_outside_ = listings_.outside_changes();
    batch_.clear();
    batch_names_.clear();
    batch_folders_.clear();
    batch_watch_read_ = false;
    batch_asked_ = false;
}

void PosixFileSystem::batch_renamed(const std::string& folder, std::string_view old_name,
                                    std::string_view new_name) {
    if (batch_folders_.empty() || batch_folders_.back() != folder) batch_folders_.push_back(folder);
    batch_.push_back({batch_calls_ - 1, static_cast<uint32_t>(batch_folders_.size() - 1),
                      static_cast<uint32_t>(batch_names_.size()),
                      static_cast<uint32_t>(old_name.size()),
                      static_cast<uint32_t>(new_name.size())});
    batch_names_.append(old_name).append(new_name);
}

// The guard's look after the renames, for a whole batch: a twin made while the batch was under
// way is in the watch's events by now. Only when they tell of a change by someone else are the
// batch's renames looked at, the last first, and each whose new name has a twin now gets its
// old name back.
std::vector<std::size_t> PosixFileSystem::end_batch() {
    std::vector<std::size_t> taken;
    if (!in_batch_) return taken;
    in_batch_ = false;
    batch_watch_read_ = false;
    batch_asked_ = false;
    if (batch_.empty()) return taken;
    const CallState call(*this);
    listings_.catch_up();
    state_->watch_just_read = true;
    if (listings_.outside_changes() != batch_outside_) {
        for (auto r = batch_.rbegin(); r != batch_.rend(); ++r)
            if (take_back_if_twin(*r)) taken.push_back(r->call);
        std::reverse(taken.begin(), taken.end());
    }
    batch_.clear();
    return taken;
}

bool PosixFileSystem::take_back_if_twin(const BatchRename& r) {
    const std::string& folder = batch_folders_[r.folder];
    const std::string_view names = batch_names_;
    const std::string_view old_name = names.substr(r.at, r.old_size);
    const std::string_view new_name = names.substr(r.at + r.old_size, r.new_size);
    FolderListings::Listing* l = listings_.find(folder);
    if (l == nullptr) (void)listings_.read(folder, &l);  // the events were lost: read the folder
    if (l == nullptr) return false;
    utf8::fold_key(new_name, state_->key);
    state_->new_host.assign(new_name);
    if (!l->has_twin(state_->key, state_->new_host)) return false;
    state_->old_host.assign(old_name);
    // It cannot have its old name back: it keeps the new one, which is then the result.
    if (rename_no_replace(l->dir_fd(), state_->new_host, state_->old_host) != 0) return false;
    listings_.renamed(folder, *l, state_->new_host, state_->old_host);
    session_renamed(folder, state_->new_host, state_->old_host);
    return true;
}

}  // namespace ravelin::host

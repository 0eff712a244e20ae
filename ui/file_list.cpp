#include "ui/file_list.hpp"

#include <utility>
#include <vector>

namespace ravelin::ui {

host::Error refresh(FileList& list, host::FileSystem& fs, std::string_view hidden_path) {
    engine::FolderListing listing;
    list.entries = {};  // the old entries go first (a run given a copy keeps them)
    listing.subfolders = std::move(list.subfolders);
    const host::Error e = engine::list_folder(fs, list.path, list.pattern, hidden_path, listing);
    // The entries' names one after the other in memory, in the list's order, as a run reads
    // them: the names come in the order the folder listed them (on many file systems one of
    // their hashes) and would otherwise lie scattered over the whole list.
    std::vector<engine::ListedFile> in_order(listing.files);
    std::vector<engine::ListedFile>().swap(listing.files);
    list.entries = std::move(in_order);
    list.subfolders = std::move(listing.subfolders);
    return e;
}

}  // namespace ravelin::ui

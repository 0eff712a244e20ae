#include "ui/file_list.hpp"

#include <utility>

namespace ravelin::ui {

host::Error refresh(FileList& list, host::FileSystem& fs, std::string_view hidden_path) {
    engine::FolderListing listing;
    list.entries = {};  // the old entries go first (a run given a copy keeps them)
    listing.subfolders = std::move(list.subfolders);
    const host::Error e = engine::list_folder(fs, list.path, list.pattern, hidden_path, listing);
    list.entries = std::move(listing.files);
    list.subfolders = std::move(listing.subfolders);
    return e;
}

}  // namespace ravelin::ui

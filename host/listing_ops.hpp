#pragma once
// What changes one kept folder listing (folder_listings.hpp) in place; not for use outside
// host/.

#include <cstdint>
#include <string>
#include <string_view>

#include "host/file_system.hpp"
#include "host/folder_listings.hpp"

namespace ravelin::host::listing_ops {

// An entry as the listing shows it. d_type DT_UNKNOWN: its type is looked up.
DirEntry make_entry(std::string_view host_name, int dir_fd, unsigned char d_type, std::string& key);
// The key of a host name: its Windows-1252 form in small letters. False when it has none.
bool key_of(std::string_view host_name, std::string& key);
// Puts slot (whose key is set and not empty) at the head of its key's chain.
void fold(FolderListings::Listing& l, uint32_t slot);
void add_slot(FolderListings::Listing& l, DirEntry e, std::string key);
// Takes slot out of its key's chain (before its key changes).
void unfold(FolderListings::Listing& l, uint32_t slot);
void remove_slot(FolderListings::Listing& l, uint32_t slot);
void remove_slot(FolderListings::Listing& l, std::string_view host_name);
// An unwatched listing takes the folder's time stamp after the program's own change.
void take_own_stamp(FolderListings::Listing& l);

}  // namespace ravelin::host::listing_ops

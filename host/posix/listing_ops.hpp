#pragma once
// How an entry of a folder listing is made from its host name; not for use outside host/.

#include <string>
#include <string_view>

#include "host/file_system.hpp"
#include "host/posix/folder_listings.hpp"

namespace ravelin::host::listing_ops {

// An entry as the listing shows it. d_type DT_UNKNOWN: its type is looked up.
DirEntry make_entry(std::string_view host_name, int dir_fd, unsigned char d_type, std::string& key);

}  // namespace ravelin::host::listing_ops

#pragma once
// What the parts of the Linux file system share about program paths and names; not for use
// outside host/.

#include <cstddef>
#include <string_view>

#include "host/file_system.hpp"
#include "host/text/name_rules.hpp"
#include "host/text/text.hpp"

namespace ravelin::host::posix {

using host::kMaxNameBytes;
using host::plainly_written;
using host::valid_new_name;

}  // namespace ravelin::host::posix

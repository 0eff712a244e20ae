#pragma once
/// \file
/// ICU's boundaries (grapheme clusters, words) over a run of valid UTF-8, by byte offset. One
/// iterator of each kind per thread, made on first use. Not for use outside host/text/.

#include <cstddef>
#include <string_view>
#include <vector>

namespace ravelin::host::utf8 {

enum class BreakKind { grapheme, word };

// The offsets of the boundaries strictly inside run (valid UTF-8), in order, appended to out,
// each shifted by base. Without ICU's data every code point would stand alone; ICU is built with
// its data, so that does not happen.
void append_boundaries(BreakKind kind, std::string_view run, std::size_t base,
                       std::vector<std::size_t>& out);

}  // namespace ravelin::host::utf8

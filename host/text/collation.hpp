#pragma once
// German dictionary order over program texts (UTF-8), from one table over the characters of
// Windows-1252: case is ignored, accented letters and umlauts sort with their base letter (Ä
// with A, ö with o, ß as ss), runs of digits by their value; every other character after them
// by its case-folded code point. Two names equal at that level are told apart by their accents
// (the plain letter first), then by their bytes, so the order is total.

#include <string>
#include <string_view>

namespace ravelin::host {

// A key whose plain byte order is the order above up to the last step, the byte tie-break:
// the base letters and digit runs, a 0 byte, then the accent marks. Sort by keys, then by the
// names themselves.
[[nodiscard]] std::string collation_key(std::string_view text);
// The same key appended to key (many keys in one buffer).
void append_collation_key(std::string_view text, std::string& key);

// -1, 0 or 1; 0 only for equal texts.
[[nodiscard]] int collate(std::string_view a, std::string_view b);

}  // namespace ravelin::host

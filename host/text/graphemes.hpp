#pragma once
/// \file
/// Characters as the user sees them: ICU's grapheme clusters (a letter with its combining
/// marks, an emoji with its modifiers or a ZWJ sequence, a Hangul syllable of jamo, a flag).
/// Three kinds of unit always stand alone: each control character (so CR LF is two, as it is
/// two characters of Windows-1252), each byte that is not valid UTF-8, and so on a text made
/// of Windows-1252 characters every character is one, as byte counts of Windows-1252 were.

#include <cstddef>
#include <string_view>
#include <vector>

namespace ravelin::host::utf8 {

[[nodiscard]] std::size_t grapheme_count(std::string_view text);

// The first n characters of text, all of it when it has fewer; the last n likewise.
[[nodiscard]] std::string_view grapheme_prefix(std::string_view text, std::size_t n);
[[nodiscard]] std::string_view grapheme_suffix(std::string_view text, std::size_t n);

// Where each character begins, and text.size() last: grapheme_count(text) + 1 offsets. For a
// rule that cuts in several places (from the front and from the back).
[[nodiscard]] std::vector<std::size_t> grapheme_boundaries(std::string_view text);

}  // namespace ravelin::host::utf8

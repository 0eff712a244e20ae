#pragma once
/// \file
/// Case over UTF-8 texts. On the characters Windows-1252 holds: exactly the program's one
/// Windows-1252 table (host/text.hpp: ß and µ have no capital, "straße" -> "STRAßE") and its
/// word-capital rule. On every other character: Unicode's simple case mapping, one character
/// to one, by ICU (lowering a capital sigma gives the final form where Unicode's Final_Sigma
/// context says so), and ICU's word boundaries. Bytes that are not valid UTF-8 stay as they are.

#include <string>
#include <string_view>

namespace ravelin::host::utf8 {

[[nodiscard]] std::string to_upper(std::string_view text);
[[nodiscard]] std::string to_lower(std::string_view text);

// The word-capital rule: each character small when the one before it (as it stood in the text)
// continues a word, else capital (title case); blanks at both ends dropped. Whether the one
// before continues a word:
// - a character of Windows-1252: only A-Z, a-z, Ä (196) to Ü (220), ä (228) to ü (252) and the
//   dot (so that an extension stays small); ß, À-Ã, digits, hyphen, apostrophe, ... start one,
//   so "straße" -> "StraßE", "dvořák" -> "Dvořák", "москва" -> "Москва";
// - any other character: unless ICU finds a word boundary between the two;
// - a byte that is not valid UTF-8: never.
[[nodiscard]] std::string word_capitals(std::string_view text);

}  // namespace ravelin::host::utf8

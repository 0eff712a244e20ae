#pragma once
/// \file
/// Case twins over UTF-8 texts: two names are twins when their keys are equal. On the
/// characters Windows-1252 holds, exactly the program's twin rule (the small letter of the one
/// Windows-1252 table: Ä/ä, Š/š, Ÿ/ÿ are twins; ß and µ are twins of nothing but themselves);
/// on every other character, Unicode's simple case folding by ICU (Ř/ř, Σ/σ/ς, Kelvin sign/k).
/// Bytes that are not valid UTF-8 are their own key byte: such names are twins only where their
/// valid characters are.

#include <string>
#include <string_view>

namespace ravelin::host::utf8 {

// The key of a text, valid UTF-8 where the text is. fold_key(fold_key(t)) == fold_key(t).
[[nodiscard]] std::string fold_key(std::string_view text);
// The same into out, whose storage is reused (a listing makes a key per entry).
void fold_key(std::string_view text, std::string& out);

[[nodiscard]] bool equal_ignoring_case(std::string_view a, std::string_view b);

// The key's character for one code point (a key is these, one for one, in UTF-8).
[[nodiscard]] char32_t fold_code_point(char32_t cp);

}  // namespace ravelin::host::utf8

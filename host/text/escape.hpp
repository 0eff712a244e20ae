#pragma once
/// \file
/// A text made safe to print or show, one line per text: tab as \t, newline as \n, a backslash
/// as \\, every other control character (C0, DEL, and the C1 controls U+0080-U+009F, byte by
/// byte of their UTF-8) and every byte that is not valid UTF-8 as \xNN (two capital hex digits);
/// everything else as it is. The escaped text is valid UTF-8, holds no control character, and
/// gives back the text's exact bytes when the escapes are read back.

#include <string>
#include <string_view>

namespace ravelin::host::utf8 {

[[nodiscard]] std::string escape_for_output(std::string_view bytes);

// Whether escape_for_output would change the text (the common name needs no copy).
[[nodiscard]] bool needs_escape(std::string_view bytes);

}  // namespace ravelin::host::utf8

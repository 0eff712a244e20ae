#pragma once
/// \file
/// The form of a text in the program's stored files (the journal, the logbooks, the settings
/// file), one line at a time. Those files are Windows-1252: a text that has a Windows-1252 form
/// is written as exactly those bytes, as it always was. A text without one (a character beyond
/// the code page, or a name that is not valid UTF-8) is written as a marked line: the byte 0x81,
/// which Windows-1252 leaves undefined, then the text's own bytes, with CR, LF and 0xFF written
/// as two bytes each (0xFF 'r', 0xFF 'n', 0xFF 0xFF).
///
/// Unambiguous: a plain line never begins with 0x81, because a text whose Windows-1252 form
/// would begin with it (a text beginning with U+0081, the C1 control that byte stands for in
/// the converters) is written marked too; a text whose Windows-1252 form holds a CR (which no
/// line can hold) likewise. So decode_stored_line(encode_stored_line(t)) == t for every byte
/// string t. The line end itself (CR LF) is the caller's.

#include <string>
#include <string_view>

namespace ravelin::host::utf8 {

// The first byte of a marked line.
inline constexpr char kMarkedLine = '\x81';

// The bytes of one stored line (without its line end) for a text (UTF-8, or any bytes).
[[nodiscard]] std::string encode_stored_line(std::string_view text);
// The same appended to out (a batch of journal records in one buffer).
void append_stored_line(std::string& out, std::string_view text);

// The text of one stored line (without its line end): a marked line's own bytes, else the
// Windows-1252 bytes converted to UTF-8 (always exact). Every byte string reads as some text.
[[nodiscard]] std::string decode_stored_line(std::string_view line);

// Whether a line is in the marked form.
[[nodiscard]] inline bool is_marked_line(std::string_view line) {
    return !line.empty() && line.front() == kMarkedLine;
}

}  // namespace ravelin::host::utf8

#pragma once
// How the batch mode writes what it did, so that a reader gets every name back exactly.
//
// Lines (the default): two fields, a tab between them, a line end after them. In a field the
// bytes that could not stand there as they are appear escaped: a backslash as \\, a tab as \t,
// a line end as \n, a carriage return as \r, every other control character (C0, DEL, C1) and
// every byte that is not part of valid UTF-8 as \xNN (two capital hex digits of the byte).
// Everything else is the name's own bytes, UTF-8.
//
// Records (--null): the same two fields unescaped, each followed by a NUL byte. A message of the
// program is a record too, with an empty first field (no file has an empty name).

#include <ostream>
#include <string>
#include <string_view>

namespace ravelin::app {

// The bytes of a name as one field of a line.
[[nodiscard]] std::string escaped(std::string_view bytes);

// The same, appended to out.
void append_escaped(std::string& out, std::string_view bytes);

// Writes one record: first and second as a line, or as NUL-terminated fields.
void write_record(std::ostream& os, std::string_view first, std::string_view second, bool null);

// The same record, appended to out.
void append_record(std::string& out, std::string_view first, std::string_view second, bool null);

// Writes a message of the program (UTF-8; it may end with a line end): as it stands, ending
// with a line end; with null, as a record with an empty first field.
void write_message(std::ostream& os, std::string_view text, bool null);

}  // namespace ravelin::app

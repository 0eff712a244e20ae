#pragma once
/// \file
/// The text of "Ersetzen durch" parsed into pieces: plain text, the tokens in braces and, for a
/// regular expression, $0 to $9. Parsed once per rule; a piece only says what to put in.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/replace/rule_error.hpp"
#include "host/meta/metadata_source.hpp"

namespace ravelin::engine::replace {

enum class PieceKind : uint8_t {
    text,       // text: literal (UTF-8)
    name,       // {name}: the old name without its extension
    endung,     // {endung}: the extension without its dot
    ordner,     // {ordner}: the name of the file's folder
    nr,         // {nr} {nr:N}: the counter, at least width digits
    datum,      // {datum} {datum:FORMAT}: modification date, text holds the format
    aufnahme,   // {aufnahme} {aufnahme:FORMAT}: EXIF DateTimeOriginal
    interpret,  // {interpret}
    titel,      // {titel}
    album,      // {album}
    spur,       // {spur} {spur:N}: the track, at least width digits
    group,      // $0 .. $9: the match or one of its groups
};

struct Piece {
    PieceKind kind = PieceKind::text;
    std::string text;          // literal text, or the date format
    int width = 0;             // nr, spur: least number of digits; group: its number
    std::size_t position = 0;  // where the piece begins in the text, from 1
};

struct Replacement {
    std::vector<Piece> pieces;
    int highest_group = -1;      // the highest $N used, -1 for none
    bool uses_datum = false;     // the modification date is asked for
    bool uses_aufnahme = false;  // the recording date is asked for
    bool uses_tags = false;      // the song's tags are asked for
    bool uses_match = false;     // a $N takes part
};

// The default format of {datum} and {aufnahme}: JJJJ-MM-TT.
inline constexpr std::string_view kDefaultDateFormat = "%Y-%m-%d";

struct ParsedReplacement {
    Replacement value;
    std::optional<RuleError> error;
};

// Parses the text (UTF-8) of "Ersetzen durch". With regex, "$0".."$9" take the match and its
// groups and "$$" is one "$"; without, "$" is plain text.
[[nodiscard]] ParsedReplacement parse_replacement(std::string_view utf8, bool regex);

// A number with at least width digits, a minus sign before them.
void append_number(std::string& out, int64_t value, int width);

// A date in a format checked by parse_replacement (%Y %m %d %H %M %S, %% for one %).
void append_date(std::string& out, const host::meta::DateTime& date, std::string_view format);

// The character position (from 1) of the byte offset in a UTF-8 text.
[[nodiscard]] std::size_t character_position(std::string_view utf8, std::size_t offset);

}  // namespace ravelin::engine::replace

/*
 * Turns pairs of strings into output records, either as an escaped line or as raw NUL-terminated
 * fields. The string-building functions do the work: escaped and write_record wrap their append
 * counterparts, so both routes give identical bytes. Messages bypass the escaping.
 */
#include "app/batch_output.hpp"

#include "host/text/text.hpp"

namespace ravelin::app {

namespace {

void hex(std::string& out, unsigned char byte) {
    constexpr std::string_view kDigits = "0123456789ABCDEF";
    out += "\\x";
    out += kDigits[byte >> 4];
    out += kDigits[byte & 0xF];
}

bool is_control(char32_t cp) {
    return cp < 0x20 || (cp >= 0x7F && cp < 0xA0);
}

}  // namespace

std::string escaped(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    append_escaped(out, bytes);
    return out;
}

void append_escaped(std::string& out, std::string_view bytes) {
    for (std::size_t i = 0; i < bytes.size();) {
        const std::size_t at = i;
        // Decoding advances i past the character, so at keeps its first byte for the branches
        // below.
        const char32_t cp = host::decode_utf8(bytes, i);
        if (cp == 0xFFFFFFFF) {  // a byte that is no part of valid UTF-8: i moved on by one
            hex(out, static_cast<unsigned char>(bytes[at]));
            continue;
        }
        switch (cp) {
            case '\\':
                out += "\\\\";
                continue;
            case '\t':
                out += "\\t";
                continue;
            case '\n':
                out += "\\n";
                continue;
            case '\r':
                out += "\\r";
                continue;
            default:
                break;
        }
        if (is_control(cp)) {
            // Escapes bytes, not the code point: U+0085 is stored as C2 85 and comes out as
            // \xC2\x85.
            for (std::size_t k = at; k < i; ++k) hex(out, static_cast<unsigned char>(bytes[k]));
            continue;
        }
        out.append(bytes.substr(at, i - at));
    }
}

void write_record(std::ostream& os, std::string_view first, std::string_view second, bool null) {
    std::string record;
    append_record(record, first, second, null);
    os << record;
}

void append_record(std::string& out, std::string_view first, std::string_view second, bool null) {
    if (null) {
        // The count-and-character form is needed because append("\0") would add nothing.
        out.append(first).append(1, '\0').append(second).append(1, '\0');
        return;
    }
    append_escaped(out, first);
    out += '\t';
    append_escaped(out, second);
    out += '\n';
}

void write_message(std::ostream& os, std::string_view text, bool null) {
    // Drops a single line end, since one is added below; with null it would otherwise become part
    // of the field.
    if (text.ends_with('\n')) text.remove_suffix(1);
    if (null) {
        // The leading NUL terminates the empty first field.
        os << '\0' << text << '\0';
        return;
    }
    os << text << '\n';
}

}  // namespace ravelin::app

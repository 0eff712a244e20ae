/*
 * Turns arbitrary bytes into printable text, and tells beforehand whether that would change them.
 * Both functions walk the text alike, with a quick branch for printable ASCII and unit_at for the
 * rest, and must agree on what gets escaped: a case added to one belongs in the other too.
 */
#include "host/text/escape.hpp"

#include "host/text/units.hpp"

namespace ravelin::host::utf8 {

namespace {

bool is_control(char32_t cp) {
    return cp < 0x20 || (cp >= 0x7F && cp < 0xA0);
}

void append_hex(std::string& out, unsigned char byte) {
    constexpr char kDigits[] = "0123456789ABCDEF";
    const char b[4] = {'\\', 'x', kDigits[byte >> 4], kDigits[byte & 0xF]};
    // The array has no terminating 0, so the length is given.
    out.append(b, 4);
}

}  // namespace

bool needs_escape(std::string_view bytes) {
    for (std::size_t i = 0; i < bytes.size();) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        if (c >= 0x20 && c < 0x7F) {
            if (c == '\\') return true;
            ++i;
            continue;
        }
        const Unit u = unit_at(bytes, i);
        // Tab and newline need no branch of their own here: below 0x20, they count as controls.
        if (u.stray() || is_control(u.cp)) return true;
        i = u.end();
    }
    return false;
}

std::string escape_for_output(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size();) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        if (c >= 0x20 && c < 0x7F) {
            if (c == '\\')
                out.append("\\\\");
            else
                out.push_back(bytes[i]);
            ++i;
            continue;
        }
        if (c == '\t' || c == '\n') {
            out.append(c == '\t' ? "\\t" : "\\n");
            ++i;
            continue;
        }
        const Unit u = unit_at(bytes, i);
        if (u.stray() || is_control(u.cp)) {
            // One escape per byte, not per character: U+0085 is C2 85 in UTF-8 and becomes
            // \xC2\xC85.
            for (std::size_t k = u.begin; k < u.end(); ++k)
                append_hex(out, static_cast<unsigned char>(bytes[k]));
        } else {
            out.append(bytes.substr(u.begin, u.size));
        }
        i = u.end();
    }
    return out;
}

}  // namespace ravelin::host::utf8

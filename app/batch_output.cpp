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
    for (std::size_t i = 0; i < bytes.size();) {
        const std::size_t at = i;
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
            for (std::size_t k = at; k < i; ++k) hex(out, static_cast<unsigned char>(bytes[k]));
            continue;
        }
        out.append(bytes.substr(at, i - at));
    }
    return out;
}

void write_record(std::ostream& os, std::string_view first, std::string_view second, bool null) {
    if (null) {
        os << first << '\0' << second << '\0';
        return;
    }
    os << escaped(first) << '\t' << escaped(second) << '\n';
}

void write_message(std::ostream& os, std::string_view text, bool null) {
    if (text.ends_with('\n')) text.remove_suffix(1);
    if (null) {
        os << '\0' << text << '\0';
        return;
    }
    os << text << '\n';
}

}  // namespace ravelin::app

#include "host/text/stored_line.hpp"

#include <optional>

#include "host/text/text.hpp"

namespace ravelin::host::utf8 {

namespace {

constexpr char kEscape = '\xFF';  // never a byte of valid UTF-8

bool holds_cr(std::string_view bytes) {
    return bytes.find('\r') != std::string_view::npos;
}

// Plain ASCII without a CR: its own Windows-1252 form, and never a marked line.
bool plain_ascii(std::string_view text) {
    return is_plain_ascii(text) && text.find('\r') == std::string_view::npos;
}

void append_marked(std::string& out, std::string_view text) {
    out.push_back(kMarkedLine);
    for (const char c : text) {
        switch (c) {
            case '\r':
                out.append({kEscape, 'r'});
                break;
            case '\n':
                out.append({kEscape, 'n'});
                break;
            case kEscape:
                out.append({kEscape, kEscape});
                break;
            default:
                out.push_back(c);
        }
    }
}

}  // namespace

void append_stored_line(std::string& out, std::string_view text) {
    // Plain ASCII is its own Windows-1252 form: the common name costs a scan and a copy.
    if (plain_ascii(text)) {
        out.append(text);
        return;
    }
    const std::optional<std::string> cp = from_utf8(text);
    if (cp && !is_marked_line(*cp) && !holds_cr(*cp)) {
        out.append(*cp);
        return;
    }
    append_marked(out, text);
}

std::string encode_stored_line(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 1);
    append_stored_line(out, text);
    return out;
}

std::string decode_stored_line(std::string_view line) {
    if (!is_marked_line(line)) return plain_ascii(line) ? std::string(line) : to_utf8(line);
    std::string out;
    out.reserve(line.size());
    for (std::size_t i = 1; i < line.size(); ++i) {
        const char c = line[i];
        if (c != kEscape || i + 1 == line.size()) {
            out.push_back(c);  // a damaged escape at the end is kept as it stands
            continue;
        }
        const char next = line[i + 1];
        if (next == 'r' || next == 'n' || next == kEscape) {
            out.push_back(next == 'r' ? '\r' : next == 'n' ? '\n' : kEscape);
            ++i;
        } else {
            out.push_back(c);  // not an escape this form writes: kept as it stands
        }
    }
    return out;
}

}  // namespace ravelin::host::utf8

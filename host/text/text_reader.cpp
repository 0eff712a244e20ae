#include "host/text/text_reader.hpp"

#include <cstring>

#include "host/text/stored_line.hpp"

namespace ravelin::host {

namespace {

bool is_blank(char c) {
    return c == ' ' || c == '\t';
}
bool is_line_end(char c) {
    return c == '\r' || c == '\n';
}
bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

// Moves pos past the rest of a field: up to and including the next comma or line end (CR LF,
// a lone CR or a lone LF).
void pass_field_end(const std::string& bytes, std::size_t& pos) {
    while (pos < bytes.size() && bytes[pos] != ',' && !is_line_end(bytes[pos])) ++pos;
    if (pos >= bytes.size()) return;
    if (bytes[pos] == '\r' && pos + 1 < bytes.size() && bytes[pos + 1] == '\n') ++pos;
    ++pos;
}

}  // namespace

Error TextReader::read_line(std::string& out) {
    if (at_end()) return err::past_end_of_file;
    const std::size_t start = pos_;
    // A journal of a million records is two million lines: the line's end is looked for with
    // memchr, not byte by byte.
    const void* cr = std::memchr(bytes_.data() + pos_, '\r', bytes_.size() - pos_);
    pos_ = cr != nullptr ? static_cast<std::size_t>(static_cast<const char*>(cr) - bytes_.data())
                         : bytes_.size();
    out = utf8::decode_stored_line(std::string_view(bytes_).substr(start, pos_ - start));
    if (pos_ < bytes_.size()) {
        ++pos_;  // the CR
        if (pos_ < bytes_.size() && bytes_[pos_] == '\n') ++pos_;
    }
    return err::ok;
}

Error TextReader::read_number(long long min, long long max, long long& out) {
    while (pos_ < bytes_.size() && (is_blank(bytes_[pos_]) || is_line_end(bytes_[pos_]))) ++pos_;
    if (at_end()) return err::past_end_of_file;

    bool has_sign = false;
    bool negative = false;
    if (bytes_[pos_] == '+' || bytes_[pos_] == '-') {
        has_sign = true;
        negative = bytes_[pos_] == '-';
        ++pos_;
    }
    bool has_digits = false;
    bool too_large = false;
    long long value = 0;
    for (; pos_ < bytes_.size() && is_digit(bytes_[pos_]); ++pos_) {
        has_digits = true;
        // Far beyond every target's range already: stop growing, keep reading the digits.
        if (value >= 1'000'000'000)
            too_large = true;
        else
            value = value * 10 + (bytes_[pos_] - '0');
    }
    const bool ends_here =
        at_end() || is_blank(bytes_[pos_]) || is_line_end(bytes_[pos_]) || bytes_[pos_] == ',';
    // Blanks and line ends were skipped, so nothing read and ending here means a comma at
    // once: an empty field, which reads as 0. "12a", "1.5", "abc" and a lone sign are not
    // numbers.
    const bool empty_field = !has_sign && !has_digits && ends_here;
    const bool is_number = ends_here && (has_digits || empty_field);

    // Also after an error, so that the next read goes on with the next field.
    pass_field_end(bytes_, pos_);

    if (!is_number) return err::type_mismatch;
    if (negative) value = -value;
    if (too_large || value < min || value > max) return err::overflow;
    out = value;
    return err::ok;
}

Error TextReader::read_int16(int16_t& out) {
    long long value = 0;
    if (const Error e = read_number(-32768, 32767, value); e != err::ok) return e;
    out = static_cast<int16_t>(value);
    return err::ok;
}

Error TextReader::read_byte(uint8_t& out) {
    long long value = 0;
    if (const Error e = read_number(0, 255, value); e != err::ok) return e;
    out = static_cast<uint8_t>(value);
    return err::ok;
}

Error TextReader::read_text_field(std::string& out) {
    if (at_end()) return err::past_end_of_file;
    while (pos_ < bytes_.size() && is_blank(bytes_[pos_])) ++pos_;
    const std::size_t start = pos_;
    while (pos_ < bytes_.size() && bytes_[pos_] != ',' && !is_line_end(bytes_[pos_])) ++pos_;
    out = utf8::decode_stored_line(std::string_view(bytes_).substr(start, pos_ - start));
    pass_field_end(bytes_, pos_);
    return err::ok;
}

}  // namespace ravelin::host

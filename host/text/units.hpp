#pragma once
/// \file
/// Walks a UTF-8 text by characters for the functions of host/text/: each valid sequence is one
/// code point, each byte that belongs to no valid sequence is a unit of its own, kept exactly
/// (a name that is not valid UTF-8 keeps its bytes). Not for use outside host/text/.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "host/text/text.hpp"

namespace ravelin::host::utf8 {

inline constexpr char32_t kStrayByte = 0xFFFFFFFF;

// One character of a text: its code point (kStrayByte for a byte of no valid sequence) and
// where its bytes lie.
struct Unit {
    char32_t cp = 0;
    std::size_t begin = 0;
    std::size_t size = 0;
    [[nodiscard]] bool stray() const { return cp == kStrayByte; }
    [[nodiscard]] std::size_t end() const { return begin + size; }
};

inline Unit unit_at(std::string_view text, std::size_t i) {
    std::size_t next = i;
    const char32_t cp = decode_utf8(text, next);
    return {cp, i, next - i};
}

// The unit that ends at end (> 0), as the walk from the front finds it: the valid sequence
// ending there, else the byte before end on its own.
inline Unit unit_before(std::string_view text, std::size_t end) {
    for (std::size_t k = 2; k <= 4 && k <= end; ++k) {
        const Unit u = unit_at(text, end - k);
        if (!u.stray() && u.size == k) return u;
    }
    return unit_at(text, end - 1).size == 1 ? unit_at(text, end - 1) : Unit{kStrayByte, end - 1, 1};
}

// The UTF-8 bytes of a code point into b; gives how many (1 to 4).
inline std::size_t encode_utf8(char32_t cp, char* b) {
    if (cp < 0x80) {
        b[0] = static_cast<char>(cp);
        return 1;
    }
    if (cp < 0x800) {
        b[0] = static_cast<char>(0xC0 | (cp >> 6));
        b[1] = static_cast<char>(0x80 | (cp & 0x3F));
        return 2;
    }
    if (cp < 0x10000) {
        b[0] = static_cast<char>(0xE0 | (cp >> 12));
        b[1] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        b[2] = static_cast<char>(0x80 | (cp & 0x3F));
        return 3;
    }
    b[0] = static_cast<char>(0xF0 | (cp >> 18));
    b[1] = static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    b[2] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    b[3] = static_cast<char>(0x80 | (cp & 0x3F));
    return 4;
}

inline void append_utf8(std::string& out, char32_t cp) {
    char b[4];
    out.append(b, encode_utf8(cp, b));
}

// Maps the plain ASCII at the front of text through a byte table into o; gives how many bytes
// it took. Eight bytes at a time while no byte of them has its high bit: the common name costs
// no more than a table lookup per byte.
inline std::size_t map_ascii_front(std::string_view text, const unsigned char* table, char* o) {
    const std::size_t n = text.size();
    const char* const t = text.data();
    std::size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        std::uint64_t word;
        std::memcpy(&word, t + i, 8);
        if ((word & 0x8080808080808080ULL) != 0) break;
        for (std::size_t k = 0; k < 8; ++k)
            o[i + k] = static_cast<char>(table[static_cast<unsigned char>(t[i + k])]);
    }
    for (; i < n; ++i) {
        const auto c = static_cast<unsigned char>(t[i]);
        if (c >= 0x80) break;
        o[i] = static_cast<char>(table[c]);
    }
    return i;
}

// The Windows-1252 byte of a code point, or -1: byte_of with the common ranges first.
inline int cp1252_byte(char32_t cp) {
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<int>(cp);
    if (cp < 0xA0) return byte_of(cp);  // the five C1 controls the table keeps, or -1
    if (cp < 0x152 || cp > 0x2122) return -1;
    return byte_of(cp);
}

}  // namespace ravelin::host::utf8

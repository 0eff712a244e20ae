#include "host/text/case_folding.hpp"

#include <unicode/uchar.h>

#include "host/text/text.hpp"
#include "host/text/units.hpp"

namespace ravelin::host::utf8 {

namespace {

struct Table {
    unsigned char lower[256];
};

Table make_table() {
    Table t{};
    for (int c = 0; c < 256; ++c) t.lower[c] = lower_char(static_cast<unsigned char>(c));
    return t;
}

// Made on first use, so that no other file's static initialisation can find it empty.
const Table& table() {
    static const Table t = make_table();
    return t;
}

}  // namespace

char32_t fold_code_point(char32_t cp) {
    int b = cp1252_byte(cp);
    if (b < 0) {
        // Folding may land on a character of the code page (K, the Kelvin sign, on k): that one
        // then takes the table's small letter, so that the key stays a key of itself.
        cp = static_cast<char32_t>(u_foldCase(static_cast<UChar32>(cp), U_FOLD_CASE_DEFAULT));
        b = cp1252_byte(cp);
        if (b < 0) return cp;
    }
    return code_point_of(table().lower[b]);
}

std::string fold_key(std::string_view text) {
    std::string out;
    fold_key(text, out);
    return out;
}

void fold_key(std::string_view text, std::string& out) {
    const unsigned char* const lower = table().lower;
    out.resize(text.size());
    char* const o = out.data();
    std::size_t i = map_ascii_front(text, lower, o);
    if (i == text.size()) return;
    out.resize(i);
    while (i < text.size()) {
        const Unit u = unit_at(text, i);
        if (u.stray())
            out.push_back(text[i]);
        else
            append_utf8(out, fold_code_point(u.cp));
        i = u.end();
    }
}

bool equal_ignoring_case(std::string_view a, std::string_view b) {
    return fold_key(a) == fold_key(b);
}

}  // namespace ravelin::host::utf8

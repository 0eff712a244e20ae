/*
 * Finds a needle in a hay without regard to case by reducing both to one folded key per decoded
 * unit and sliding the needle's keys along the hay's. A hit counts only when both its ends fall on
 * grapheme boundaries of the hay. When both texts are plain ASCII, the byte search over the
 * Windows-1252 case table answers instead.
 */
#include "host/text/search.hpp"

#include <algorithm>
#include <vector>

#include "host/text/case_folding.hpp"
#include "host/text/graphemes.hpp"
#include "host/text/text.hpp"
#include "host/text/units.hpp"

namespace ravelin::host::utf8 {

namespace {

// A text's characters, each folded; a stray byte as a value no code point has.
struct Folded {
    std::vector<std::size_t> begins;  // where each unit begins in the text, and its end last
    std::vector<char32_t> keys;
};

Folded folded(std::string_view text) {
    Folded f;
    for (std::size_t i = 0; i < text.size();) {
        const Unit u = unit_at(text, i);
        f.begins.push_back(i);
        // The last code point is 0x10FFFF, so a stray 0xFF gets the key 0x1100FF and equals only
        // the same stray byte.
        f.keys.push_back(u.stray() ? 0x110000 + static_cast<unsigned char>(text[i])
                                   : fold_code_point(u.cp));
        i = u.end();
    }
    // This makes begins one entry longer than keys, so a window that ends with the last unit still
    // has an end offset.
    f.begins.push_back(text.size());
    return f;
}

}  // namespace

Match find_ignoring_case(std::string_view hay, std::string_view needle, std::size_t from) {
    if (needle.empty() || from > hay.size()) return {};
    if (is_plain_ascii(hay) && is_plain_ascii(needle)) {
        const std::size_t pos = host::cp1252::find_ignoring_case(hay, needle, from);
        return pos == std::string_view::npos ? Match{} : Match{pos, needle.size()};
    }
    const Folded h = folded(hay);
    const Folded n = folded(needle);
    const std::vector<std::size_t> cuts = grapheme_boundaries(hay);
    const auto is_cut = [&cuts](std::size_t at) {
        return std::binary_search(cuts.begin(), cuts.end(), at);
    };
    const std::size_t units = n.keys.size();
    for (std::size_t k = 0; k + units <= h.keys.size(); ++k) {
        const std::size_t begin = h.begins[k];
        const std::size_t end = h.begins[k + units];
        if (begin < from || !is_cut(begin) || !is_cut(end)) continue;
        if (std::equal(n.keys.begin(), n.keys.end(), h.keys.begin() + static_cast<long>(k)))
            return {begin, end - begin};
    }
    return {};
}

}  // namespace ravelin::host::utf8

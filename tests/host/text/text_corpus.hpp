#pragma once
// Texts the tests of host/text/ share: real names in many scripts, and random texts.

#include <random>
#include <string>
#include <vector>

namespace ravelin::host::utf8::testing {

// Real names as users have them: Latin with diacritics, Greek, Cyrillic, CJK, Hangul, Arabic,
// Devanagari, emoji with modifiers and joiners, combining marks, flags.
inline const std::vector<std::string>& names_in_many_scripts() {
    static const std::vector<std::string> names = {
        "Dvořák 1.mp3",
        "Łódź.jpg",
        "Москва.txt",
        "東京 2.txt",
        "smile 😀.txt",
        "Ελληνικά ΟΔΟΣ.pdf",
        "čeština šťastný.odt",
        "İstanbul ıi.png",
        "Ǆungla ǆ.txt",
        "Ærøskøbing.jpg",
        "서울 사진.jpg",
        "\xE1\x84\x80\xE1\x85\xA1\xE1\x86\xA8 jamo.txt",
        "مرحبا.doc",
        "नमस्ते.txt",
        "e\xCC\x81te\xCC\x81 combining.txt",
        "👍🏽 thumbs.png",
        "👨‍👩‍👧 family.png",
        "🇩🇪 flag.png",
        "Größe straße ẞ.txt",
        "ﬁle ligature.txt",
        "Kelvin K.txt",
        "ǅ title.txt",
    };
    return names;
}

// Random bytes, any of the 256.
inline std::string random_bytes(std::mt19937& rng, std::size_t max_size = 24) {
    std::string s(rng() % (max_size + 1), '\0');
    for (char& c : s) c = static_cast<char>(rng() % 256);
    return s;
}

// A random Windows-1252 text (bytes), leaning on the characters the rules treat specially.
inline std::string random_cp1252(std::mt19937& rng, std::size_t max_size = 16) {
    static const std::string favoured = std::string("aZ .-'_0\\xyzAB") +
                                        "\xDF\xC4\xE4\xD6\xF6\xDC\xFC\xC0\xE0\xDD\xFD\xFF\x9F"
                                        "\x8A\x9A\xB5\xD7\xF7\x80\x81\x83\x92";
    std::string s(rng() % (max_size + 1), '\0');
    for (char& c : s)
        c = rng() % 2 == 0 ? favoured[rng() % favoured.size()] : static_cast<char>(1 + rng() % 255);
    return s;
}

// A random text of UTF-8 pieces: the characters of the names above, Windows-1252 characters,
// and now and then a stray byte.
inline std::string random_mixed(std::mt19937& rng, std::size_t pieces = 12) {
    static const std::vector<std::string> parts = [] {
        std::vector<std::string> p = {
            "\xFF", "\xC3",     "\x80",         "\xE2\x82",         " ", ".", "\r",
            "\n",   "\xCC\x81", "\xE2\x80\x8D", "\xF0\x9F\x8F\xBD", "Σ", "ς"};
        for (const auto& n : names_in_many_scripts()) {
            for (std::size_t i = 0; i < n.size();) {
                std::size_t k = 1;
                while (i + k < n.size() && (static_cast<unsigned char>(n[i + k]) & 0xC0) == 0x80)
                    ++k;
                p.push_back(n.substr(i, k));
                i += k;
            }
        }
        return p;
    }();
    std::string s;
    const std::size_t n = rng() % (pieces + 1);
    for (std::size_t i = 0; i < n; ++i) s += parts[rng() % parts.size()];
    return s;
}

}  // namespace ravelin::host::utf8::testing

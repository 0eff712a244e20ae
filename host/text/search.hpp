#pragma once
/// \file
/// Finding a text in a name without regard to case, over UTF-8: characters are twins as
/// fold_key has them (host/text/case_folding.hpp), and a match begins and ends only where a
/// character as the user sees it does (host/text/graphemes.hpp), so that deleting it never
/// leaves half a character. On Windows-1252 texts it finds what host::find_ignoring_case finds.

#include <cstddef>
#include <string_view>

namespace ravelin::host::utf8 {

// Where a match lies in the text searched, in bytes: a twin may have another length (the
// Kelvin sign is three bytes, k one). pos is npos when there is none.
struct Match {
    std::size_t pos = std::string_view::npos;
    std::size_t size = 0;
    [[nodiscard]] bool found() const { return pos != std::string_view::npos; }
};

// The first match of needle in hay beginning at or after the byte from. An empty needle is
// never found.
[[nodiscard]] Match find_ignoring_case(std::string_view hay, std::string_view needle,
                                       std::size_t from = 0);

}  // namespace ravelin::host::utf8

#pragma once
// Small text helpers of the tests.

#include <string>
#include <string_view>

#include "host/text/text.hpp"

namespace ravelin::testing {

// A literal ("..."sv) as a string, for tables of names.
inline std::string cp(std::string_view text) {
    return std::string(text);
}

// A text a test writes in UTF-8 (a path, a name) in the form the program takes texts in: while
// that is Windows-1252, the text's Windows-1252 form where it has one, else its bytes as they
// are (which the program cannot take yet). Once texts are UTF-8 inside, the text as it is.
inline std::string program_text(std::string_view utf8) {
    return host::from_utf8(utf8).value_or(std::string(utf8));
}

}  // namespace ravelin::testing

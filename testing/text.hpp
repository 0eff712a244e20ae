#pragma once
// Small text helpers of the tests.

#include <string>
#include <string_view>

namespace ravelin::testing {

// A literal ("..."sv) as a string, for tables of names.
inline std::string cp(std::string_view text) {
    return std::string(text);
}

}  // namespace ravelin::testing

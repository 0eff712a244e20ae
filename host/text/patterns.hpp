#pragma once
// The file list's pattern rules.

#include <string_view>

namespace ravelin::host {

// True when name matches one of the patterns, joined by ';' (blanks around each are ignored).
// '*' stands for any run of characters, '?' for one; letters compare without regard to case.
// "*.*" matches every name, also one without a dot, and so does any pattern ending in ".*" for
// the names whose part before matches ("a?c.*" matches "abc" and "abc.txt").
[[nodiscard]] bool matches_pattern(std::string_view name, std::string_view patterns);

}  // namespace ravelin::host

#pragma once
/// \file
/// Why a rule of "Suchen und Ersetzen" cannot be used: the box it concerns, where in that box
/// (the character, counted from 1 as the user sees the text) and the message the dialog shows
/// under the box and the batch mode prints before it ends with status 2.

#include <cstddef>
#include <cstdint>
#include <string>

namespace ravelin::engine::replace {

enum class RuleField : uint8_t { suchen, durch };

struct RuleError {
    RuleField field = RuleField::suchen;
    std::size_t position = 0;  // 1 for the first character
    std::string message;       // program text
};

}  // namespace ravelin::engine::replace

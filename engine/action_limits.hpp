#pragma once
// What the input dialog's boxes take, for the dialog's key filters and for the batch's
// arguments alike: the characters of a box, how many, and the range of the start number.

#include <cstddef>
#include <cstdint>

namespace ravelin::engine {

// The boxes of the input dialog: the characters put before or after a name, or deleted from it
// (text), and the first number of "zahlen vorne" (start_number).
enum class InputBox : uint8_t { text, start_number };

// How many characters the box takes.
[[nodiscard]] std::size_t max_length(InputBox box);

// Whether the box takes a typed key (its character code; an editing key such as Backspace has
// one below 32). A text box refuses the double quote and the host's separator, which would make
// a name a path, and takes every other key; the start number takes digits only, not even
// Backspace.
[[nodiscard]] bool accepts_key(InputBox box, int key);

// Whether a character can stand in the box's text: a key the box takes that types a character,
// so no control character (its editing keys type none).
[[nodiscard]] bool accepts_character(InputBox box, char c);

// The start numbers the box can hold: its digits, from 0 to 999.
struct NumberRange {
    int first = 0;
    int last = 0;
};
[[nodiscard]] NumberRange start_number_range();

}  // namespace ravelin::engine

#pragma once
// Reads a text file's bytes the way the program's line and field input works. The file is read
// whole by FileSystem::read_text; this only walks the bytes.

#include <cstddef>
#include <cstdint>
#include <string>

#include "host/errors.hpp"

namespace ravelin::host {

class TextReader {
  public:
    explicit TextReader(std::string bytes) : bytes_(std::move(bytes)) {}

    // A whole line: everything up to CR LF or a lone CR, without it. A last line without a line
    // end is read too. At the end of the bytes: 62.
    [[nodiscard]] Error read_line(std::string& out);

    // A number field: blanks and line ends before it are skipped; an optional sign and decimal
    // digits, ending at a blank, a comma or a line end; the rest of the field up to and
    // including the next comma or line end is passed over. An empty field reads as 0. Not a
    // number: 13. Outside the target's range: 6. Nothing left to read: 62.
    [[nodiscard]] Error read_int16(int16_t& out);
    [[nodiscard]] Error read_byte(uint8_t& out);

    // A text field: blanks before it are skipped; it ends at the first comma or at the line
    // end (both passed over). Nothing left to read: 62.
    [[nodiscard]] Error read_text_field(std::string& out);

    [[nodiscard]] bool at_end() const { return pos_ >= bytes_.size(); }
    // Bytes read so far.
    [[nodiscard]] std::size_t position() const { return pos_; }

  private:
    [[nodiscard]] Error read_number(long long min, long long max, long long& out);

    std::string bytes_;
    std::size_t pos_ = 0;
};

}  // namespace ravelin::host

#pragma once
// One input for the settings reader, shared by the fuzz target and the fixed-seed test: the bytes
// become the settings file in a given folder and are read through the real file system. When
// they read without a message, the file the program then writes must read back to the same
// values.

#include <string>
#include <string_view>

namespace ravelin::fuzz {

struct InputOutcome {
    bool read_cleanly = false;  // no message while reading
    bool round_trip_ok = true;  // false: what was written did not read back the same
    std::string mismatch;       // which value differed
};

// folder is the program's folder as the program spells it, ending in '/'.
InputOutcome ini_lesen_input(std::string_view bytes, const std::string& folder);

}  // namespace ravelin::fuzz

// libFuzzer target for the settings reader: any bytes as the settings file must read without a
// crash, and a file that reads cleanly must survive being written and read again.

#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

#include "fuzz/ini_lesen_input.hpp"

namespace {

// One folder for the whole session, made at the first input.
const std::string& folder() {
    static const std::string path = [] {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "ravelin-fuzz-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) abort();
        return pattern + "/";
    }();
    return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const auto outcome = ravelin::fuzz::ini_lesen_input(bytes, folder());
    if (!outcome.round_trip_ok) {
        std::fprintf(stderr, "round trip differs: %s\n", outcome.mismatch.c_str());
        abort();
    }
    return 0;
}

// libFuzzer target for the settings reader: any bytes as the settings file must read without a
// crash, and a file that reads cleanly must survive being written and read again.

#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

#include "fuzz/ini_lesen_input.hpp"

namespace {

// One folder for the whole session, made at the first input and removed when the run ends.
struct SessionFolder {
    SessionFolder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "ravelin-fuzz-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) abort();
        host_path = pattern;
        program_path = pattern + "/";
    }
    ~SessionFolder() {
        std::error_code ignore;
        std::filesystem::remove_all(host_path, ignore);
    }
    std::filesystem::path host_path;
    std::string program_path;  // the temporary folder's name is plain ASCII
};

const std::string& folder() {
    static const SessionFolder session;
    return session.program_path;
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

/*
 * Gives a test a uniquely named folder under the system's temporary path, against which the
 * relative names in the other methods are resolved. The constructor creates it or throws, and the
 * destructor deletes it with its contents.
 */
#include "testing/temp_dir.hpp"

#include <stdlib.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <system_error>

#include "host/text/text.hpp"

namespace ravelin::testing {

namespace fs = std::filesystem;

TempDir::TempDir() {
    // mkdtemp overwrites the six X's in place, so it needs a writable buffer, and pattern holds
    // the real name afterwards.
    std::string pattern = (fs::temp_directory_path() / "ravelin-test-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
}

TempDir::~TempDir() {
    // The error_code overloads keep a failed cleanup from throwing out of the destructor. A folder
    // gets its permissions before the increment descends into it, so one without read permission
    // can still be entered.
    std::error_code ec;
    // Give write permission back first, so read-only fixtures can be removed too.
    for (auto it = fs::recursive_directory_iterator(path_, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        std::error_code ignore;
        if (it->is_directory(ignore))
            fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ignore);
        else
            fs::permissions(it->path(), fs::perms::owner_write, fs::perm_options::add, ignore);
    }
    fs::remove_all(path_, ec);
}

std::string TempDir::program_path() const {
    return path_.string() + "/";
}

std::string TempDir::program_path(const std::string& relative) const {
    return program_path() + relative;
}

void TempDir::touch(const std::string& relative, const std::string& content) const {
    touch_host(relative, content);
}

void TempDir::touch_host(const std::string& relative_utf8, const std::string& content) const {
    const fs::path p = path_ / relative_utf8;
    fs::create_directories(p.parent_path());
    // Replaces the content of an existing file; binary mode writes the bytes as given.
    std::ofstream out(p, std::ios::binary);
    out << content;
}

void TempDir::make_folder(const std::string& relative) const {
    fs::create_directories(path_ / relative);
}

std::vector<std::string> TempDir::names(const std::string& relative) const {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(path_ / relative))
        out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
}

bool TempDir::exists(const std::string& relative) const {
    std::error_code ec;
    // symlink_status does not follow links, so a dangling link exists here; a lookup that fails
    // counts as absent.
    return fs::exists(fs::symlink_status(path_ / relative, ec));
}

std::string TempDir::read(const std::string& relative) const {
    std::ifstream in(path_ / relative, std::ios::binary);
    // A file that cannot be opened reads as an empty string.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace ravelin::testing

#pragma once
// A real temporary folder for one test, removed with everything in it when the test ends.

#include <filesystem>
#include <string>
#include <vector>

namespace ravelin::testing {

class TempDir {
  public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    // The folder as the host spells it (UTF-8), without trailing separator.
    [[nodiscard]] const std::filesystem::path& path() const { return path_; }
    // The folder as the program spells it, ending in '/'.
    [[nodiscard]] std::string program_path() const;
    // A path below the folder, given as the program spells it.
    [[nodiscard]] std::string program_path(const std::string& relative) const;

    // Creates a file (and its folders) below the folder.
    void touch(const std::string& relative, const std::string& content = {}) const;
    void make_folder(const std::string& relative) const;
    // The same (a name is its host bytes).
    void touch_host(const std::string& relative_utf8, const std::string& content = {}) const;

    // Names directly in the folder (or a subfolder), sorted bytewise.
    [[nodiscard]] std::vector<std::string> names(const std::string& relative = {}) const;
    [[nodiscard]] bool exists(const std::string& relative) const;
    [[nodiscard]] std::string read(const std::string& relative) const;

  private:
    std::filesystem::path path_;
};

}  // namespace ravelin::testing

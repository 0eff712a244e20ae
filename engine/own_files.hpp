#pragma once
// The program's own files, wherever a run meets them: the executable, its data files, the
// settings file, the undo journal, the logbooks and the marker in the program's folder, and
// the data files in the data folder. A run never renames them: the program would lose its
// settings, its journal or itself.

#include <string>
#include <string_view>
#include <vector>

#include "engine/global.hpp"
#include "host/file_system.hpp"

namespace ravelin::engine {

class OwnFiles {
  public:
    OwnFiles(host::FileSystem& fs, const Global& g);

    // Which of the two folders a folder is, by its identity.
    enum class Kind : uint8_t { other, program_folder, data_folder, history_folder };
    [[nodiscard]] Kind kind(const host::FolderStamp& s) const;
    [[nodiscard]] Kind kind(const std::string& folder) const;

    // Whether name, in a folder of that kind, is one of the program's own files.
    [[nodiscard]] bool is_own(Kind kind, std::string_view name) const;

    // Whether a folder is the program's folder, the data folder or a folder above either: its
    // name stays, or the program would no longer find its journal, settings or data files.
    [[nodiscard]] bool holds_own_folder(const host::FolderStamp& s) const;

  private:
    host::FileSystem& fs_;
    const Global& g_;
    host::FolderStamp program_{};
    host::FolderStamp data_{};
    host::FolderStamp history_{};
    bool history_found_ = false;
    bool program_found_ = false;
    bool data_found_ = false;
    // The program's folder, the data folder and every folder above them.
    std::vector<host::FolderStamp> kept_folders_;
};

}  // namespace ravelin::engine

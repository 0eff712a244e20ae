/*
 * Recognises the program's own folders by device and inode instead of by the spelling of a path.
 * The constructor takes the stamps once; kind compares a folder with them, and is_own uses the
 * resulting kind to judge a name inside it. holds_own_folder answers a separate question: whether
 * the folder's own name must stay. The file system and the Global are held by reference and must
 * outlive the object.
 */
#include "engine/own_files.hpp"

#include "journal/program_files.hpp"

namespace ravelin::engine {

OwnFiles::OwnFiles(host::FileSystem& fs, const Global& g) : fs_(fs), g_(g) {
    // Whether the folder is there, and its stamp in out.
    const auto stamp = [&fs](const std::string& folder, host::FolderStamp& out) {
        host::Result<host::FolderStamp> s = fs.folder_stamp(folder);
        // A failed lookup leaves an empty stamp, so the found flags must be tested before a stamp
        // is compared.
        out = s.ok() ? s.value() : host::FolderStamp{};
        return s.ok();
    };
    program_found_ = stamp(g.programmpfad, program_);
    data_found_ = !g.data_folder.empty() && stamp(g.data_folder, data_);
    // Everything in the history folder is the program's own.
    history_found_ = program_found_ &&
                     stamp(g.programmpfad + std::string(program_files::history_folder), history_);
    // The history folder, the program's and the data folder and every folder above them keep
    // their names.
    if (history_found_) kept_folders_.push_back(history_);
    // Climbs from each folder to its topmost parent. With '/' as separator, "/opt/app/" is first
    // trimmed, then "/opt/app" and "/opt" are looked up, and the empty rest ends the loop; a
    // relative path ends at its first part. A folder whose stamp cannot be read is skipped, but
    // its parents are still tried.
    for (const std::string* folder : {&g.programmpfad, &g.data_folder}) {
        std::string path = *folder;
        while (!path.empty() && path.back() == host::kSeparator) path.pop_back();
        while (!path.empty()) {
            if (const host::Result<host::FolderStamp> s = fs.folder_stamp(path); s.ok())
                kept_folders_.push_back(s.value());
            const std::size_t p = path.rfind(host::kSeparator);
            if (p == std::string::npos) break;
            path.resize(p);
        }
    }
}

bool OwnFiles::holds_own_folder(const host::FolderStamp& s) const {
    for (const host::FolderStamp& k : kept_folders_)
        if (k.device == s.device && k.inode == s.inode) return true;
    return false;
}

OwnFiles::Kind OwnFiles::kind(const host::FolderStamp& s) const {
    const auto same = [&](const host::FolderStamp& o) {
        return s.device == o.device && s.inode == o.inode;
    };
    // The order decides when one folder plays two parts: a data folder that is also the program's
    // folder counts as the latter.
    if (program_found_ && same(program_)) return Kind::program_folder;
    if (data_found_ && same(data_)) return Kind::data_folder;
    if (history_found_ && same(history_)) return Kind::history_folder;
    return Kind::other;
}

OwnFiles::Kind OwnFiles::kind(const std::string& folder) const {
    // Two flags are enough here, because the history folder is only looked for once the program's
    // folder is found.
    if (!program_found_ && !data_found_) return Kind::other;
    const host::Result<host::FolderStamp> s = fs_.folder_stamp(folder);
    if (!s.ok()) return Kind::other;
    return kind(s.value());
}

bool OwnFiles::is_own(Kind kind, std::string_view name) const {
    switch (kind) {
        case Kind::program_folder:
            return program_files::is_own_file(name, g_.programmname);
        case Kind::data_folder:
            return program_files::is_data_file(name);
        case Kind::history_folder:
            return true;
        case Kind::other:
            break;
    }
    return false;
}

}  // namespace ravelin::engine

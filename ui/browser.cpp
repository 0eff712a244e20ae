#include "ui/browser.hpp"

#include <algorithm>

#include "host/path_shape.hpp"
#include "host/text/text.hpp"
#include "ui/file_list.hpp"

namespace ravelin::ui {

using namespace std::string_view_literals;

namespace {

// The part of a path that names its drive: the root for a full path; a text that is no full
// path keeps its first three characters, as a drive letter path would.
std::size_t root_length(std::string_view text) {
    if (!text.empty() && text.front() == host::kSeparator) return 1;
    return std::min<std::size_t>(3, text.size());
}

}  // namespace

std::string longfix(std::string_view originaltext, int16_t MaxLength) {
    const std::size_t length = originaltext.size();
    if (MaxLength < 0 || length <= static_cast<std::size_t>(MaxLength))
        return std::string(originaltext);
    const std::size_t a = MaxLength > 6 ? static_cast<std::size_t>(MaxLength - 6) : 0;
    const std::string_view root = originaltext.substr(0, root_length(originaltext));
    // The search starts at position length - a, counted from 1.
    const std::size_t from = std::max(length - a, root.size() + 1) - 1;
    const std::size_t p = originaltext.find(host::kSeparator, from);
    if (p != std::string_view::npos) return host::cat(root, "...", originaltext.substr(p));
    return host::cat(root, "...", originaltext.substr(length - a));
}

void select_all_files(Frm2& f) {
    f.filebox.select_all();
    f.anzahl_ausgewaehlt = f.filebox.list_count();
    f.lblgesamt.caption = std::to_string(f.anzahl_ausgewaehlt);
}

namespace {

// The browser's folder is the file list's, whose entries have just been read (e the reading's
// error): the status line and the selection follow.
void folder_shown(Frm2& f, host::Error e) {
    engine::Global& g = f.g;
    f.Statuszeile.caption = longfix(g.ordnerpfad, 50);
    if (g.auswahl == engine::auswahl_code::endung || g.auswahl == engine::auswahl_code::verzeichnis)
        select_all_files(f);
    if (e == host::err::device_unavailable)  // one button: the answer says nothing
        (void)f.view.message_box(std::string("Kein Zugriff auf Datenträger möglich!"sv),
                                 engine::MsgButtons::ok, engine::MsgIcon::none, {});
}

}  // namespace

void Dir1_Change(Frm2& f) {
    engine::Global& g = f.g;
    g.ordnerpfad = f.Dir1.path;
    host::with_separator(g.ordnerpfad);
    f.filebox.path = g.ordnerpfad;
    if (!f.Dir1.expanded.contains(g.ordnerpfad)) f.Dir1.expanded = {g.ordnerpfad};
    folder_shown(f, refresh(f.filebox, f.fs, f.undo_path()));
}

void show_listed_folder(Frm2& f, const engine::ListedFolder& folder) {
    // The folder list names a folder without its trailing separator, the root excepted.
    f.Dir1.path = folder.path;
    if (f.Dir1.path.size() > 1 && f.Dir1.path.back() == host::kSeparator) f.Dir1.path.pop_back();
    f.g.ordnerpfad = folder.path;
    f.filebox.path = folder.path;
    if (!f.Dir1.expanded.contains(folder.path)) f.Dir1.expanded = {folder.path};
    f.filebox.entries = folder.files;
    f.filebox.subfolders = folder.subfolders;
    folder_shown(f, folder.error);
}

host::Error set_dir1_path(Frm2& f, const std::string& path) {
    host::Result<std::string> resolved = f.fs.resolve(path);
    if (!resolved.ok()) return resolved.error;
    std::string real = std::move(resolved).value();
    // The folder list names a folder without its trailing separator, the root excepted.
    if (real.size() > 1 && real.back() == host::kSeparator) real.pop_back();
    f.Dir1.path = std::move(real);
    Dir1_Change(f);
    return host::err::ok;
}

}  // namespace ravelin::ui

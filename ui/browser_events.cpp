#include "ui/browser_events.hpp"

#include <algorithm>

#include "host/path_shape.hpp"
#include "host/text/text.hpp"
#include "ui/browser.hpp"
#include "ui/file_list.hpp"
#include "ui/selection_menu.hpp"

#include <unordered_map>

namespace ravelin::ui {

using namespace std::string_view_literals;

namespace {

void no_access(Frm2& f) {
    // One button: the answer says nothing.
    (void)f.view.message_box(std::string("Kein Zugriff auf Datenträger möglich!"sv),
                             engine::MsgButtons::ok, engine::MsgIcon::none, {});
}

// A plain prefix test, so folder has to end in the separator: "/mnt/usb/" does not hold
// "/mnt/usb2/x", while "/mnt/usb" would.
bool lies_in(std::string_view path, std::string_view folder) {
    return path.size() >= folder.size() && path.substr(0, folder.size()) == folder;
}

bool select_all_mode(const Frm2& f) {
    return f.g.auswahl == engine::auswahl_code::verzeichnis ||
           f.g.auswahl == engine::auswahl_code::endung;
}

// Pattern of the combo applied to the file list, every entry selected.
void apply_pattern(Frm2& f, const std::string& pattern) {
    f.filebox.pattern = pattern;
    f.filebox_refresh();
    select_all_files(f);
}

}  // namespace

std::string volume_of(Frm2& f, std::string_view path) {
    std::string best = "/";
    for (const std::string& v : f.fs.volumes())
        if (v.size() > best.size() && lies_in(path, v)) best = v;
    return best;
}

void leave_run_counts(Frm2& f, const std::string& folder_before) {
    if (f.g.ordnerpfad == folder_before) return;
    f.listfehler.items.clear();
    f.xvony.caption.clear();
}

std::vector<std::string> select_files(Frm2& f, const std::vector<std::string>& names) {
    mnu4_Click(f);
    mnumanuell_Click(f);
    std::unordered_map<std::string_view, std::size_t> at;
    at.reserve(f.filebox.entries.size());
    for (std::size_t i = 0; i < f.filebox.entries.size(); ++i)
        at.emplace(f.filebox.entries[i].name, i);
    std::vector<std::string> missing;
    for (const std::string& n : names) {
        const auto found = at.find(n);
        if (found == at.end()) {
            missing.push_back(n);
            continue;
        }
        f.filebox.entries.set_selected(found->second, true);
    }
    filebox_Click(f);
    return missing;
}

void Drive1_Change(Frm2& f, const std::string& drive) {
    const std::string before = f.g.ordnerpfad;
    // The drive of the start folder opens at the start folder; any other at its root.
    std::string target = drive;
    if (lies_in(f.g.startordner, drive) && volume_of(f, f.g.startordner) == drive)
        target = f.g.startordner;
    host::Error e = set_dir1_path(f, target);
    if (e != host::err::ok && target != drive) e = set_dir1_path(f, drive);
    if (e == host::err::ok) {
        f.Drive1.drive = drive;
        leave_run_counts(f, before);
        return;
    }
    // A volume that cannot be read: the drive list goes back to the folder shown.
    no_access(f);
    f.Drive1.drive = volume_of(f, f.g.ordnerpfad);
}

void Dir1_Click(Frm2& f, const std::string& folder) {
    const std::string before = f.g.ordnerpfad;
    // A folder of the tree opens below its parent: the folders opened before stay open.
    std::string opened = folder;
    host::with_separator(opened);
    f.Dir1.expanded.insert(opened);
    const host::Error e = set_dir1_path(f, folder);
    if (e == host::err::ok) return leave_run_counts(f, before);
    f.Dir1.expanded.erase(opened);
    if (e == host::err::device_unavailable) no_access(f);
    // Back to the folder shown before; one gone meanwhile leaves the browser as it is.
    (void)set_dir1_path(f, f.g.ordnerpfad);
}

void Dir1_MouseDown(Frm2& f, int button) {
    if (button == kRightButton) f.view.show_popup_menu(engine::PopupMenu::mnu4);
}

void filebox_Click(Frm2& f) {
    if (f.g.auswahl != engine::auswahl_code::manuell) return;
    const auto n = std::count_if(f.filebox.entries.begin(), f.filebox.entries.end(),
                                 [](const FileListEntry& e) { return e.selected; });
    f.lblgesamt.caption = std::to_string(static_cast<int32_t>(n));
}

void filebox_MouseDown(Frm2& f, int button) {
    if (button == kRightButton) {
        f.view.show_popup_menu(engine::PopupMenu::mnu3);
        return;
    }
    // In these modes every file takes part, whatever the user clicks.
    if (button == kLeftButton && select_all_mode(f)) select_all_files(f);
}

void cmbendung_Change(Frm2& f) {
    ComboBox& c = f.cmbendung;
    if (c.items.size() >= 19) return;
    // A pattern is remembered by its length: "*.txt" has five characters and is added, while "*.t"
    // on the way there merely filters the list.
    const bool memorable = c.text == "*.html" || c.text.size() == 5;
    if (memorable && c.text.starts_with("*.") &&
        std::find(c.items.begin(), c.items.end(), c.text) == c.items.end())
        c.add_item(c.text);
    apply_pattern(f, c.text);
}

void cmbendung_Click(Frm2& f) {
    ComboBox& c = f.cmbendung;
    if (c.list_index >= 0 && c.list_index < static_cast<int>(c.items.size()))
        c.text = c.items[c.list_index];
    apply_pattern(f, c.text);
}

int cmbendung_KeyPress(Frm2& f, int key_ascii) {
    ComboBox& c = f.cmbendung;
    if (key_ascii != kBackspace || c.list_index < 0 ||
        c.list_index >= static_cast<int>(c.items.size()))
        return key_ascii;
    c.items.erase(c.items.begin() + c.list_index);
    c.list_index = -1;
    // This text has three characters, so the change handler called next can filter by it without
    // adding it to the list.
    c.text = "*.*";
    cmbendung_Change(f);
    return 0;
}

namespace {

// The subfolders of a folder in list order: from the file list's reading when it shows that
// folder, else read now.
std::vector<std::string> subfolders_of(Frm2& f, const std::string& folder) {
    if (f.filebox.path == folder) return f.filebox.subfolders;
    FileList own;
    own.path = folder;
    (void)refresh(own, f.fs, {});  // a folder that cannot be read has no subfolders to show
    return std::move(own.subfolders);
}

// A folder's line, then, when it is open, the lines below it: every subfolder of a folder
// expanded, and of a folder on the way to one only the subfolders on that way.
void add_lines(Frm2& f, const std::string& folder, std::string name, int depth,
               std::vector<FolderLine>& out) {
    const std::set<std::string>& expanded = f.Dir1.expanded;
    const bool full = expanded.contains(folder);
    std::vector<std::string> ways;  // the next names on the way to a folder expanded below
    for (auto it = expanded.upper_bound(folder); it != expanded.end() && lies_in(*it, folder);
         ++it) {
        const std::size_t end = it->find(host::kSeparator, folder.size());
        std::string next = it->substr(folder.size(), end - folder.size());
        if (ways.empty() || ways.back() != next) ways.push_back(std::move(next));
    }
    out.push_back({std::move(name), folder, depth, full || !ways.empty()});
    if (!full && ways.empty()) return;
    std::vector<std::string> names;
    if (full || ways.size() > 1) {
        names = subfolders_of(f, folder);
        if (!full)
            std::erase_if(names, [&](const std::string& n) {
                return std::find(ways.begin(), ways.end(), n) == ways.end();
            });
    } else {
        names = std::move(ways);
    }
    for (std::string& n : names) {
        std::string path = host::cat(folder, n, std::string(1, host::kSeparator));
        add_lines(f, path, std::move(n), depth + 1, out);
    }
}

}  // namespace

std::vector<FolderLine> folder_lines(Frm2& f) {
    std::vector<FolderLine> out;
    std::string current = f.g.ordnerpfad.empty() ? std::string("/") : f.g.ordnerpfad;
    if (current.back() != host::kSeparator) current += host::kSeparator;
    // The folder shown is always open, whatever moved the browser there.
    f.Dir1.expanded.insert(current);
    add_lines(f, "/", "/", 0, out);
    return out;
}

}  // namespace ravelin::ui

#pragma once
// The controls of the windows as plain data. The handlers read and write them; the Qt side only
// draws them and forwards the user's events. Texts are UTF-8.

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "engine/listed_file.hpp"

namespace ravelin::ui {

struct Color {
    uint8_t r = 0, g = 0, b = 0;
    friend bool operator==(const Color&, const Color&) = default;
};

// Colour k (0-15) of the classic 16-colour PC text palette.
[[nodiscard]] Color qb_color(int k);

inline constexpr Color kBlack{0, 0, 0};
inline constexpr Color kRed{255, 0, 0};

struct Label {
    std::string caption;
    Color forecolor = kBlack;
    bool visible = true;
    std::string tooltip;
    int help = 0;
};

struct CommandButton {
    std::string caption;
    bool enabled = true;
    bool visible = true;
    std::string tooltip;
    int help = 0;
};

struct MenuItem {
    std::string caption;
    bool checked = false;
    bool enabled = true;
    bool visible = true;
    int help = 0;
};

struct ListBox {
    std::vector<std::string> items;
    int font_size = 8;
    bool visible = true;
    std::string tooltip;
    int help = 0;
};

using FileListEntry = engine::ListedFile;

// The folder list: the folder it shows, as the host spells it, without a trailing separator
// (the root is "/"). Handlers set it through the browser, which runs the change handling.
struct FolderList {
    std::string path;
    // The folders whose subfolders the tree lists in full, each ending in the separator: the
    // folder shown and those the user opened by a click on the way to it. Another move of the
    // browser starts the tree afresh at the folder it moves to.
    std::set<std::string> expanded;
    std::string tooltip;
    int help = 0;
};

// The drive list: the volume the browser works on, ending in the separator.
struct DriveList {
    std::string drive;
    std::string tooltip;
    int help = 0;
};

// The file list: the files of one folder that match the pattern, in list order.
struct FileList {
    std::string path;  // the folder, ending in the separator
    std::string pattern = "*.*";
    // A value: a run given a copy keeps the entries as they were (engine/listed_file.hpp).
    engine::ListedFiles entries;
    // The folder's visible subfolders in list order, from the same reading (the folder list
    // shows them).
    std::vector<std::string> subfolders;
    std::string tooltip;
    int help = 0;

    // Number of entries.
    [[nodiscard]] int32_t list_count() const;
    void select_all();
};

// A combo box with an edit field and a list that keeps itself sorted.
struct ComboBox {
    std::string text;
    std::vector<std::string> items;  // sorted
    int list_index = -1;             // the list entry chosen, -1 while the text is typed
    bool visible = true;
    std::string tooltip;
    int help = 0;

    // Adds an entry at its sorted place.
    void add_item(std::string item);
};

// The main window's place and size in 1/1440 inch.
struct WindowPlace {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

// Places a window in the middle of its owner.
inline void center_on(const WindowPlace& owner, WindowPlace& place) {
    place.left = owner.left + owner.width / 2 - place.width / 2;
    place.top = owner.top + owner.height / 2 - place.height / 2;
}

// A text box: what has been typed and how much it takes.
struct TextBox {
    std::string text;
    int max_length = 0;  // 0: no limit
    bool visible = true;
    bool focus = false;
    std::string tooltip;
    int help = 0;
};

// An option button; the buttons of one frame exclude one another.
struct OptionButton {
    std::string caption;
    bool value = false;
    std::string tooltip;
    int help = 0;
    bool visible = true;
};

// A frame holding other controls, and a picture: only whether they show.
struct Frame {
    bool visible = true;
};

struct PictureBox {
    bool visible = true;
};

}  // namespace ravelin::ui

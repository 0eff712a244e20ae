#pragma once
// The main window frm2: its controls as plain data and what its handlers work with.

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "app/settings.hpp"
#include "engine/global.hpp"
#include "engine/messages.hpp"
#include "engine/rules.hpp"
#include "engine/run_context.hpp"
#include "engine/view.hpp"
#include "host/clock.hpp"
#include "host/file_system.hpp"
#include "journal/logbook.hpp"
#include "journal/undo_journal.hpp"
#include "ui/controls.hpp"

namespace ravelin::ui {

// Why each file of listfehler was not done, made for the items the last run listed (a list
// another writer changed since has none).
struct NotDoneNotes {
    std::vector<std::string> items;    // listfehler's items these were made for
    std::vector<std::string> reasons;  // one per item, in the preview's words ("" none)
    std::vector<std::string> taken;    // for a name taken: the full path of that name ("" else)
};

struct Frm2 {
    Frm2(engine::Global& global, host::FileSystem& file_system, engine::View& v, host::Clock& c);

    engine::Global& g;
    host::FileSystem& fs;
    engine::View& view;
    host::Clock& clock;
    engine::ViewMessages messages{view};

    // The journals in the program's folder, and the tree walk's state, kept between runs (a run
    // is given it in its request and gives it back in its report).
    journal::UndoJournal journal{fs, g.programmpfad};
    journal::Logbooks logbooks{fs, g.programmpfad, clock};
    engine::TreeState tree;
    // Receives how every entry of a run started from here comes out, when set (tests).
    engine::OutcomeSink* outcomes = nullptr;

    // Lets pending window events be processed, as the runs do once per file. False once the
    // End command's timer has ended the program meanwhile: the run then renames no further file.
    [[nodiscard]] bool process_events();
    bool program_ending = false;

    // The user's home folder, ending in the separator ("" when not known): where the first
    // start opens.
    std::string home_folder;

    // The logbook the last warning named: a code without a warning keeps it.
    std::string logbuchname;
    // The entries of the file list the browser last counted.
    int32_t anzahl_ausgewaehlt = 0;

    // A uniform random number in [0, 1).
    double rnd();
    // The busy label's next text colour: one of the colours 1 to 15, never black.
    void next_colour();
    // The side "länge8" cuts, from the check marks of the two shortening items.
    [[nodiscard]] engine::ShortenSide shorten_side() const;
    // The undo journal's full path.
    [[nodiscard]] std::string undo_path() const;
    // Re-reads the file list from its folder; the undo journal is never listed.
    void filebox_refresh();

    // --- controls ---
    FileList filebox;
    ListBox listfehler;
    NotDoneNotes listfehler_why;
    // Why the last restore could not give each file it lists in listfehler its name back.
    std::vector<std::string> restore_reasons;
    Label Label1;
    Label Label2;
    Label xvony;
    Label lblfarbe;
    // During a run or a restore: how many files are done. Hidden otherwise.
    Label progress = [] {
        Label hidden;
        hidden.visible = false;
        return hidden;
    }();
    Label lblinfo;
    Label lblstatus;
    CommandButton cmdstart;
    MenuItem mnuundo;
    MenuItem mnukappvorn;
    MenuItem mnukapphinten;

    // The browser and the selection counter.
    FolderList Dir1;
    DriveList Drive1;
    Label Statuszeile;
    Label Label4;
    Label lblgesamt;

    // The logbook menu.
    MenuItem mnu44;
    MenuItem mnuallelog;
    MenuItem mnuleerlog;
    MenuItem mnudavorlog;
    MenuItem mnuangehängtlog;
    MenuItem mnulöschenlog;
    MenuItem mnuvornhintenlog;
    MenuItem mnulognormal;
    MenuItem mnulogunterverz;
    MenuItem mnulogzahldavor;
    MenuItem mnuloglänge8;
    MenuItem mnulogersetzen;
    MenuItem mnulogautolösch;

    // The rest of the window.
    std::string caption;
    WindowPlace place;
    // The control area's size in logical pixels (96 dpi): the laid-out size unless the user
    // resized the window, which the settings then keep beside its place; and whether it is
    // maximised. The laid-out size is also the smallest.
    static constexpr int kLaidOutWidthPx = app::kLaidOutWidthPx;
    static constexpr int kLaidOutHeightPx = app::kLaidOutHeightPx;
    int area_width_px = kLaidOutWidthPx;
    int area_height_px = kLaidOutHeightPx;
    bool maximised = false;
    Label Label3;
    ComboBox cmbendung;
    Label lblauswahl;
    Label lblunterverz;
    CommandButton cmdzurück;
    bool Timer1_enabled = false;
    int Timer1_interval = 0;

    // The preferences menu.
    MenuItem mnu1;
    MenuItem mnu2;
    MenuItem mnuzentrieren;
    MenuItem mnualtpos;
    MenuItem mnuwarn;
    MenuItem mnulogbuch;
    MenuItem mnuklang;
    MenuItem mnuende;

    // The selection menu.
    MenuItem mnu4;
    MenuItem mnuverzeichnis;
    MenuItem mnuendung;
    MenuItem mnumanuell;
    MenuItem mnuunterverz;

    // The action menu (mnukappvorn and mnukapphinten are above).
    MenuItem mnu3;
    MenuItem mnugross;
    MenuItem mnuklein;
    MenuItem mnuanhängen;
    MenuItem mnudavor;
    MenuItem mnuvorhinter;
    MenuItem mnuleerzeich;
    MenuItem mnulösch;
    MenuItem mnulänge;
    MenuItem mnuproperfunktion;
    MenuItem mnunummervorn;
    MenuItem mnuersetzen;  // "Suchen und Ersetzen", the last item

    // The "&?" menu.
    MenuItem mnuf;
    MenuItem mnuinfo;
    MenuItem mnuueber;
    MenuItem mnukontakt;

  private:
    std::mt19937 rng_;
};

}  // namespace ravelin::ui

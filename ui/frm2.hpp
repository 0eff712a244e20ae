#pragma once
// The main window frm2: its controls as plain data and what its handlers work with.

#include <array>
#include <cstdint>
#include <optional>
#include <random>
#include <string>

#include "engine/global.hpp"
#include "engine/rules.hpp"
#include "engine/view.hpp"
#include "host/clock.hpp"
#include "host/file_system.hpp"
#include "ui/controls.hpp"

namespace ravelin::ui {

struct Frm2 {
    Frm2(engine::Global& global, host::FileSystem& file_system, engine::View& v, host::Clock& c);

    engine::Global& g;
    host::FileSystem& fs;
    engine::View& view;
    host::Clock& clock;

    // Lets pending window events be processed, as the runs do once per file. False once the
    // End command's timer has ended the program meanwhile: the run then renames no further file.
    [[nodiscard]] bool ereignisse();
    bool programm_endet = false;

    // A uniform random number in [0, 1).
    double rnd();
    // The busy label's next text colour: one of the colours 1 to 15, never black.
    void farbe_wechseln();
    // The side "länge8" cuts, from the check marks of the two shortening items.
    [[nodiscard]] engine::ShortenSide shorten_side() const;
    // The undo journal's full path.
    [[nodiscard]] std::string undo_pfad() const;
    // Re-reads the file list from its folder; the undo journal is never listed.
    void filebox_refresh();

    // --- controls ---
    FileList filebox;
    ListBox listfehler;
    Label Label1;
    Label Label2;
    Label xvony;
    Label lblfarbe;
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
    MenuItem mnulogautolösch;

    // The rest of the window.
    std::string caption;
    WindowPlace place;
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

    // The "&?" menu.
    MenuItem mnuf;
    MenuItem mnuinfo;
    MenuItem mnuueber;
    MenuItem mnukontakt;

    // The subfolder run's form-level state, kept from one run to the next.
    std::string aktueller_ordner;  // folder being walked, without its trailing separator
    std::string ordner_proper;     // that folder after the word-capital rule, with separator
    std::string proper_ziel;       // folder part of the longest new path in the journal
    std::string tiefster_ordner;   // longest folder path holding a file, "" when none
    std::array<std::string, 10> kettenordner{};  // the chain from the start folder down to it
    int16_t laufnummer = 0;                      // files handled by the numbering pass

    // Where the undo journal ended before its last record was appended (-1: it did not exist),
    // so that the record of a rename that then failed can be taken back.
    static constexpr int64_t kUndoEndeUnbekannt = -2;
    int64_t undo_ende_vorher = kUndoEndeUnbekannt;
    // The program folder's stamp when the logbooks were last all found there.
    std::optional<host::FolderStamp> logbücher_geprüft;

  private:
    std::mt19937 rng_;
};

}  // namespace ravelin::ui

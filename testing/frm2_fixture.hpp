#pragma once
// A main window model on real temporary folders: one folder for the program's own files, one
// for its data files, one whose files are renamed.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/global.hpp"
#include "host/posix_file_system.hpp"
#include "testing/failing_file_system.hpp"
#include "testing/fixed_clock.hpp"
#include "testing/scripted_view.hpp"
#include "testing/temp_dir.hpp"
#include "ui/frm2.hpp"

namespace ravelin::testing {

class Frm2Fixture : public ::testing::Test {
  protected:
    Frm2Fixture() {
        g.programmpfad = prog.program_path();
        g.datenpfad = data.program_path();
        g.ordnerpfad = dir.program_path();
        g.auswahl = std::string(engine::auswahl_code::verzeichnis);
        g.klang_an = 1;
        g.logbuch_an = 1;
        f.filebox.path = g.ordnerpfad;
    }

    // Re-reads the file list as the browser does; every file is selected outside "manuell".
    void show_folder() {
        f.filebox_refresh();
        if (g.auswahl != engine::auswahl_code::manuell) f.filebox.select_all();
    }

    std::vector<std::string> listed() const {
        std::vector<std::string> out;
        for (const auto& e : f.filebox.entries) out.push_back(e.name);
        return out;
    }

    TempDir prog;
    TempDir data;  // the data files apart from the program's own files, as when installed
    TempDir dir;
    host::PosixFileSystem real;
    FailingFileSystem fs{real};
    ScriptedView view;
    FixedClock clock;
    engine::Global g;
    ui::Frm2 f{g, fs, view, clock};
};

}  // namespace ravelin::testing

#pragma once
// A main window model on real temporary folders: one folder for the program's own files, one
// for its data files, one whose files are renamed.

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "engine/global.hpp"
#include "host/posix/posix_file_system.hpp"
#include "testing/failing_file_system.hpp"
#include "testing/fixed_clock.hpp"
#include "testing/scripted_view.hpp"
#include "testing/temp_dir.hpp"
#include "ui/browser.hpp"
#include "ui/frm2.hpp"
#include "ui/start.hpp"

namespace ravelin::testing {

class Frm2Fixture : public ::testing::Test {
  protected:
    Frm2Fixture() { f.filebox.path = g.ordnerpfad; }

    // The settings over the fixture's folders, made before the window (its journals are made
    // with the program's folder).
    [[nodiscard]] engine::Global fixture_global() const {
        engine::Global global;
        global.programmpfad = prog.program_path();
        global.data_folder = data.program_path();
        global.ordnerpfad = dir.program_path();
        global.auswahl = std::string(engine::auswahl_code::verzeichnis);
        global.klang_an = 1;
        global.logbuch_an = 1;
        return global;
    }

    // Re-reads the file list as the browser does; every file is selected outside "manuell".
    void show_folder() {
        f.filebox_refresh();
        if (g.auswahl != engine::auswahl_code::manuell) f.filebox.select_all();
    }

    // Presses Start with the action over the test folder's file list as the browser shows it.
    void start(std::string_view aktion) {
        g.aktion = std::string(aktion);
        show_folder();
        ui::cmdstart_Click(f);
    }

    // The same on another window over this fixture's model: its list re-read, every file
    // selected.
    void start(std::string_view aktion, ui::Frm2& window) {
        g.aktion = std::string(aktion);
        window.filebox.path = g.ordnerpfad;
        window.filebox_refresh();
        window.filebox.select_all();
        ui::cmdstart_Click(window);
    }

    // Presses Start with the action over the tree below a folder of the test folder.
    void start_tree(std::string_view aktion, const std::string& folder, ui::Frm2& window) {
        g.aktion = std::string(aktion);
        ASSERT_EQ(ui::set_dir1_path(window, dir.program_path(folder)), host::err::ok);
        ui::cmdstart_Click(window);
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
    engine::Global g = fixture_global();
    ui::Frm2 f{g, fs, view, clock};
};

}  // namespace ravelin::testing

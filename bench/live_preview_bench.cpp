// Measures the live table of the dialog "Suchen und Ersetzen": the time from a key typed into
// its box "Suchen" to the table made afresh and drawn, over a folder of 10,000 files (the plan
// of the rule over the window's list, the model reset, the paint). Run with
// QT_QPA_PLATFORM=offscreen where there is no display. Prints one line:
//   case=live_preview_10000 files=<n> ms=<median> max_ms=<max> rows=<rows shown> cut=<0|1>

#include <fcntl.h>
#include <unistd.h>

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/support.hpp"
#include "engine/global.hpp"
#include "engine/quiet_view.hpp"
#include "host/posix/posix_file_system.hpp"
#include "qt/replace_window.hpp"
#include "ui/frm2.hpp"

int main(int argc, char** argv) {
    using namespace ravelin;
    namespace fs = std::filesystem;
    QApplication app(argc, argv);
    const std::size_t n = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 10000;
    const fs::path prog = bench::make_temp("prog");
    const fs::path dir = bench::make_temp("files");
    bench::make_files(dir, n, "IMG_%06zu Urlaub am Meer.jpg");
    host::PosixFileSystem real;
    engine::QuietView view(/*report=*/false);
    host::SystemClock clock;
    engine::Global g = bench::folder_mode_state(prog, dir);
    ui::Frm2 f(g, real, view, clock);
    f.filebox.path = g.ordnerpfad;
    f.filebox_refresh();
    f.filebox.select_all();

    qt::ReplaceWindow w(f, nullptr);
    w.show();
    QApplication::processEvents();
    auto* suchen = w.findChild<QComboBox*>("txtsuchen");
    auto* durch = w.findChild<QComboBox*>("txtdurch");
    durch->setEditText("Foto {nr:5} ");
    QApplication::processEvents();
    std::vector<double> ms;
    // Each prefix of the text finds something in every name: every key renames all 10,000.
    const QString keys = "img_00";
    for (int round = 0; round < 3; ++round) {
        suchen->setEditText(QString());
        QApplication::processEvents();
        for (const QChar c : keys) {
            QElapsedTimer t;
            t.start();
            QTest::keyClicks(suchen->lineEdit(), QString(c));
            w.table()->viewport()->repaint();
            QApplication::processEvents();
            ms.push_back(static_cast<double>(t.nsecsElapsed()) / 1e6);
        }
    }
    const double max = *std::max_element(ms.begin(), ms.end());
    auto* counts = w.findChild<QLabel*>("lblanzahlen");
    std::printf("case=live_preview_%zu files=%zu ms=%.1f max_ms=%.1f plan_ms=%.1f rows=%d cut=%d\n",
                n, n, bench::median(ms), max, w.last_refresh_ms(), w.table()->model()->rowCount(),
                w.table()->model()->rowCount() < static_cast<int>(n) ? 1 : 0);
    std::fprintf(stderr, "%s\n", counts->text().toUtf8().constData());
    fs::remove_all(prog);
    fs::remove_all(dir);
    return 0;
}

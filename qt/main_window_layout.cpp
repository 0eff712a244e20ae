// The main window's size: the controls' places as the window grows, the size the settings keep.

#include <QEvent>
#include <algorithm>

#include "qt/main_window.hpp"
#include "qt/twips.hpp"
#include "ui/preferences.hpp"

namespace ravelin::qt {

void MainWindow::apply_remembered_size() {
    ui::Frm2& f = frm2_;
    const int dx = f.area_width_px - centralWidget()->width();
    const int dy = f.area_height_px - centralWidget()->height();
    if (dx > 0 || dy > 0) {
        resize(width() + std::max(dx, 0), height() + std::max(dy, 0));
        // A centred window is centred at its own size.
        if (f.mnuzentrieren.checked) {
            f.place.width = twips(frameGeometry().width());
            f.place.height = twips(frameGeometry().height());
            ui::center_on_screen(f);
        }
    }
    if (f.maximised) setWindowState(windowState() | Qt::WindowMaximized);
}

void MainWindow::remember_layout() {
    // The shares of the extra width: the folder tree, the file list, the list of files not done.
    constexpr double kTree = 0.2;
    constexpr double kFiles = 0.55;
    constexpr double kLeft = kTree + kFiles;  // where the right column begins to move
    struct Rule {
        const char* name;
        double x, w, y, h;
    };
    static constexpr Rule kRules[] = {
        {"lblstatus", 0, 1, 0, 0},
        {"Dir1", 0, kTree, 0, 1},
        {"Drive1", 0, kTree, 1, 0},
        {"filebox", kTree, kFiles, 0, 1},
        {"Label3", kTree, 0, 1, 0},
        {"cmbendung", kTree, 0, 1, 0},
        {"lblauswahl", kTree, 0, 1, 0},
        {"Label1", kLeft, 1 - kLeft, 0, 0},
        {"listfehler", kLeft, 1 - kLeft, 0, 1},
        {"lblunterverz", kLeft, 1 - kLeft, 0, 1},
        {"lblfarbe", 0, 1, 1, 0},
        {"Statuszeile", 0, 1, 1, 0},
    };
    anchored_.clear();
    for (QObject* child : centralWidget()->children()) {
        auto* w = qobject_cast<QWidget*>(child);
        if (w == nullptr || w->isWindow()) continue;
        // Every other control sits at the bottom right: it keeps its distance to that corner.
        Anchored a{w, w->geometry(), 1, 0, 1, 0};
        for (const Rule& r : kRules)
            if (w->objectName() == QString::fromUtf8(r.name))
                a = {w, w->geometry(), r.x, r.w, r.y, r.h};
        anchored_.push_back(a);
    }
}

void MainWindow::lay_out_controls() {
    const int dx = std::max(0, centralWidget()->width() - px(7020));
    const int dy = std::max(0, centralWidget()->height() - px(4305));
    for (const Anchored& a : anchored_) {
        const auto share = [](double part, int extra) { return static_cast<int>(part * extra); };
        a.widget->setGeometry(a.base.x() + share(a.x, dx), a.base.y() + share(a.y, dy),
                              a.base.width() + share(a.x + a.w, dx) - share(a.x, dx),
                              a.base.height() + share(a.y + a.h, dy) - share(a.y, dy));
    }
}

void MainWindow::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange) frm2_.maximised = isMaximized();
}

}  // namespace ravelin::qt

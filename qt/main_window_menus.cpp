// The main window's menus: their items in order, each with the handler it calls.

#include <QMenu>
#include <QMenuBar>

#include "qt/frminput_dialog.hpp"
#include "qt/help_topic.hpp"
#include "qt/history_window.hpp"
#include "qt/main_window.hpp"
#include "qt/qt_view.hpp"
#include "qt/replace_window.hpp"
#include "ui/action_menu.hpp"
#include "ui/browser_events.hpp"
#include "ui/info_boxes.hpp"
#include "ui/lifecycle.hpp"
#include "ui/logbook_menu.hpp"
#include "ui/preferences.hpp"
#include "ui/selection_menu.hpp"
#include "ui/undo.hpp"

namespace ravelin::qt {

// With a null parent the menu goes on the menu bar, otherwise it becomes a submenu of the parent.
// The name is set on both the menu and its action, so either can be found by it. actions_ keeps
// the address of the item, not a copy, so the item must stay where it is for as long as that list
// is used.
QMenu* MainWindow::add_menu(QMenu* parent, const char* name, ui::MenuItem& item) {
    QMenu* menu = parent == nullptr ? menuBar()->addMenu(to_qstring(item.caption))
                                    : parent->addMenu(to_qstring(item.caption));
    menu->setObjectName(QString::fromUtf8(name));
    menu->menuAction()->setObjectName(QString::fromUtf8(name));
    menu->menuAction()->setProperty(kHelpTopic, item.help);
    actions_.emplace_back(&item, menu->menuAction());
    menus_.push_back(menu);
    return menu;
}

// A null menu puts the action directly on the menu bar, as with mnuundo. The handler is moved into
// the connection and runs through handle(), like the events of the other controls. Here too
// actions_ keeps the item's address beside its action.
QAction* MainWindow::add_item(QMenu* menu, const char* name, ui::MenuItem& item,
                              std::function<void(ui::Frm2&)> handler) {
    QAction* a = menu == nullptr ? menuBar()->addAction(to_qstring(item.caption))
                                 : menu->addAction(to_qstring(item.caption));
    a->setObjectName(QString::fromUtf8(name));
    a->setProperty(kHelpTopic, item.help);
    // With an empty handler the action is still created and recorded, but triggering it does
    // nothing.
    if (handler)
        connect(a, &QAction::triggered, this,
                [this, handler = std::move(handler)] { handle(handler); });
    actions_.emplace_back(&item, a);
    return a;
}

// The order of the calls is the order the user sees, separators included. The dialog named
// "frminput" must already be a child of this window, because it is looked up here once and the
// pointer is kept by the handlers.
void MainWindow::build_menus() {
    ui::Frm2& f = frm2_;

    QMenu* mnu1 = add_menu(nullptr, "mnu1", f.mnu1);
    QMenu* mnu2 = add_menu(mnu1, "mnu2", f.mnu2);
    add_item(mnu2, "mnuzentrieren", f.mnuzentrieren, ui::mnuzentrieren_Click);
    add_item(mnu2, "mnualtpos", f.mnualtpos, ui::mnualtpos_Click);
    add_item(mnu1, "mnuwarn", f.mnuwarn, ui::mnuwarn_Click);
    mnu1->addSeparator();
    add_item(mnu1, "mnulogbuch", f.mnulogbuch, ui::mnulogbuch_Click);
    QMenu* mnu44 = add_menu(mnu1, "mnu44", f.mnu44);
    add_item(mnu44, "mnuallelog", f.mnuallelog, ui::mnuallelog_Click);
    mnu44->addSeparator();
    add_item(mnu44, "mnuleerlog", f.mnuleerlog, ui::mnuleerlog_Click);
    add_item(mnu44, "mnudavorlog", f.mnudavorlog, ui::mnudavorlog_Click);
    add_item(mnu44, "mnuangehängtlog", f.mnuangehängtlog, ui::mnuangehängtlog_Click);
    add_item(mnu44, "mnulöschenlog", f.mnulöschenlog, ui::mnulöschenlog_Click);
    add_item(mnu44, "mnuvornhintenlog", f.mnuvornhintenlog, ui::mnuvornhintenlog_Click);
    add_item(mnu44, "mnulognormal", f.mnulognormal, ui::mnulognormal_Click);
    add_item(mnu44, "mnulogunterverz", f.mnulogunterverz, ui::mnulogunterverz_Click);
    add_item(mnu44, "mnulogzahldavor", f.mnulogzahldavor, ui::mnulogzahldavor_Click);
    add_item(mnu44, "mnuloglänge8", f.mnuloglänge8, ui::mnuloglänge8_Click);
    add_item(mnu44, "mnulogersetzen", f.mnulogersetzen, ui::mnulogersetzen_Click);
    add_item(mnu1, "mnulogautolösch", f.mnulogautolösch, ui::mnulogautolösch_Click);
    mnu1->addSeparator();
    add_item(mnu1, "mnuklang", f.mnuklang, ui::mnuklang_Click);
    mnu1->addSeparator();
    add_item(mnu1, "mnuende", f.mnuende, ui::mnuende_Click);

    QMenu* mnu4 = add_menu(nullptr, "mnu4", f.mnu4);
    // aboutToShow comes just before the menu appears, so mnu4_Click runs on each opening, ahead of
    // the user's choice.
    connect(mnu4, &QMenu::aboutToShow, this, [this] { handle(ui::mnu4_Click); });
    add_item(mnu4, "mnuverzeichnis", f.mnuverzeichnis, ui::mnuverzeichnis_Click);
    add_item(mnu4, "mnuendung", f.mnuendung, ui::mnuendung_Click);
    add_item(mnu4, "mnumanuell", f.mnumanuell, ui::mnumanuell_Click);
    mnu4->addSeparator();
    add_item(mnu4, "mnuunterverz", f.mnuunterverz, ui::mnuunterverz_Click);
    // The view gets the very menu that hangs on the menu bar, not a second one. Both ways of
    // opening it therefore share the same actions and run mnu4_Click first.
    view_.set_popup_menu(engine::PopupMenu::mnu4, mnu4);

    QMenu* mnu3 = add_menu(nullptr, "mnu3", f.mnu3);
    connect(mnu3, &QMenu::aboutToShow, this, [this] { handle(ui::mnu3_Click); });
    // The items that end in the input dialog get the dialog's model, centred on this window.
    auto* frminput = findChild<FrminputDialog*>("frminput");
    // Turns a handler that takes two models into the one-argument form add_item expects. Both
    // pointers are captured by value because the result outlives build_menus, and the dialog's
    // model is fetched only when the item is triggered.
    auto with_dialog = [frminput](void (*item)(ui::Frm2&, ui::Frminput&)) {
        // handle() has put the window's present place into the model for the centring.
        return [frminput, item](ui::Frm2& m) { item(m, frminput->model()); };
    };
    add_item(mnu3, "mnugross", f.mnugross, ui::mnugross_Click);
    add_item(mnu3, "mnuklein", f.mnuklein, ui::mnuklein_Click);
    mnu3->addSeparator();
    add_item(mnu3, "mnuanhängen", f.mnuanhängen, with_dialog(ui::mnuanhängen_Click));
    add_item(mnu3, "mnudavor", f.mnudavor, with_dialog(ui::mnudavor_Click));
    add_item(mnu3, "mnuvorhinter", f.mnuvorhinter, with_dialog(ui::mnuvorhinter_Click));
    mnu3->addSeparator();
    add_item(mnu3, "mnuleerzeich", f.mnuleerzeich, ui::mnuleerzeich_Click);
    mnu3->addSeparator();
    add_item(mnu3, "mnulösch", f.mnulösch, with_dialog(ui::mnulösch_Click));
    QMenu* shorten_menu = add_menu(mnu3, "mnulänge", f.mnulänge);
    add_item(shorten_menu, "mnukappvorn", f.mnukappvorn, ui::mnukappvorn_Click);
    add_item(shorten_menu, "mnukapphinten", f.mnukapphinten, ui::mnukapphinten_Click);
    mnu3->addSeparator();
    add_item(mnu3, "mnuproperfunktion", f.mnuproperfunktion, ui::mnuproperfunktion_Click);
    mnu3->addSeparator();
    add_item(mnu3, "mnunummervorn", f.mnunummervorn, with_dialog(ui::mnunummervorn_Click));
    mnu3->addSeparator();
    // "Suchen und Ersetzen" has a dialog of its own.
    auto* replace = new ReplaceWindow(f, this);
    // The window is created once, with this window as its Qt parent and so its owner. The view and
    // the handler below share this one object.
    view_.set_form(engine::Form::ersetzen, replace);
    add_item(mnu3, "mnuersetzen", f.mnuersetzen,
             [replace](ui::Frm2& m) { ui::mnuersetzen_Click(m, replace->model()); });
    view_.set_popup_menu(engine::PopupMenu::mnu3, mnu3);

    // This item sits on the menu bar itself, without a menu. set_working is switched inside the
    // handler, so both switches happen while handle() is running.
    add_item(nullptr, "mnuundo", f.mnuundo, [this](ui::Frm2& m) {
        set_working(true);
        ui::mnuundo_Click(m);
        set_working(false);
    });

    // The callable receives whichever handler the history menu wants run. Unlike the undo item
    // above, it calls set_working around handle(), as the Start button does, so the working state
    // also covers what handle() does before and after the handler.
    add_history_menu(this, f, [this](const auto& h) {
        set_working(true);
        handle(h);
        set_working(false);
    });

    QMenu* mnuf = add_menu(nullptr, "mnuf", f.mnuf);
    add_item(mnuf, "mnuinfo", f.mnuinfo, ui::mnuinfo_Click);
    add_item(mnuf, "mnuueber", f.mnuueber, ui::mnuueber_Click);
    add_item(mnuf, "mnukontakt", f.mnukontakt, ui::mnukontakt_Click);
}

}  // namespace ravelin::qt

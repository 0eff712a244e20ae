/*
 * Lets the user edit a search-and-replace rule and shows at once what it would do to the files.
 * The state lives in model_: a widget's signal writes its value there, changed() has the ui code
 * judge it, show_model() writes the result back to the widgets and refresh_table() makes the
 * preview anew. While show_model() runs, showing_ is set so that its own writes are not taken for
 * input. Making a preview can let further input in, so refresh_table() turns a nested request into
 * another pass. The two buttons hand over to the ui handlers and then hide the dialog, the first
 * of them only if the model says so.
 */
#include "qt/replace_window.hpp"

#include <QAbstractTableModel>
#include <QCheckBox>
#include <QColor>
#include <QComboBox>
#include <QElapsedTimer>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include "qt/colors.hpp"
#include "qt/help_topic.hpp"
#include "qt/qt_view.hpp"
#include "ui/preview.hpp"

namespace ravelin::qt {

// The table's rows: the plan's, drawn as they come into view, and "…" for what the time left out.
class ReplaceTableModel final : public QAbstractTableModel {
  public:
    // The table is flat, so a valid parent has no rows. With 200 planned rows and cut_ set the
    // count is 201, the last being the row for the rest.
    int rowCount(const QModelIndex& parent) const override {
        if (parent.isValid() || !shown_) return 0;
        return static_cast<int>(shown_->rows()) + (cut_ ? 1 : 0);
    }
    int columnCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : 3; }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
        if (section == 0) return QStringLiteral("Alter Name");
        if (section == 1) return QStringLiteral("Neuer Name");
        return QStringLiteral("Was geschieht");
    }

    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid() || !shown_) return {};
        const auto row = static_cast<std::size_t>(index.row());
        if (row >= shown_->rows()) {  // the row for the rest
            if (role != Qt::DisplayRole) return {};
            if (index.column() == 0) return QStringLiteral("…");
            // rest_ can be 0 although cut_ is set; the row then shows just its "…".
            if (index.column() == 2 && rest_ > 0)
                return QStringLiteral("%1 weitere Dateien").arg(rest_);
            return {};
        }
        const bool not_done = shown_->not_done(row);
        switch (role) {
            case Qt::DisplayRole:
            case Qt::ToolTipRole:
                if (index.column() == 0) return to_qstring(shown_->old_name(row));
                if (index.column() == 1)
                    return shown_->outcome(row).fate == engine::FileFate::renamed
                               ? to_qstring(shown_->new_name(row))
                               : QString();
                return to_qstring(shown_->what(row));
            case Qt::ForegroundRole:
                if (not_done) return QColor(255, 0, 0);
                return {};
            default:
                return {};
        }
    }

    // The reset pair makes the view drop its indexes and ask for the row count again. After null,
    // cut_ and rest_ keep their old values, which has no effect because rowCount and data test
    // shown_ first.
    void set(const ui::ReplacePreview* preview) {
        beginResetModel();
        shown_.reset();
        if (preview != nullptr) {
            shown_ = std::make_unique<ui::Preview>(preview->plan, preview->start_folder);
            cut_ = preview->cut;
            rest_ = preview->rest;
        }
        endResetModel();
    }

  private:
    std::unique_ptr<ui::Preview> shown_;
    bool cut_ = false;
    std::size_t rest_ = 0;
};

namespace {

QLabel* error_label(QWidget* parent, const char* name) {
    auto* l = new QLabel(parent);
    l->setObjectName(QString::fromUtf8(name));
    l->setStyleSheet("color: rgb(255,0,0)");
    l->setWordWrap(true);
    return l;
}

void show_error(QLabel* w, const ui::Label& m) {
    w->setText(to_qstring(m.caption));
    w->setVisible(m.visible);
}

// A box that offers the last rules' texts.
QComboBox* rule_box(QWidget* parent, const char* name) {
    auto* c = new QComboBox(parent);
    c->setObjectName(QString::fromUtf8(name));
    c->setEditable(true);
    // Enter must not add the typed text as an item: the index of an item is used as the index into
    // model_.recent.
    c->setInsertPolicy(QComboBox::NoInsert);
    c->setMinimumWidth(360);
    c->setProperty(kHelpTopic, ui::kReplaceHelp);
    return c;
}

}  // namespace

ReplaceWindow::ReplaceWindow(ui::Frm2& frm2, QWidget* main_window)
    : QDialog(main_window), frm2_(frm2), table_model_(std::make_unique<ReplaceTableModel>()) {
    setObjectName("frmersetzen");
    setWindowTitle(QStringLiteral("Suchen und Ersetzen"));
    setProperty(kHelpTopic, ui::kReplaceHelp);
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    layout->addLayout(grid);

    auto* lblsuchen = new QLabel(to_qstring(model_.lblsuchen.caption), this);
    suchen_ = rule_box(this, "txtsuchen");
    lblsuchen->setBuddy(suchen_);
    fehlersuchen_ = error_label(this, "fehlersuchen");
    auto* lbldurch = new QLabel(to_qstring(model_.lbldurch.caption), this);
    durch_ = rule_box(this, "txtdurch");
    lbldurch->setBuddy(durch_);
    fehlerdurch_ = error_label(this, "fehlerdurch");
    grid->addWidget(lblsuchen, 0, 0);
    grid->addWidget(suchen_, 0, 1, 1, 3);
    grid->addWidget(fehlersuchen_, 1, 1, 1, 3);
    grid->addWidget(lbldurch, 2, 0);
    grid->addWidget(durch_, 2, 1, 1, 3);
    grid->addWidget(fehlerdurch_, 3, 1, 1, 3);

    auto check = [this](const ui::ReplaceDialog::CheckBox& m, const char* name) {
        auto* c = new QCheckBox(to_qstring(m.caption), this);
        c->setObjectName(QString::fromUtf8(name));
        c->setProperty(kHelpTopic, m.help);
        return c;
    };
    regex_ = check(model_.chkregex, "chkregex");
    grossklein_ = check(model_.chkgrossklein, "chkgrossklein");
    endung_ = check(model_.chkendung, "chkendung");
    auto* checks = new QHBoxLayout;
    checks->addWidget(regex_);
    checks->addWidget(grossklein_);
    checks->addWidget(endung_);
    checks->addStretch(1);
    grid->addLayout(checks, 4, 1, 1, 3);

    auto number = [this](const char* name) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromUtf8(name));
        // Takes an optional minus and up to 15 digits: "-12" can be typed, "1.5" or a sixteenth
        // digit cannot. An empty field and a lone "-" match as well, so the model has to cope with
        // both.
        e->setValidator(new QRegularExpressionValidator(QRegularExpression("-?[0-9]{0,15}"), e));
        e->setMaximumWidth(90);
        e->setProperty(kHelpTopic, ui::kReplaceHelp);
        return e;
    };
    auto* lblstart = new QLabel(to_qstring(model_.lblstart.caption), this);
    start_ = number("txtstart");
    lblstart->setBuddy(start_);
    auto* lblschritt = new QLabel(to_qstring(model_.lblschritt.caption), this);
    schritt_ = number("txtschritt");
    lblschritt->setBuddy(schritt_);
    auto* counter = new QHBoxLayout;
    counter->addWidget(lblstart);
    counter->addWidget(start_);
    counter->addSpacing(16);
    counter->addWidget(lblschritt);
    counter->addWidget(schritt_);
    counter->addStretch(1);
    grid->addLayout(counter, 5, 1, 1, 3);
    fehlerzaehler_ = error_label(this, "fehlerzaehler");
    grid->addWidget(fehlerzaehler_, 6, 1, 1, 3);

    counts_ = new QLabel(this);
    counts_->setObjectName("lblanzahlen");
    layout->addWidget(counts_);
    table_ = new QTableView(this);
    table_->setObjectName("tabelle");
    table_->setModel(table_model_.get());
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setFocusPolicy(Qt::NoFocus);
    table_->setWordWrap(false);
    // All rows get one fixed height, so the view need not measure their contents; a font height of
    // 17 gives rows of 23.
    table_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    table_->verticalHeader()->setDefaultSectionSize(table_->fontMetrics().height() + 6);
    table_->verticalHeader()->hide();
    table_->horizontalHeader()->setStretchLastSection(true);
    table_->setColumnWidth(0, 230);
    table_->setColumnWidth(1, 230);
    layout->addWidget(table_, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    uebernehmen_ = new QPushButton(to_qstring(model_.cmduebernehmen.caption), this);
    uebernehmen_->setObjectName("cmduebernehmen");
    uebernehmen_->setDefault(true);
    uebernehmen_->setAutoDefault(true);
    abbrechen_ = new QPushButton(to_qstring(model_.cmdabbrechen.caption), this);
    abbrechen_->setObjectName("cmdabbrechen");
    // Otherwise this button would become the default while it has the focus, and Enter would
    // cancel.
    abbrechen_->setAutoDefault(false);
    buttons->addWidget(uebernehmen_);
    buttons->addWidget(abbrechen_);
    layout->addLayout(buttons);
    resize(720, 520);

    // The signals are connected after all widgets exist, because changed() touches nearly all of
    // them. editTextChanged also fires when the program sets the text, hence the test of showing_
    // here and in the slots below.
    connect(suchen_, &QComboBox::editTextChanged, this, [this](const QString& t) {
        if (showing_) return;
        model_.txtsuchen.text = from_qstring(t);
        changed();
    });
    connect(durch_, &QComboBox::editTextChanged, this, [this](const QString& t) {
        if (showing_) return;
        model_.txtdurch.text = from_qstring(t);
        changed();
    });
    // Both boxes are filled from model_.recent in the same order, so an index from either one
    // names the same rule, and choosing in one can set the whole rule.
    for (QComboBox* box : {suchen_, durch_})
        connect(box, &QComboBox::activated, this, [this](int index) {
            if (showing_ || index < 0) return;
            ui::recent_rule_chosen(frm2_, model_, static_cast<std::size_t>(index));
            show_model();
            refresh_table();
        });
    // The returned slot may keep the reference m, since it refers to a field of model_, which
    // lives as long as the window.
    const auto toggled = [this](ui::ReplaceDialog::CheckBox& m) {
        return [this, &m](bool on) {
            if (showing_) return;
            m.value = on;
            changed();
        };
    };
    connect(regex_, &QCheckBox::toggled, this, toggled(model_.chkregex));
    connect(grossklein_, &QCheckBox::toggled, this, toggled(model_.chkgrossklein));
    connect(endung_, &QCheckBox::toggled, this, toggled(model_.chkendung));
    connect(start_, &QLineEdit::textChanged, this, [this](const QString& t) {
        if (showing_) return;
        model_.txtstart.text = from_qstring(t);
        changed();
    });
    connect(schritt_, &QLineEdit::textChanged, this, [this](const QString& t) {
        if (showing_) return;
        model_.txtschritt.text = from_qstring(t);
        changed();
    });
    connect(uebernehmen_, &QPushButton::clicked, this, [this] { take(); });
    connect(abbrechen_, &QPushButton::clicked, this, [this] { reject(); });
}

// The table is a child widget and goes in the base class's destructor, after the member
// table_model_; it is detached first so that it never holds a destroyed model.
ReplaceWindow::~ReplaceWindow() {
    table_->setModel(nullptr);
}

// The order matters: the ui function brings the model up to date, show_model() displays that, and
// refresh_table() reads from it whether the rule can be used.
void ReplaceWindow::changed() {
    ui::replace_dialog_changed(frm2_, model_);
    show_model();
    refresh_table();
}

// The handler decides through model_.visible whether the dialog closes; if it stays open,
// show_model() has already put the handler's changes on view.
void ReplaceWindow::take() {
    ui::cmduebernehmen_Click(frm2_, model_);
    show_model();
    if (!model_.visible) hide();
}

// Escape and the window's close button arrive here too, as QDialog sends both to reject(), so the
// cancel handler runs for them as well.
void ReplaceWindow::reject() {
    ui::cmdabbrechen_Click(frm2_, model_);
    hide();
}

void ReplaceWindow::refresh_table() {
    // The plan lets pending events through: a key typed meanwhile asks for the table again,
    // which is made once this one is done, for the rule as it is then.
    if (refreshing_) {
        // Requests are not counted: three keys typed during one pass cause one further pass, not
        // three. The flag is cleared before a pass starts, so a request made during it is kept.
        refresh_again_ = true;
        return;
    }
    refreshing_ = true;
    do {
        refresh_again_ = false;
        refresh_once();
    } while (refresh_again_);
    refreshing_ = false;
}

void ReplaceWindow::refresh_once() {
    QElapsedTimer timer;
    timer.start();
    const ui::DialogRule given = ui::rule_of(model_);
    if (!model_.cmduebernehmen.enabled) {
        // A rule that cannot be used has no plan: the table stays empty until it can.
        table_model_->set(nullptr);
        preview_.reset();
        counts_->clear();
    } else {
        // The old table stays up while the new plan is made. The model then switches to the new
        // preview before the assignment to preview_ destroys the old one, so the table does not
        // show rows of a plan that is gone.
        auto next = std::make_unique<ui::ReplacePreview>(ui::replace_preview(frm2_, given.rule));
        table_model_->set(next.get());
        preview_ = std::move(next);
        counts_->setText(to_qstring(preview_->counts));
    }
    // Nanoseconds to milliseconds: 2500000 gives 2.5. The time covers the plan and the model's
    // reset, but not the painting that follows later.
    last_refresh_ms_ = static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

void ReplaceWindow::show_model() {
    showing_ = true;
    const auto fill = [this](QComboBox* box, const std::string& text, bool suchen) {
        box->clear();
        for (const engine::replace::ReplaceRule& r : model_.recent)
            box->addItem(to_qstring(suchen ? r.suchen : r.durch));
        // Adding the first item to an empty box selects it and puts its text into the edit line,
        // so the wanted text has to be set after the list is filled.
        if (box->currentText() != to_qstring(text)) box->setEditText(to_qstring(text));
    };
    // In a visible dialog the lists are filled again only when the number of rules differs, since
    // clearing a box also clears its edit line and loses the caret's place.
    if (suchen_->count() != static_cast<int>(model_.recent.size()) || !isVisible()) {
        fill(suchen_, model_.txtsuchen.text, true);
        fill(durch_, model_.txtdurch.text, false);
    }
    // Setting a text moves the caret to its end, so equal texts are left alone: after a "b" typed
    // into "ac" the model already holds "abc" and the caret stays behind the "b".
    if (from_qstring(suchen_->currentText()) != model_.txtsuchen.text)
        suchen_->setEditText(to_qstring(model_.txtsuchen.text));
    if (from_qstring(durch_->currentText()) != model_.txtdurch.text)
        durch_->setEditText(to_qstring(model_.txtdurch.text));
    show_error(fehlersuchen_, model_.fehlersuchen);
    show_error(fehlerdurch_, model_.fehlerdurch);
    show_error(fehlerzaehler_, model_.fehlerzaehler);
    regex_->setChecked(model_.chkregex.value);
    grossklein_->setChecked(model_.chkgrossklein.value);
    endung_->setChecked(model_.chkendung.value);
    if (from_qstring(start_->text()) != model_.txtstart.text)
        start_->setText(to_qstring(model_.txtstart.text));
    if (from_qstring(schritt_->text()) != model_.txtschritt.text)
        schritt_->setText(to_qstring(model_.txtschritt.text));
    uebernehmen_->setEnabled(model_.cmduebernehmen.enabled);
    // Cleared last, once all writes to the widgets are done; a return added above would leave the
    // dialog deaf to input.
    showing_ = false;
}

void ReplaceWindow::showEvent(QShowEvent* event) {
    show_model();
    // The table of the last showing goes; the new one is made once the dialog shows (a plan
    // lets events through, which is no thing to do while the dialog is being shown).
    table_model_->set(nullptr);
    preview_.reset();
    counts_->clear();
    // Runs when control is back in the event loop; with this as its context the call is dropped if
    // the window is destroyed before then.
    QTimer::singleShot(0, this, [this] { refresh_table(); });
    QDialog::showEvent(event);
    activateWindow();
    if (model_.txtsuchen.focus) {
        suchen_->setFocus();
        suchen_->lineEdit()->selectAll();
    }
}

}  // namespace ravelin::qt

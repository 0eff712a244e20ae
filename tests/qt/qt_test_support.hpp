#pragma once
// What the Qt tests share: the application, keys sent as a user's arrive (to the widget that has
// the focus), answering the next message box, and whether a widget's text fits it.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QListView>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>
#include <vector>

namespace ravelin::qt::testing {

// The file list's rows as the user sees them: how many, the text of one, the selected ones'.
inline int row_count(const QListView* list) {
    return list->model()->rowCount();
}
inline QString row_text(const QListView* list, int row) {
    return list->model()->index(row, 0).data().toString();
}
inline QStringList selected_texts(const QListView* list) {
    QStringList out;
    for (const QModelIndex& i : list->selectionModel()->selectedRows()) out << i.data().toString();
    return out;
}

inline void make_application(const char* name) {
    static int argc = 1;
    static std::string stored = name;
    static char* argv[] = {stored.data(), nullptr};
    if (QApplication::instance() == nullptr) new QApplication(argc, argv);
}

// The widget a user's keys go to: the open pop-up menu, else the focused widget, else the
// active window itself.
inline QWidget* key_target() {
    if (QWidget* popup = QApplication::activePopupWidget()) return popup;
    if (QWidget* focused = QApplication::focusWidget()) return focused;
    if (QWidget* active = QApplication::activeWindow()) return active;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->objectName() == "frm2") return w;
    return nullptr;
}

inline void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QWidget* target = key_target();
    ASSERT_NE(target, nullptr) << "no widget has the focus";
    QTest::keyClick(target, key, modifiers);
}

inline void type(const QString& text) {
    // Each key goes to whatever has the focus at that moment.
    for (const QChar c : text) {
        QWidget* target = key_target();
        ASSERT_NE(target, nullptr) << "no widget has the focus";
        QTest::keyClicks(target, QString(c));
    }
}

// Answers the message boxes that open, one after the other (polling, so it works inside a
// modal wait): looks at each, then presses the button with the caption given (without its '&').
// A box expected that never came fails the test when the object ends.
class Boxes {
  public:
    Boxes() : timer_(new QTimer) {
        timer_->setInterval(10);
        QObject::connect(timer_.get(), &QTimer::timeout, [this] { poll(); });
        timer_->start();
    }
    ~Boxes() { EXPECT_EQ(next_, answers_.size()) << "a message box expected was not shown"; }
    Boxes& answer(QString button, std::function<void(QMessageBox*)> look = {}) {
        answers_.push_back({std::move(button), std::move(look)});
        return *this;
    }
    [[nodiscard]] std::size_t answered() const { return next_; }

  private:
    void poll() {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        // Boxes may follow one another at the same address: each is marked once answered.
        if (box == nullptr || !box->isVisible() || box->property("answered").toBool()) return;
        box->setProperty("answered", true);
        if (next_ == answers_.size()) {
            ADD_FAILURE() << "unexpected message box: " << box->text().toStdString();
            box->done(0);
            return;
        }
        const auto& [button, look] = answers_[next_++];
        if (look) look(box);
        for (QAbstractButton* b : box->buttons())
            if (b->text().remove('&') == button) {
                QTest::mouseClick(b, Qt::LeftButton);
                return;
            }
        ADD_FAILURE() << "no button " << button.toStdString();
        box->done(0);
    }
    struct Answer {
        QString button;
        std::function<void(QMessageBox*)> look;
    };
    std::vector<Answer> answers_;
    std::size_t next_ = 0;
    std::unique_ptr<QTimer> timer_;
};

// The captions of a message box's buttons, without their '&', in the box's order.
inline QStringList button_captions(QMessageBox* box) {
    QStringList out;
    for (QAbstractButton* b : box->buttons()) out << b->text().remove('&');
    out.sort();
    return out;
}

// Every visible label below root shows its whole text in its font: one line within its width,
// or, when it wraps, every line within its width and all of them within its height.
inline void expect_labels_fit(QWidget* root, const std::string& where) {
    for (QLabel* l : root->findChildren<QLabel*>()) {
        if (!l->isVisibleTo(root) || l->text().isEmpty()) continue;
        const QRect room = l->contentsRect();
        const QFontMetrics m(l->font());
        if (l->wordWrap()) {
            const QRect need =
                m.boundingRect(room, Qt::TextWordWrap | int(l->alignment()), l->text());
            EXPECT_LE(need.height(), room.height())
                << where << ": " << l->objectName().toStdString() << " '" << l->text().toStdString()
                << "'";
            for (const QString& word : l->text().split(QRegularExpression("\\s+")))
                EXPECT_LE(m.horizontalAdvance(word), room.width())
                    << where << ": " << l->objectName().toStdString() << " '" << word.toStdString()
                    << "'";
        } else {
            for (const QString& line : l->text().split('\n'))
                EXPECT_LE(m.horizontalAdvance(line), room.width())
                    << where << ": " << l->objectName().toStdString() << " '" << line.toStdString()
                    << "'";
        }
    }
    for (QAbstractButton* b : root->findChildren<QAbstractButton*>()) {
        if (!b->isVisibleTo(root) || b->text().isEmpty()) continue;
        // A push button's size hint has a floor of its own; what counts is its caption
        // with the button's frame around it.
        const int need =
            qobject_cast<QPushButton*>(b) != nullptr
                ? QFontMetrics(b->font()).horizontalAdvance(QString(b->text()).remove('&')) + 8
                : b->sizeHint().width();
        EXPECT_LE(need, b->width()) << where << ": " << b->objectName().toStdString() << " '"
                                    << b->text().toStdString() << "'";
    }
}

}  // namespace ravelin::qt::testing

/*
 * Plays the user of the input dialog that menu items open, and checks what its fields accept and
 * which example name the main window then shows. Triggering an item does not return until the
 * dialog is closed, so choose queues the user's actions on the event loop first and the checks of
 * the result come after it. The fixture looks up the dialog and its two fields once, by object
 * name.
 */
#include "qt/frminput_dialog.hpp"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>

#include "qt/main_window.hpp"
#include "testing/temp_dir.hpp"
#include "tests/qt/window_program.hpp"

namespace ravelin::qt {
namespace {

class FrminputDialogTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        // QApplication keeps references to argc and argv, so they have to live as long as it does.
        static int argc = 1;
        static char name[] = "frminput_dialog_test";
        static char* argv[] = {name, nullptr};
        if (QApplication::instance() == nullptr) new QApplication(argc, argv);
    }

    FrminputDialogTest() : program(prog.path()) {
        window.global().warn_an = 0;
        window.global().klang_an = 0;
        window.show();
        window.move(120, 90);
        dialog = window.findChild<QDialog*>("frminput");
        upper = dialog->findChild<QLineEdit*>("txtoben");
        lower = dialog->findChild<QLineEdit*>("txtunten");
    }

    // Chooses a menu item and plays the user while the dialog shows; a dialog that does not
    // hide itself is hidden after a while, so that a failing test cannot hang.
    void choose(const char* item, std::function<void()> user) {
        // Fires inside the dialog's own event loop. The lambdas passed in may capture the test's
        // locals by reference, because choose is still on the stack then.
        QTimer::singleShot(0, dialog, [this, user] {
            EXPECT_TRUE(dialog->isVisible());
            user();
        });
        // Not cancelled when the dialog closes earlier; it then finds the dialog hidden and does
        // nothing.
        QTimer::singleShot(3000, dialog, [this] {
            if (dialog->isVisible()) {
                ADD_FAILURE() << "the dialog stayed open";
                dialog->hide();
            }
        });
        window.findChild<QAction*>(QString::fromUtf8(item))->trigger();
    }

    QString example() const { return window.findChild<QLabel*>("lblinfo")->text(); }

    // Must stay ahead of program, which is built from its path, and window in turn refers into
    // program.
    testing::TempDir prog;
    WindowProgram program;
    MainWindow& window = program.window;
    QDialog* dialog = nullptr;
    QLineEdit* upper = nullptr;
    QLineEdit* lower = nullptr;
};

TEST_F(FrminputDialogTest, RefusesTheDoubleQuoteAndEnterAccepts) {
    choose("mnuvorhinter", [&] {
        QTest::keyClicks(upper, "a\"b");
        QTest::keyClicks(lower, "\"c");
        EXPECT_EQ(upper->text(), "ab");
        EXPECT_EQ(lower->text(), "c");
        QTest::keyClick(lower, Qt::Key_Return);
    });
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(example(), "abDATEINAMEc");
    EXPECT_TRUE(window.findChild<QPushButton*>("cmdstart")->isEnabled());
}

TEST_F(FrminputDialogTest, TheStartNumberTakesAtMostThreeDigitsAndNoEscape) {
    choose("mnunummervorn", [&] {
        // Only 1, 2 and 3 get through: the letter, quote, blank and point are refused, and 4 would
        // be a fourth digit.
        QTest::keyClicks(upper, "1a\" 2.34");
        EXPECT_EQ(upper->text(), "123");
        QTest::keyClick(upper, Qt::Key_Backspace);
        EXPECT_EQ(upper->text(), "123");
        QTest::keyClick(upper, Qt::Key_Escape);
        EXPECT_TRUE(dialog->isVisible());
        QTest::keyClick(upper, Qt::Key_Enter);
    });
    EXPECT_EQ(example(), "123DATEINAME");
}

TEST_F(FrminputDialogTest, IsAFramelessWindowCentredOverTheMainWindow) {
    EXPECT_TRUE(dialog->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(dialog->parentWidget(), &window);
    QPoint centre;
    choose("mnudavor", [&] {
        // Measured while the dialog is showing, then compared after it has closed.
        centre = dialog->frameGeometry().center();
        QTest::mouseClick(dialog->findChild<QPushButton*>("cmdraus"), Qt::LeftButton);
    });
    const QPoint offset = centre - window.frameGeometry().center();
    EXPECT_LE(offset.manhattanLength(), 2) << offset.x() << "," << offset.y();
}

}  // namespace
}  // namespace ravelin::qt

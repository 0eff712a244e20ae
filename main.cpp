#include <QApplication>
#include <QIcon>

#include "qt/main_window.hpp"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("Ravelin");
    // The program's icon, for the main window and every dialog.
    QIcon icon;
    for (const int size : {16, 22, 24, 32, 48, 64, 128, 256})
        icon.addFile(QString(":/icons/ravelin-%1.png").arg(size), QSize(size, size));
    QApplication::setWindowIcon(icon);
    ravelin::qt::MainWindow window;
    // The start-up may end the program before its window is shown.
    if (!window.start()) return 0;
    window.show();
    return QApplication::exec();
}

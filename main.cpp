#include <QApplication>

#include "qt/main_window.hpp"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("Ravelin");
    ravelin::qt::MainWindow window;
    // The start-up may end the program before its window is shown.
    if (!window.start()) return 0;
    window.show();
    return QApplication::exec();
}

#include <QApplication>

#include "qt/main_window.hpp"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("Ravelin");
    ravelin::qt::MainWindow window;
    window.show();
    return QApplication::exec();
}

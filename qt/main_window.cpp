#include "qt/main_window.hpp"

#include <QCoreApplication>
#include <QDir>
#include <QTimer>

#include "qt/qt_view.hpp"

namespace ravelin::qt {

namespace {
// Sizes are given in 1/1440 inch; one pixel is 15 of them at 96 dpi.
constexpr int px(int twips) {
    return twips / 15;
}
}  // namespace

MainWindow::MainWindow(const QString& program_folder, QWidget* parent)
    : QMainWindow(parent), timer1_(new QTimer(this)) {
    setObjectName("frm2");
    timer1_->setObjectName("Timer1");
    view_ = std::make_unique<QtView>(this, timer1_);

    QString folder =
        program_folder.isEmpty() ? QCoreApplication::applicationDirPath() : program_folder;
    folder = QDir::cleanPath(folder);
    if (!folder.endsWith('/')) folder += '/';
    global_.programmpfad = from_qstring(folder);

    setWindowTitle(QString::fromUtf8(" Ravelin    (by Kestrow)   V 4.1"));
    setFixedSize(px(7020), px(4305));
    setWindowFlags(windowFlags() & ~Qt::WindowMaximizeButtonHint & ~Qt::WindowMinimizeButtonHint);
    setStyleSheet("QMainWindow#frm2 { background-color: #FFE0C0; }");
}

MainWindow::~MainWindow() = default;

}  // namespace ravelin::qt

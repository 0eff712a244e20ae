/// \file
/// The window of the program, in a module of its own: the command line (`--aktion`,
/// `--vorschau`, `--rueckgaengig`, `--help`, `--version`) never maps a toolkit library; only a
/// start with the window loads this module and, with it, Qt.

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QIcon>
#include <QStringList>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/command_line.hpp"
#include "qt/main_window.hpp"
#include "qt/qt_view.hpp"
#include "qt/session_signals.hpp"
#include "ui/program.hpp"

namespace {

// While the toolkit opens its display: a display it cannot open ends the program with the
// program's own words and status 2 instead of the toolkit's abort. What the toolkit says
// meanwhile is held back and passed on once the display is open.
std::vector<std::pair<QtMsgType, std::string>> held_messages;
QtMessageHandler toolkit_handler = nullptr;

void while_opening(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type != QtFatalMsg) {
        held_messages.emplace_back(type, message.toStdString());
        (void)context;
        return;
    }
    std::fputs(ravelin::app::no_display_text(true).c_str(), stderr);
    std::_Exit(ravelin::app::kExitWrongUsage);
}

void display_open() {
    qInstallMessageHandler(toolkit_handler);
    for (const auto& [type, text] : held_messages)
        qt_message_output(type, QMessageLogContext(), QString::fromStdString(text));
    held_messages.clear();
}

}  // namespace

extern "C" __attribute__((visibility("default"))) int ravelin_window_main(int argc, char** argv) {
    using ravelin::app::CommandLine;
    toolkit_handler = qInstallMessageHandler(while_opening);
    QApplication app(argc, argv);
    display_open();
    QApplication::setApplicationName("Ravelin");
    // The program's icon, for the main window and every dialog.
    QIcon icon;
    for (const int size : {16, 22, 24, 32, 48, 64, 128, 256})
        icon.addFile(QString(":/icons/ravelin-%1.png").arg(size), QSize(size, size));
    QApplication::setWindowIcon(icon);

    // The toolkit has taken its own options; what is left names the folder to open, if any.
    std::vector<std::string> left;
    for (const QString& a : QApplication::arguments().mid(1)) left.push_back(a.toStdString());
    const CommandLine line = ravelin::app::parse_command_line(left);

    auto view = std::make_unique<ravelin::qt::QtView>();
    ravelin::qt::QtView& shown_by = *view;
    ravelin::ui::Program program(std::move(view),
                                 ravelin::app::choose_program_folders(
                                     QCoreApplication::applicationDirPath().toStdString(), {}));
    ravelin::qt::MainWindow window(program, shown_by);
    // Files given (by the file manager) are handed over once the window is there; else the
    // folder given opens.
    QStringList paths;
    bool files = false;
    for (const std::string& p : line.paths) {
        paths << QFile::decodeName(QByteArray::fromStdString(p));
        files = files || QFileInfo(paths.back()).isFile();
    }
    const QString folder =
        files ? QString() : QFile::decodeName(QByteArray::fromStdString(line.folder));
    if (!folder.isEmpty() && !QFileInfo(folder).isDir())
        std::fprintf(stderr, "ravelin: \u201E%s\u201C ist kein Ordner.\n", line.folder.c_str());
    // The start-up may end the program before its window is shown.
    if (!window.start(folder)) return 0;
    window.show();
    if (files) QTimer::singleShot(0, &window, [&window, paths] { window.hand_over(paths); });
    // Log-out and shut-down end the program by signal too: as the End command ends it.
    const auto signals_watched = ravelin::qt::end_on_signals(window);
    return QApplication::exec();
}

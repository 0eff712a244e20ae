#include <QApplication>
#include <QFileInfo>
#include <QIcon>
#include <QStringList>
#include <QTimer>
#include <cstdio>
#include <string>
#include <vector>

#include "app/batch.hpp"
#include "app/command_line.hpp"
#include "app/program.hpp"
#include "qt/main_window.hpp"
#include "qt/qt_view.hpp"
#include "qt/session_signals.hpp"

namespace {

std::vector<std::string> arguments(int argc, char** argv) {
    return {argv + (argc > 0 ? 1 : 0), argv + argc};
}

}  // namespace

int main(int argc, char** argv) {
    using ravelin::app::CommandLine;
    // --help and --version are answered before anything of the window exists: no display is
    // needed and nothing is written.
    const CommandLine asked = ravelin::app::parse_command_line(arguments(argc, argv));
    switch (asked.kind) {
        case CommandLine::Kind::help:
            std::fputs(ravelin::app::usage_text().c_str(), stdout);
            return 0;
        case CommandLine::Kind::version:
            std::fputs(ravelin::app::version_text().c_str(), stdout);
            return 0;
        case CommandLine::Kind::wrong:
            std::fprintf(stderr, "%s\nMehr dazu: ravelin --help\n", asked.message.c_str());
            return ravelin::app::kExitWrongUsage;
        case CommandLine::Kind::batch:
            return ravelin::app::batch_main(arguments(argc, argv));
        case CommandLine::Kind::window:
            break;
    }

    QApplication app(argc, argv);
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
    ravelin::app::Program program(std::move(view),
                                  ravelin::app::choose_program_folders(
                                      QCoreApplication::applicationDirPath().toStdString(), {}));
    ravelin::qt::MainWindow window(program, shown_by);
    // Files given (by the file manager) are handed over once the window is there; else the
    // folder given opens.
    QStringList paths;
    bool files = false;
    for (const std::string& p : line.paths) {
        paths << QString::fromStdString(p);
        files = files || QFileInfo(paths.back()).isFile();
    }
    const QString folder = files ? QString() : QString::fromStdString(line.folder);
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

// Paths handed to the main window: by the command line, the file manager, a drop.

#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QUrl>

#include "qt/main_window.hpp"
#include "qt/qt_view.hpp"
#include "ui/browser_events.hpp"

namespace ravelin::qt {

bool MainWindow::hand_over(const QStringList& paths) {
    if (working_) return false;
    QString folder;  // the first file's folder
    std::vector<std::string> names;
    QStringList left_out;
    for (const QString& p : paths) {
        const QFileInfo info(p);
        if (!info.isFile()) continue;
        const QString in = QDir::cleanPath(info.absolutePath());
        if (folder.isEmpty()) folder = in;
        if (in == folder)
            names.push_back(host_bytes(info.fileName()));
        else
            left_out << QDir::cleanPath(info.absoluteFilePath());
    }
    if (names.empty()) {
        // No file: the folder given opens, as the browser would open it.
        for (const QString& p : paths)
            if (open_folder(p)) return true;
        return false;
    }
    for (const QString& p : paths)
        if (!QFileInfo(p).isFile()) left_out << p;
    if (!open_folder(folder)) return false;
    std::vector<std::string> missing;
    handle([&](ui::Frm2& m) { missing = ui::select_files(m, names); });
    for (const std::string& n : missing) left_out << QDir(folder).filePath(to_qstring(n));
    if (left_out.isEmpty()) return true;

    // The notice names what takes no part, at most a screenful.
    constexpr int kShown = 15;
    QString text = QString::fromUtf8(
        "Nur Dateien aus einem Ordner nehmen an einem Lauf teil.\r"
        "Diese bleiben unberührt:");
    for (int i = 0; i < left_out.size() && i < kShown; ++i) text += "\r" + left_out[i];
    if (left_out.size() > kShown)
        text += QString::fromUtf8("\r… und %1 weitere").arg(left_out.size() - kShown);
    handle([&](ui::Frm2& m) {
        // One button: the answer says nothing.
        (void)m.view.message_box(from_qstring(text), engine::MsgButtons::ok,
                                 engine::MsgIcon::information,
                                 from_qstring(QString::fromUtf8("Übergebene Dateien")));
    });
    return true;
}

namespace {

// The local paths a drag carries: none when any of them is not a local file or folder.
QStringList dragged_paths(const QMimeData* data) {
    if (data == nullptr || !data->hasUrls() || data->urls().isEmpty()) return {};
    QStringList out;
    for (const QUrl& url : data->urls()) {
        if (!url.isLocalFile() || !QFileInfo::exists(url.toLocalFile())) return {};
        out << url.toLocalFile();
    }
    return out;
}

}  // namespace

void MainWindow::dragEnterEvent(QDragEnterEvent* event) {
    if (!working_ && !dragged_paths(event->mimeData()).isEmpty()) event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent* event) {
    const QStringList paths = dragged_paths(event->mimeData());
    if (paths.isEmpty() || !hand_over(paths)) return;
    event->acceptProposedAction();
}

}  // namespace ravelin::qt

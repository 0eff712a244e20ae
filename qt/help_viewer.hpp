#pragma once
// The program's own help viewer: the help file is HTML with one anchor per topic number.

#include <QWidget>

class QTextBrowser;

namespace ravelin::qt {

class HelpViewer final : public QWidget {
  public:
    explicit HelpViewer(QWidget* parent = nullptr);
    // Opens help_file at a topic number (0: the contents). A missing file is reported in the
    // viewer itself.
    void open(const QString& help_file, int topic);
    [[nodiscard]] QString anchor() const { return anchor_; }

  protected:
    // Escape and Ctrl+W close the viewer.
    void keyPressEvent(QKeyEvent* event) override;

  private:
    QTextBrowser* browser_;
    QString anchor_;
};

}  // namespace ravelin::qt

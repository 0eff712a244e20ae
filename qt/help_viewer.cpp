/*
 * Loads the HTML help file afresh on each open and scrolls it to a topic's anchor. anchor_ holds
 * the anchor last asked for and is empty after a missing file, which also skips the second scroll.
 */
#include "qt/help_viewer.hpp"

#include <QFile>
#include <QKeyEvent>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace ravelin::qt {

HelpViewer::HelpViewer(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName("hilfe");
    setWindowTitle(QString::fromUtf8("Ravelin – Hilfe"));
    resize(560, 480);
    browser_ = new QTextBrowser(this);
    browser_->setObjectName("hilfetext");
    browser_->setOpenLinks(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(browser_);
}

void HelpViewer::open(const QString& help_file, int topic) {
    QFile file(help_file);
    if (!file.open(QIODevice::ReadOnly)) {
        // The path is escaped so that a & or < in it shows as text rather than as markup.
        browser_->setHtml(QString::fromUtf8("<p><b>Die Hilfedatei wurde nicht gefunden:</b><br>") +
                          help_file.toHtmlEscaped() + "</p>");
        anchor_.clear();
    } else {
        browser_->setHtml(QString::fromUtf8(file.readAll()));
        // Topic 0 gives the anchor inhalt, topic 12 gives t12; the help file has to carry anchors
        // of these names.
        anchor_ = topic == 0 ? QString("inhalt") : QString("t%1").arg(topic);
        browser_->scrollToAnchor(anchor_);
    }
    show();
    raise();
    activateWindow();
    // Scroll again once the page is laid out in its window.
    if (!anchor_.isEmpty()) browser_->scrollToAnchor(anchor_);
}

}  // namespace ravelin::qt

namespace ravelin::qt {

void HelpViewer::keyPressEvent(QKeyEvent* event) {
    // The page takes neither key (it is read-only), so both arrive here.
    if (event->key() == Qt::Key_Escape || event->matches(QKeySequence::Close)) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

}  // namespace ravelin::qt

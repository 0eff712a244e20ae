/*
 * Installs Qt's German texts once: the translator is a named child of the application, so a later
 * call finds it, and one left empty by a failed load gives false again without another try.
 */
#include "qt/german.hpp"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace ravelin::qt {

bool use_german_translation() {
    QCoreApplication* app = QCoreApplication::instance();
    if (app == nullptr) return false;
    if (auto* loaded = app->findChild<QTranslator*>("qtbase_de")) return !loaded->isEmpty();
    auto* translator = new QTranslator(app);
    translator->setObjectName("qtbase_de");
    if (!translator->load("qtbase_de", QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return false;
    return QCoreApplication::installTranslator(translator);
}

}  // namespace ravelin::qt

#include "app/command_line.hpp"

#include "app/batch_options.hpp"
#include "app/version.hpp"

namespace ravelin::app {

std::string usage_text() {
    return "Aufruf: ravelin [ORDNER]\n"
           "        ravelin --aktion CODE [OPTIONEN] ORDNER\n"
           "        ravelin --rueckgaengig [--teilweise]\n"
           "        ravelin --help | --version\n"
           "\n"
           "Ravelin benennt viele Dateien auf einmal nach einer Regel um und kann jeden Lauf\n"
           "rückgängig machen. Ohne ORDNER öffnet sich das Fenster beim zuletzt gewählten\n"
           "Ordner, mit ORDNER bei diesem Ordner.\n"
           "\n"
           "Optionen:\n"
           "  -h, --help      diese Hilfe zeigen und beenden\n"
           "  -V, --version   die Version zeigen und beenden\n"
           "\n" +
           batch_usage_text();
}

std::string version_text() {
    return "Ravelin " + std::string(kVersion) + "\n";
}

CommandLine parse_command_line(const std::vector<std::string>& args) {
    CommandLine line;
    if (asks_for_batch(args)) {
        // --help and --version win here too; the batch mode parses the rest itself.
        for (const std::string& a : args) {
            if (a == "--") break;
            if (a == "--help" || a == "-h") return {CommandLine::Kind::help, {}, {}};
            if (a == "--version" || a == "-V") return {CommandLine::Kind::version, {}, {}};
        }
        return {CommandLine::Kind::batch, {}, {}};
    }
    bool options_end = false;
    for (const std::string& a : args) {
        if (!options_end && (a == "--help" || a == "-h")) return {CommandLine::Kind::help, {}, {}};
        if (!options_end && (a == "--version" || a == "-V"))
            return {CommandLine::Kind::version, {}, {}};
        if (!options_end && a == "--") {
            options_end = true;
            continue;
        }
        if (!options_end && a.starts_with("--"))
            return {CommandLine::Kind::wrong, {}, "ravelin: unbekannte Option " + a};
        if (!options_end && a.starts_with('-')) continue;  // the toolkit's own
        line.folder = a;  // the last one: a toolkit option's value may stand before it
    }
    return line;
}

}  // namespace ravelin::app

#include "app/command_line.hpp"

#include "app/batch_options.hpp"
#include "app/version.hpp"

namespace ravelin::app {

std::string usage_text() {
    return "Aufruf: ravelin [ORDNER | DATEI...]\n"
           "        ravelin --aktion CODE [OPTIONEN] ORDNER | DATEI...\n"
           "        ravelin --rueckgaengig [--teilweise]\n"
           "        ravelin --help | --version\n"
           "\n"
           "Ravelin benennt viele Dateien auf einmal nach einer Regel um und kann jeden Lauf\n"
           "rückgängig machen. Ohne ORDNER öffnet sich das Fenster beim zuletzt gewählten\n"
           "Ordner, mit ORDNER bei diesem Ordner. Mit DATEIEN öffnet es sich bei deren Ordner,\n"
           "in manueller Auswahl mit genau diesen Dateien ausgewählt.\n"
           "\n"
           "Optionen:\n"
           "  -h, --help      diese Hilfe zeigen und beenden\n"
           "  -V, --version   die Version zeigen und beenden\n"
           "\n" +
           batch_usage_text();
}

namespace {

bool given(const char* value) {
    return value != nullptr && *value != '\0';
}

// The platform the toolkit is asked for: the last -platform NAME, else the environment's.
std::string platform_asked(const std::vector<std::string>& args, const char* env_platform) {
    std::string platform = given(env_platform) ? env_platform : "";
    for (std::size_t i = 0; i + 1 < args.size(); ++i) {
        if (args[i] == "-platform" || args[i] == "--platform") platform = args[i + 1];
    }
    return platform;
}

}  // namespace

bool lacks_display(const std::vector<std::string>& args, const DisplayEnvironment& env) {
    const std::string platform = platform_asked(args, env.platform);
    // Options may follow the name ("offscreen:fontengine=..."); a list names the ones to try.
    const std::string first = platform.substr(0, platform.find_first_of(":;"));
    if (first.empty()) return !given(env.display) && !given(env.wayland_display);
    if (first == "xcb") return !given(env.display);
    // Wayland, offscreen and the others: the toolkit knows best (a failure it reports is
    // answered with the same text).
    return false;
}

std::string no_display_text(bool named) {
    return std::string(named ? "ravelin: die grafische Anzeige lässt sich nicht öffnen"
                             : "ravelin: keine grafische Anzeige (weder DISPLAY noch "
                               "WAYLAND_DISPLAY ist gesetzt)") +
           ", das Fenster kann nicht erscheinen.\n"
           "Ohne Anzeige benennt der Stapelbetrieb um: ravelin --aktion CODE [OPTIONEN] ORDNER,\n"
           "zurück mit ravelin --rueckgaengig; mehr dazu: ravelin --help\n";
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
        line.paths.push_back(a);
    }
    return line;
}

}  // namespace ravelin::app

#include "app/marker.hpp"

#include "host/text/stored_line.hpp"
#include "host/text/text.hpp"

namespace ravelin::app {

using namespace std::string_view_literals;
using host::Error;
namespace err = host::err;

std::string marker_path(const engine::Global& g) {
    return host::cat(g.programmpfad, kMarkerName);
}

MarkerResult hold_marker(host::FileSystem& fs, const std::string& path, host::InstanceLock& lock) {
    if (const Error w = fs.write_text(
            path, host::cat(host::utf8::encode_stored_line("Programm läuft"), "\r\n"));
        w != err::ok) {
        // What a failed write left is no marker of a running copy (a folder is never removed).
        (void)fs.remove(path);
        return {MarkerHold::failed, w};
    }
    // The marker as the disk spells it: a left-over "GESTARTET.KTR" was written to.
    const host::Result<std::string> real = fs.resolve(path);
    const std::string host_path = real.ok() ? real.value() : path;
    if (lock.take(host_path)) return {MarkerHold::held, err::ok};
    // Another copy may have taken it between the look and the write.
    if (host::InstanceLock::held_elsewhere(host_path)) return {MarkerHold::held_elsewhere, err::ok};
    (void)fs.remove(path);  // ours, and it guards nothing
    return {MarkerHold::failed, err::ok};
}

std::vector<std::string> unguarded_lines(host::Error error, const std::string& folder) {
    const std::string what = error == err::ok ? "lässt sich nicht sperren"
                                              : "lässt sich nicht anlegen (Fehler-Nr " +
                                                    std::to_string(host::number(error)) + ")";
    return {"Die Datei „gestartet.ktr“ im Programmordner " + folder + " " + what + ".",
            "Ohne sie kann Ravelin nicht verhindern, dass es zweimal zugleich läuft; es wird "
            "deshalb nicht gestartet, und nichts wird geändert."};
}

}  // namespace ravelin::app

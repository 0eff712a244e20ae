#pragma once
// The single-instance marker, for the window and the batch mode alike: the file programmpfad &
// "gestartet.ktr" (holding "Programm läuft" and CR LF) exists while a copy runs, and the
// running copy holds a lock on it (host/instance_lock.hpp). The window's notice for a copy
// found running is ui/startkontrolle.hpp.

#include <string>
#include <string_view>
#include <vector>

#include "engine/global.hpp"
#include "host/errors.hpp"
#include "host/file_system.hpp"
#include "host/posix/instance_lock.hpp"
#include "journal/program_files.hpp"

namespace ravelin::app {

// The marker's name in the program's folder.
inline constexpr std::string_view kMarkerName = program_files::marker;

[[nodiscard]] std::string marker_path(const engine::Global& g);

// What became of writing the marker and taking its lock.
enum class MarkerHold : uint8_t {
    held,            // written and locked by lock
    held_elsewhere,  // another copy took it meanwhile: left as it is
    failed,          // not written (error) or not lockable (error ok); nothing of it is left
};
struct MarkerResult {
    MarkerHold hold = MarkerHold::failed;
    host::Error error = host::err::ok;
};

// Writes the marker at path and takes its lock, for the window and the batch
// mode alike. A marker written that cannot be locked is removed again; a folder in its place is
// left alone.
[[nodiscard]] MarkerResult hold_marker(host::FileSystem& fs, const std::string& path,
                                       host::InstanceLock& lock);

// Why a copy without its marker does not start: German, UTF-8, one sentence per line. error is
// the write's failure, or ok when the marker was written but could not be locked; folder is the
// program's folder.
[[nodiscard]] std::vector<std::string> unguarded_lines(host::Error error,
                                                       const std::string& folder);

}  // namespace ravelin::app

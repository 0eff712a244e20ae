#!/usr/bin/env bash
# The installed program as a user meets it: installed into a fresh prefix, started from the menu's
# command with a fresh home folder under a virtual X display. Its own files go to
# ~/.local/share/ravelin/, its data files are read from share/ravelin/, nothing is written under
# the prefix. A copy in a folder holding its data files keeps everything beside itself.
#   install_test.sh <cmake> <build folder>
set -euo pipefail
cmake=$1
build=$2
work=$(mktemp -d)
xvfb_pid=
watch_pid=
pids=()
cleanup() {
    for p in "${pids[@]}"; do kill -9 "$p" 2>/dev/null || true; done
    [ -n "$watch_pid" ] && kill "$watch_pid" 2>/dev/null || true
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
source "$(dirname "$0")/x_session.sh"

prefix=$work/prefix
"$cmake" --install "$build" --prefix "$prefix" >/dev/null
for f in bin/ravelin lib/ravelin/modules/ravelin-window.so share/ravelin/ravelin.hlp share/ravelin/welcome.wav \
    share/ravelin/thumbup.wmf share/applications/ravelin.desktop \
    share/icons/hicolor/scalable/apps/ravelin.svg share/metainfo/org.example.ravelin.metainfo.xml \
    share/man/man1/ravelin.1.gz share/doc/ravelin/copyright share/doc/ravelin/changelog.gz; do
    [ -f "$prefix/$f" ] || fail "$f is not installed"
done
for size in 16 22 24 32 48 64 128 256; do
    [ -f "$prefix/share/icons/hicolor/${size}x${size}/apps/ravelin.png" ] ||
        fail "no ${size}x${size} icon"
done
[ ! -e "$prefix/bin/ravelin.hlp" ] || fail "data files beside the installed executable"
# Every file and folder a file manager hands over; offered for folders.
grep -qx 'Exec=ravelin %F' "$prefix/share/applications/ravelin.desktop" || fail "Exec line"
grep -qx 'MimeType=inode/directory;' "$prefix/share/applications/ravelin.desktop" || fail "MimeType"
grep -qx 'Name=Mit Ravelin umbenennen' "$prefix/share/kio/servicemenus/ravelin.desktop" ||
    fail "no Dolphin service menu"
grep -qx 'Icon=ravelin' "$prefix/share/applications/ravelin.desktop" || fail "Icon line"
gzip -dc "$prefix/share/man/man1/ravelin.1.gz" | grep -q '^\.SH OPTIONEN' || fail "manual page"
[ "$("$prefix/bin/ravelin" --version)" = "Ravelin 4.1" ] || fail "the installed --version"
# The help says where the installed program and a portable copy keep their files.
grep -q '„~/.local/share/ravelin“' "$prefix/share/ravelin/ravelin.hlp" || fail "the help's folder"
# Everything under the prefix with size and time; the same after the program has run.
listing() { (cd "$1" && find . -printf '%p %s %T@\n' | sort); }
listing "$prefix" >"$work/prefix.before"

start_x
unset XDG_DATA_HOME XDG_CONFIG_HOME

has_icon() { xprop -id "$1" _NET_WM_ICON | grep -q '_NET_WM_ICON(CARDINAL) = '; }

# Every file opened in the installed data folder.
inotifywait -m -e open --format '%f' "$prefix/share/ravelin" >"$work/opened" 2>"$work/watch.log" &
watch_pid=$!
wait_for 'grep -q "Watches established" "$work/watch.log"' || fail "no watch on share/ravelin"

# Installed: first start from the menu's command, with a home folder of its own.
home=$work/home
mkdir -p "$home" "$work/cwd"
own=$home/.local/share/ravelin
(cd "$work/cwd" && HOME=$home PATH="$prefix/bin:$PATH" exec ravelin >/dev/null 2>&1) &
pids+=($!)
message=$(window 'Einstellungsdatei lesen')
[ -n "$message" ] || fail "no first-start message"
wait_for "has_icon $message" || fail "the message box has no icon"
[ -f "$own/gestartet.ktr" ] || fail "no marker in ~/.local/share/ravelin"
keys "$message" Return
main=$(window 'Ravelin .*Kestrow')
[ -n "$main" ] || fail "the main window did not open"
wait_for "has_icon $main" || fail "the main window has no icon"
wait_for 'grep -qx welcome.wav "$work/opened"' || fail "welcome.wav not read from share/ravelin"
keys "$main" F1
help=$(window 'Ravelin – Hilfe')
[ -n "$help" ] || fail "no help window"
xdotool windowmove "$help" 1000 740  # out of the main window's way (no window manager here)
wait_for 'grep -qx ravelin.hlp "$work/opened"' || fail "ravelin.hlp not read from share/ravelin"
keys "$main" alt+e
wait_for '! kill -0 ${pids[0]} 2>/dev/null' || fail "the End button did not end the program"
[ ! -e "$own/gestartet.ktr" ] || fail "the marker is still there after the end"
# The settings live where the desktop keeps settings; the first start opened the home folder.
config=$home/.config/ravelin
[ -f "$config/ravelin.ini" ] || fail "no settings file in ~/.config/ravelin"
[ ! -e "$own/ravelin.ini" ] || fail "a settings file in ~/.local/share/ravelin"
[ "$(sed -n 2p "$config/ravelin.ini")" = "$home/"$'\r' ] ||
    fail "the first start did not open the home folder: $(sed -n 2p "$config/ravelin.ini")"
for log in leerzeichen davor angehängt löschen vornhinten normal unterverzeichnis zahldavor länge8; do
    [ -f "$own/$log.log" ] || fail "no logbook $log.log in ~/.local/share/ravelin"
done
listing "$prefix" | cmp -s - "$work/prefix.before" || fail "the program changed the prefix"

# A settings file where an earlier version kept it moves to ~/.config/ravelin once.
home3=$work/home3
mkdir -p "$home3/.local/share/ravelin"
printf '%s\r\n' "zentrieren" "$work/cwd/" " 0 " " 0 " " 100 " " 100 " " 1 " " 0 " " 0 " " 0 " \
    >"$home3/.local/share/ravelin/ravelin.ini"
(cd "$work/cwd" && HOME=$home3 PATH="$prefix/bin:$PATH" exec ravelin >/dev/null 2>&1) &
pids+=($!)
main=$(window 'Ravelin .*Kestrow')
[ -n "$main" ] || fail "the start with an old settings file did not open"
[ ! -e "$home3/.local/share/ravelin/ravelin.ini" ] || fail "the old settings file did not move"
keys "$main" alt+e
wait_for '! kill -0 ${pids[-1]} 2>/dev/null' || fail "the start with an old settings file did not end"
[ "$(sed -n 2p "$home3/.config/ravelin/ravelin.ini")" = "$work/cwd/"$'\r' ] ||
    fail "the moved settings were not read"
[ -z "$(ls -A "$work/cwd")" ] || fail "the program wrote into the current folder"

# A copy in a folder with its data files keeps everything there, even with a home folder.
copy=$work/copy
mkdir -p "$copy"
cp "$prefix/bin/ravelin" "$prefix/lib/ravelin/modules/ravelin-window.so" "$prefix/share/ravelin/"* "$copy/"
home2=$work/home2
mkdir -p "$home2"
(cd "$work/cwd" && HOME=$home2 exec "$copy/ravelin" >/dev/null 2>&1) &
pids+=($!)
copy_pid=$!
message=$(window 'Einstellungsdatei lesen')
[ -n "$message" ] || fail "the copy showed no first-start message"
[ -f "$copy/gestartet.ktr" ] || fail "no marker beside the copy"
keys "$message" Return
main=$(window 'Ravelin .*Kestrow')
[ -n "$main" ] || fail "the copy's main window did not open"
keys "$main" alt+e
wait_for '! kill -0 $copy_pid 2>/dev/null' || fail "the copy did not end"
[ -f "$copy/ravelin.ini" ] && [ -f "$copy/normal.log" ] || fail "the copy's files are not beside it"
# (the sound system may keep its own files in the home folder; the program writes none there)
[ ! -e "$home2/.local/share/ravelin" ] || fail "the copy wrote into ~/.local/share/ravelin"
[ ! -e "$home2/.config/ravelin" ] || fail "the copy wrote into ~/.config/ravelin"
echo "installed: settings in ~/.config/ravelin, own files in ~/.local/share/ravelin, data from"
echo "share/ravelin; a copy keeps its own"

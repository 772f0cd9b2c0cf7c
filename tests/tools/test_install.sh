#!/usr/bin/env bash
# Installs the build to a scratch prefix and checks it as a Linux desktop
# program: the program in bin, its helpers in libexec/ombrelis, the desktop
# entry (valid) and the icon in share. Then the installed program runs with
# the build and source trees hidden from it (an empty file system mounted
# over each, in a mount namespace of its own), reopens a DICOM folder from
# FILE / Recent Files and imports it through its installed helpers.
#
# test_install.sh CMAKE BUILD_DIR SOURCE_DIR DATA_DIR; needs an X display,
# xdotool, and unprivileged user namespaces (unshare -rm).
set -u
cmake_command=$1
build_dir=$(cd "$2" && pwd)
source_dir=$(cd "$3" && pwd)
data_dir=$4
scale=${OMBRELIS_TEST_WAIT_SCALE:-1}
scratch=$(mktemp -d)
program_pid=""
cleanup() {
  [ -n "$program_pid" ] && kill "$program_pid" 2>/dev/null && wait "$program_pid" 2>/dev/null
  rm -rf "$scratch"
}
trap cleanup EXIT
fail() {
  echo "FAIL $*"
  [ -f "$scratch/program.log" ] && sed 's/^/    program: /' "$scratch/program.log"
  exit 1
}

# Polls a condition every 0.1 s for at most the given seconds (stretched by
# OMBRELIS_TEST_WAIT_SCALE, as the test kit's waits are).
wait_until() {
  local seconds=$1
  shift
  local tries
  tries=$(awk -v s="$seconds" -v k="$scale" 'BEGIN { printf "%d", s * k * 10 }')
  for ((i = 0; i < tries; ++i)); do
    "$@" && return 0
    sleep 0.1
  done
  return 1
}

prefix="$scratch/prefix"
"$cmake_command" --install "$build_dir" --prefix "$prefix" >"$scratch/install.log" 2>&1 ||
  fail "cmake --install: $(cat "$scratch/install.log")"
for file in bin/ombrelis libexec/ombrelis/ombrelis_dicom_helper libexec/ombrelis/ombrelis_file_helper; do
  [ -x "$prefix/$file" ] || fail "no program $file in the prefix"
done
for file in share/applications/ombrelis.desktop share/icons/hicolor/64x64/apps/ombrelis.png \
            share/doc/ombrelis/Talvex_Ombrelis_Help.html; do
  [ -f "$prefix/$file" ] || fail "no $file in the prefix"
done
[ -e "$prefix/bin/ombrelis_dicom_helper" ] && fail "a helper sits in bin, on the user's PATH"
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$prefix/share/applications/ombrelis.desktop" ||
    fail "desktop-file-validate refuses the desktop entry"
fi
echo "ok   the prefix holds the program, its helpers, its desktop entry, icon and manual"

unshare --user --map-root-user --mount true 2>/dev/null ||
  { echo "SKIP this system gives no user namespaces to hide the build tree in"; exit 0; }

# The DICOM folder and the preferences that name it as the recent file.
cp -r "$data_dir/dicom/philips_ct_ax8" "$scratch/ct"
home="$scratch/home"
mkdir -p "$home/.fltk/Talvex"
printf '; FLTK preferences file format 1.0\n; vendor: Talvex\n; application: Ombrelis\n\n[.]\n\nRecent_File:%s\n' \
  "$scratch/ct" >"$home/.fltk/Talvex/Ombrelis.prefs"

# The program's standard output is line-buffered so the import's summary
# line is in the log as soon as it is written.
HOME="$home" XDG_CONFIG_HOME= unshare --user --map-root-user --mount sh -c '
  mount -t tmpfs none "$1" && mount -t tmpfs none "$2" || exit 90
  shift 2
  exec stdbuf -oL "$@"' hide "$build_dir" "$source_dir" "$prefix/bin/ombrelis" \
  >"$scratch/program.log" 2>&1 &
program_pid=$!

find_window() { window=$(xdotool search --onlyvisible --name '^Talvex Ombrelis v' 2>/dev/null | head -1); [ -n "$window" ]; }
wait_until 60 find_window || fail "the installed program showed no window"
kill -0 "$program_pid" 2>/dev/null || fail "the installed program ended"

# FILE, then its sixth entry of seven (Recent Files), then the one entry of
# that submenu, by the mouse: each menu is a top-level window of its own,
# waited for before the pointer moves on. A click that came before the
# window took events opens nothing, and is given again.
top_level_windows() { xdotool search --maxdepth 1 --onlyvisible --name '' 2>/dev/null | sort; }
known_windows=$(top_level_windows)
# The tallest top-level window that was not there before, taller than the
# given height: the menu just opened (a menu bar title shows as a low one).
new_menu() {
  local lowest=$1
  menu=""
  local tallest=0 id
  for id in $(comm -13 <(echo "$known_windows") <(top_level_windows)); do
    eval "$(xdotool getwindowgeometry --shell "$id" 2>/dev/null)" || continue
    if [ "${HEIGHT:-0}" -gt "$tallest" ]; then
      tallest=$HEIGHT
      menu="$X $Y $WIDTH $HEIGHT"
    fi
  done
  [ "$tallest" -gt "$lowest" ]
}
eval "$(xdotool getwindowgeometry --shell "$window")"
# A click given again while the menu of the first one is still on its way
# would close that menu: one that showed late is kept.
for attempt in 1 2 3; do
  new_menu 30 && break
  xdotool mousemove $((X + 25)) $((Y + 10)) click 1
  wait_until 15 new_menu 30 && break
done
new_menu 30 || fail "the FILE menu did not open"
read -r mx my mw mh <<<"$menu"
known_windows=$(top_level_windows)
# The submenu opens when the pointer moves over its entry. On a busy machine
# the menu may take its first moves late: the pointer comes from the entry
# above and crosses Recent Files in steps, again, until the submenu shows.
entry_y=$((my + mh * 11 / 14))
for attempt in 1 2 3 4; do
  xdotool mousemove $((mx + mw / 3)) $((entry_y - 20))
  for step in 0 4 8 12 16 20; do
    xdotool mousemove $((mx + mw / 3 + step)) $((entry_y - 20 + step))
  done
  wait_until 8 new_menu 5 && break
done
new_menu 5 || fail "FILE / Recent Files did not open its submenu"
read -r mx my mw mh <<<"$menu"
xdotool mousemove $((mx + mw / 2)) $((my + mh / 2)) click 1

imported() { grep -q "Total Volumes: 1" "$scratch/program.log"; }
wait_until 60 imported || fail "the recent DICOM folder was not imported"
echo "ok   the installed program imports a DICOM folder with the build tree out of its reach"

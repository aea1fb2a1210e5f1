#!/usr/bin/env bash
# The installation: `cmake --install` into a prefix of its own puts the program, its
# libraries, a valid desktop entry, the theme's icons drawn from the program icon and
# valid AppStream metadata there; the installed program runs, and, its folder not
# writable for its user, keeps its settings in the user's configuration folder.
set -uo pipefail
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/capture_lib.sh"
BUILD="$(dirname "$(dirname "$QUILLET")")"
SOURCE="$(cd "$E2E_DIR/../.." && pwd)"
PREFIX="$E2E_TMP/prefix"
ID=example.quillet.Quillet

start_xvfb || exit 1

installed() {
  cmake --install "$BUILD" --prefix "$PREFIX" > "$E2E_TMP/install.log" || { cat "$E2E_TMP/install.log"; fail "the install failed"; }
  local f
  for f in bin/Quillet lib/quillet/libvantle.so lib/quillet/libplatform.so \
           share/applications/$ID.desktop share/metainfo/$ID.metainfo.xml \
           share/icons/hicolor/{16x16,32x32,48x48,256x256}/apps/$ID.png; do
    [ -f "$PREFIX/$f" ] || fail "not installed: $f"
  done
  # The program is the only one: the samples built with it stay in the build.
  [ "$(ls "$PREFIX/bin")" = Quillet ] || fail "more programs installed: $(ls "$PREFIX/bin" | tr '\n' ' ')"
  # The program finds its libraries from where it lies, not from the build.
  ldd "$PREFIX/bin/Quillet" | grep -E 'libvantle|libplatform' | grep -qv "$PREFIX" && fail "libraries from elsewhere"
  appstreamcli validate "$PREFIX/share/metainfo/$ID.metainfo.xml" || fail "the metadata is not valid"
  local entry="$PREFIX/share/applications/$ID.desktop"
  desktop-file-validate "$entry" || fail "the desktop entry is not valid"
  grep -qx 'Name=Quillet' "$entry"
  grep -q '^Name\[ja\]=' "$entry"
  grep -q '^Comment=' "$entry"
  grep -qx 'Categories=Utility;' "$entry"
  grep -qx "Icon=$ID" "$entry"
  grep -qx "Exec=\"$PREFIX/bin/Quillet\" %f" "$entry" || fail "Exec: $(grep Exec "$entry")"
}
run_case "the install puts the program and its desktop files in the prefix" installed

icons_from_the_program_icon() {
  local ico="$SOURCE/app/res/images/quillet.ico" size from scale
  # Each size is the icon's picture of that size, or a smaller one enlarged whole.
  for size in 16 32 48 256; do
    case $size in 16) from=0 scale=1 ;; 32) from=1 scale=1 ;; 48) from=0 scale=3 ;; 256) from=1 scale=8 ;; esac
    convert "$ico[$from]" -filter point -resize "$((scale * 100))%" "$E2E_TMP/want$size.png"
    local diff
    diff=$(compare -metric AE "$E2E_TMP/want$size.png" \
             "$PREFIX/share/icons/hicolor/${size}x${size}/apps/$ID.png" null: 2>&1)
    [ "$diff" = 0 ] || fail "the $size px icon differs in $diff pixels"
  done
}
run_case "the theme's icons are the program icon's pictures" icons_from_the_program_icon

# as_user COMMAND...: runs the command as an ordinary user; root runs it as nobody.
as_user() {
  if [ "$(id -u)" -eq 0 ]; then runuser -u nobody -- "$@"; else "$@"; fi
}

settings_elsewhere() {
  chmod -R a-w "$PREFIX"
  # The user's own folders, under this test's.
  chmod 0755 "$E2E_TMP"
  local home="$E2E_TMP/home" config="$E2E_TMP/config" xdg
  mkdir -p "$home" "$config"
  chmod 0777 "$home" "$config"
  for xdg in "" "$config"; do
    echo "XDG_CONFIG_HOME=$xdg"
    local vars=(HOME="$home")
    [ -n "$xdg" ] && vars+=(XDG_CONFIG_HOME="$xdg")
    as_user env -C "$home" "${vars[@]}" "$PREFIX/bin/Quillet" >"$E2E_TMP/quillet.log" 2>&1 &
    QPID=$!
    track_case "$QPID"
    shown_quillet
    keys alt+F4
    wait_until 20 gone "$QPID" || fail "the program did not end"
    local ini="${xdg:-$home/.config}/quillet/Quillet.ini"
    [ -f "$ini" ] || { cat "$E2E_TMP/quillet.log"; fail "no settings in $ini"; }
    grep -q '^\[Format\]' "$ini" || fail "the settings were not written: $(cat "$ini")"
    [ ! -e "$PREFIX/bin/Quillet.ini" ] || fail "settings beside the program"
  done
  chmod -R u+w "$PREFIX"
}
run_case "the installed program keeps its settings in the configuration folder" settings_elsewhere

cases_summary

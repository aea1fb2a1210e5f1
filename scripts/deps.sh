#!/usr/bin/env bash
# Installs the Debian packages the build, the program and the tests need, when any is
# missing. Usage: deps.sh build|run|test|fuzz
set -euo pipefail
want=(build-essential cmake pkg-config libgtest-dev libgmock-dev libbenchmark-dev
      libpng-dev libx11-dev libxext-dev libxfixes-dev libfreetype-dev libfontconfig-dev libsystemd-dev
      fonts-ipafont-gothic)
case "${1:-build}" in
  run) want+=(xdg-utils) ;;
  test) want+=(xvfb xdotool xclip xsel imagemagick openbox x11-utils x11-xserver-utils python3 trayer
                dbus-daemon python3-dbus python3-gi appstream desktop-file-utils locales uim-xim
                uim-anthy xfonts-base xfonts-intl-japanese xsettingsd) ;;
  fuzz) want+=(clang libclang-rt-dev) ;;
esac
missing=()
for p in "${want[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update
  $sudo apt-get install -y --no-install-recommends "${missing[@]}"
fi

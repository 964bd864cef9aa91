#!/usr/bin/env bash
# Installs the Debian packages the editor and its tests need.
set -euo pipefail
PACKAGES=(cmake ninja-build g++ pkg-config libicu-dev libsqlite3-dev qt6-base-dev qt6-base-dev-tools libgl-dev fonts-dejavu-core
          libgtest-dev libgmock-dev libbenchmark-dev openjdk-17-jdk-headless
          clang-14 libclang-rt-14-dev locales icu-devtools python3-icu
          libexpat1-dev unicode-cldr-core libxml2-utils
          systemd libglib2.0-bin gsettings-desktop-schemas python3
          # what a screen reader hears: an X server with a window manager, the
          # session and accessibility buses, and the reader's own library
          xvfb xauth openbox dbus-daemon at-spi2-core python3-pyatspi gir1.2-atspi-2.0)
missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
if [ "$(id -u)" -eq 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -q
  apt-get install -y -q --no-install-recommends "${missing[@]}"
else
  echo "Please install these Debian packages first (as root):" >&2
  echo "  apt-get install ${missing[*]}" >&2
  exit 1
fi

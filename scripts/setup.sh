#!/bin/sh
# Installs the Debian packages that building, testing and running lanqing need;
# `setup.sh bench` adds what the speed goals compare against (OpenCV, used by
# the benchmark only). Safe to run again: packages already present are left alone.
set -eu

PACKAGES="
build-essential cmake ninja-build pkg-config
qt6-base-dev qt6-base-dev-tools qt6-translations-l10n qt6-svg-dev libgl-dev libglx-dev libopengl-dev
libgtest-dev libgmock-dev libbenchmark-dev
fonts-wqy-zenhei
xvfb xauth xclip
librsvg2-bin poppler-utils libxml2-utils
zlib1g-dev libxcb1-dev
desktop-file-utils appstream shared-mime-info
clang libclang-rt-dev llvm
"
if [ "${1:-}" = bench ]; then
    PACKAGES="$PACKAGES libopencv-dev"
fi

missing=""
for p in $PACKAGES; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing="$missing $p"
    fi
done

if [ -n "$missing" ]; then
    SUDO=""
    if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
    echo "Installing:$missing"
    $SUDO apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends $missing
fi

#!/bin/sh
# Builds lanqing and installs it with its menu entry, icon and AppStream
# description into ~/.local, or into the prefix given:
#   scripts/install.sh            # ~/.local: for this user, no root needed
#   sudo scripts/install.sh /usr/local
set -eu
cd "$(dirname "$0")/.."
prefix="${1:-$HOME/.local}"
./scripts/setup.sh
./scripts/build.sh lanqing lanqing_desktop
cmake --install build --prefix "$prefix"
# Menus and icon caches pick the new entry up at once where the tools exist.
if command -v update-desktop-database >/dev/null 2>&1; then
    update-desktop-database -q "$prefix/share/applications" 2>/dev/null || true
fi
if command -v gtk-update-icon-cache >/dev/null 2>&1; then
    gtk-update-icon-cache -q -t "$prefix/share/icons/hicolor" 2>/dev/null || true
fi
echo "lanqing is installed in $prefix/bin; its menu entry is 岚青 (Lanqing)."
case ":$PATH:" in
*":$prefix/bin:"*) ;;
*) echo "Note: $prefix/bin is not on your PATH; the menu entry works all the same." ;;
esac

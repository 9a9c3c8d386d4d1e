#!/bin/sh
# Draws the gallery of every figure with the batch mode: one picture per
# palette, docs/palette0_gallery.png to docs/palette3_gallery.png and the
# same as SVG pictures drawn from the record (and as PDF files too when
# GALLERY_PDF is set), each figure in a cell labelled with its tool number
# and tooltip. The tools come
# from `lanqing --list-tools`, so a figure shows up as soon as it exists;
# scripts/gallery_recipes.txt says how to draw those that need more than a
# plain drag.
#   scripts/gallery.sh [OUTDIR]          (LANQING=path/to/lanqing to choose the program)
set -eu
here="$(cd "$(dirname "$0")/.." && pwd)"
out="$(mkdir -p "${1:-$here/docs}" && cd "${1:-$here/docs}" && pwd)"
program="${LANQING:-$here/build/src/lanqing}"
if [ ! -x "$program" ]; then
    "$here/scripts/build.sh" lanqing
fi
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

"$program" --list-tools >"$work/tools.txt"
for palette in 0 1 2 3; do
    script="$work/palette${palette}_gallery.txt"
    LC_ALL=C awk -v palette="$palette" -v out="$out/palette${palette}_gallery.png" \
        -f "$here/scripts/gallery.awk" "$here/scripts/gallery_recipes.txt" "$work/tools.txt" \
        >"$script"
    echo "save-vector $out/palette${palette}_gallery.svg" >>"$script"
    if [ -n "${GALLERY_PDF:-}" ]; then
        echo "save-vector $out/palette${palette}_gallery.pdf" >>"$script"
    fi
    if ! "$program" --batch "$script"; then
        cp "$script" "$out/"
        echo "gallery.sh: the script is kept as $out/palette${palette}_gallery.txt" >&2
        exit 1
    fi
done
echo "gallery.sh: wrote $out/palette0_gallery.png to palette3_gallery.png, and .svg"

#!/bin/sh
# Draws the README's pictures of the vector drawings: docs/diagram.svg, the
# example diagram (examples/incline.txt) as an SVG drawing, and
# docs/vector_export.png, the same crop of it as the PNG enlarged 6 times
# pixel for pixel and as the SVG drawn 6 times larger by rsvg-convert. Needs
# ImageMagick's `convert` and librsvg's `rsvg-convert`.
#   scripts/vector_export.sh [OUTDIR]    (LANQING=path/to/lanqing to choose the program)
set -eu
here="$(cd "$(dirname "$0")/.." && pwd)"
out="$(mkdir -p "${1:-$here/docs}" && cd "${1:-$here/docs}" && pwd)"
program="${LANQING:-$here/build/src/lanqing}"
if [ ! -x "$program" ]; then
    "$here/scripts/build.sh" lanqing
fi
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

sed 's/^save .*/save one.png\nsave-vector diagram.svg/' "$here/examples/incline.txt" >"$work/export.txt"
(cd "$work" && "$program" --batch export.txt)
cp "$work/diagram.svg" "$out/diagram.svg"
rsvg-convert -z 6 -o "$work/six.png" "$work/diagram.svg"
convert "$work/one.png" -crop 100x70+150+60 +repage -filter point -resize 600% "$work/a.png"
convert "$work/six.png" -crop 600x420+900+360 +repage "$work/b.png"
convert "$work/a.png" "$work/b.png" -bordercolor white -border 8 +append \
    -bordercolor '#999999' -border 1 "$out/vector_export.png"
echo "vector_export.sh: wrote $out/diagram.svg and $out/vector_export.png"

#!/bin/sh
# Draws docs/finer_export.png: the same crop of the README's example diagram
# (examples/incline.txt) as the canvas shows it, enlarged 4 times pixel for
# pixel, and as the 4x export ("PNG图像，4倍（打印）") draws it. Needs
# ImageMagick's `convert`.
#   scripts/finer_export.sh [OUTDIR]     (LANQING=path/to/lanqing to choose the program)
set -eu
here="$(cd "$(dirname "$0")/.." && pwd)"
out="$(mkdir -p "${1:-$here/docs}" && cd "${1:-$here/docs}" && pwd)"
program="${LANQING:-$here/build/src/lanqing}"
if [ ! -x "$program" ]; then
    "$here/scripts/build.sh" lanqing
fi
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

sed 's/^save .*/save one.png\nsave-scaled 4 four.png/' "$here/examples/incline.txt" >"$work/export.txt"
(cd "$work" && "$program" --batch export.txt)
convert "$work/one.png" -crop 150x100+120+10 +repage -filter point -resize 400% "$work/a.png"
convert "$work/four.png" -crop 600x400+480+40 +repage "$work/b.png"
convert "$work/a.png" "$work/b.png" -bordercolor white -border 8 +append \
    -bordercolor '#999999' -border 1 "$out/finer_export.png"
echo "finer_export.sh: wrote $out/finer_export.png"

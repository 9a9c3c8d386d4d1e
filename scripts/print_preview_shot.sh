#!/bin/sh
# Draws docs/print_preview.png: the print preview ("打印预览…" in the file
# menu) of the README's example diagram (examples/incline.txt, opened as a
# drawing file so that it prints from its record), on a virtual X display,
# reached through the menu with the keys as a teacher would. Needs xvfb-run,
# xdotool and ImageMagick's `import`.
#   scripts/print_preview_shot.sh [OUTDIR]  (LANQING=path/to/lanqing to choose the program)
set -eu
here="$(cd "$(dirname "$0")/.." && pwd)"
out="$(mkdir -p "${1:-$here/docs}" && cd "${1:-$here/docs}" && pwd)"
program="${LANQING:-$here/build/src/lanqing}"
if [ ! -x "$program" ]; then
    "$here/scripts/build.sh" lanqing
fi
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

sed "s|^save .*|save-drawing $work/incline.lqs|" "$here/examples/incline.txt" >"$work/make.txt"
"$program" --batch "$work/make.txt"
xvfb-run -a -s "-screen 0 1600x1000x24" sh -c '
    program=$1 drawing=$2 file=$3
    "$program" "$drawing" &
    pid=$!
    sleep 4
    main=$(xdotool search --pid $pid | tail -1)
    xdotool windowfocus --sync $main 2>/dev/null || true
    # "文件", then "打印预览…", the sixth item.
    xdotool key alt+f
    sleep 0.8
    xdotool key Down Down Down Down Down Return
    sleep 3
    preview=$(xdotool search --onlyvisible --pid $pid | tail -1)
    xdotool windowmove $preview 0 0 windowsize $preview 820 640
    sleep 2
    xdotool mousemove 1599 999
    import -window $preview "$file"
    kill $pid
' shot "$program" "$work/incline.lqs" "$out/print_preview.png"
echo "print_preview_shot.sh: wrote $out/print_preview.png"

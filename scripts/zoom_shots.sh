#!/bin/sh
# Draws docs/zoom_scale1.png, docs/zoom_scale1_5.png and docs/zoom_scale2.png:
# the main window with the README's example diagram (docs/diagram.png) on
# virtual X displays at the scale factors 1, 1.5 and 2, zoomed with the keys
# as a teacher would: 400 % with the pixel grid at 1, 133 % at 1.5 (two
# device pixels a canvas pixel), 200 % at 2. Needs xvfb-run, xdotool, bc and
# ImageMagick's `import`.
#   scripts/zoom_shots.sh [OUTDIR]     (LANQING=path/to/lanqing to choose the program)
set -eu
here="$(cd "$(dirname "$0")/.." && pwd)"
out="$(mkdir -p "${1:-$here/docs}" && cd "${1:-$here/docs}" && pwd)"
program="${LANQING:-$here/build/src/lanqing}"
if [ ! -x "$program" ]; then
    "$here/scripts/build.sh" lanqing
fi

# One shot: SCALE ZOOM-STEPS GRID(yes/no) CROP(WxH+X+Y in logical pixels) FILE
shot() {
    QT_SCALE_FACTOR=$1 xvfb-run -a -s "-screen 0 2000x1400x24" sh -c '
        s=$1 steps=$2 grid=$3 crop=$4 file=$5 program=$6 picture=$7
        at() { echo "$1 * $s / 1" | bc; }
        "$program" "$picture" &
        pid=$!
        sleep 4
        wid=$(xdotool search --pid $pid | tail -1)
        xdotool windowmove $wid 0 0 windowsize $wid $(at 900) $(at 560)
        xdotool windowfocus --sync $wid 2>/dev/null || true
        sleep 1
        i=0
        while [ $i -lt $steps ]; do xdotool key --window $wid ctrl+equal; sleep 0.4; i=$((i + 1)); done
        if [ "$grid" = yes ]; then
            # "视图" in the menu bar, then its last item, "像素网格".
            xdotool mousemove $(at 267) $(at 10) click 1
            sleep 0.6
            xdotool key Up Return
            sleep 0.6
        fi
        xdotool mousemove 1999 1399
        sleep 1
        w=${crop%%x*} rest=${crop#*x}
        h=${rest%%+*} rest=${rest#*+}
        x=${rest%%+*} y=${rest#*+}
        import -window $wid -crop $(at $w)x$(at $h)+$(at $x)+$(at $y) +repage "$file"
        kill $pid
    ' shot "$1" "$2" "$3" "$4" "$5" "$program" "$here/docs/diagram.png"
    echo "zoom_shots.sh: wrote $5"
}

shot 1 4 yes 900x560+0+0 "$out/zoom_scale1.png"
shot 1.5 1 no 560x300+100+260 "$out/zoom_scale1_5.png"
shot 2 2 no 440x240+200+320 "$out/zoom_scale2.png"

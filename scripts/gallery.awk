# Writes the batch script of one palette's gallery (see gallery.sh). Reads
# the recipes first, then the tool list (number, tab, tooltip).
#   awk -v palette=P -v out=FILE -f gallery.awk RECIPES TOOLS
# Byte-wise (LC_ALL=C): a UTF-8 character is its lead byte and the
# continuation bytes after it.

BEGIN {
    FS = "\t"
    columns = 8
    cellWidth = 150   # the figure's box is 130 wide, centred
    cellHeight = 150
    labelHeight = 50  # three lines of the canvas font
    lineHeight = 15
    labelUnits = 22   # half-widths of a Chinese character a label line holds
}

# The label in lines of at most labelUnits: Latin letters count one, other
# characters two.
function wrap(text, lines,    n, i, c, units, width, line) {
    n = 0
    line = ""
    width = 0
    for (i = 1; i <= length(text); i++) {
        c = substr(text, i, 1)
        if (c >= "\200" && c < "\300") {
            line = line c
            continue
        }
        units = c < "\200" ? 1 : 2
        if (width + units > labelUnits && line != "") {
            lines[++n] = line
            line = ""
            width = 0
            if (c == " ")
                continue
        }
        line = line c
        width += units
    }
    if (line != "")
        lines[++n] = line
    return n
}

# A recipe line moved into place: the coordinates of the pointer commands
# shifted by (dx, dy), comments dropped.
function place(line, dx, dy,    w, n, i, count, result) {
    sub(/#.*/, "", line)
    n = split(line, w, " ")
    if (n == 0)
        return ""
    count = 0
    if (w[1] == "drag")
        count = 4
    else if (w[1] ~ /^(press|move|release|block-press|block-move|block-release|label)$/)
        count = 2
    result = w[1]
    for (i = 2; i <= n; i++) {
        if (i - 1 <= count)
            w[i] += (i % 2 == 0) ? dx : dy
        result = result " " w[i]
    }
    return result
}

FNR == NR {
    if ($0 ~ /^\[[0-9]+\][ \t]*$/) {
        current = substr($0, 2, index($0, "]") - 2) + 0
        recipe[current] = ""
    } else if ($0 !~ /^[ \t]*(#.*)?$/) {
        recipe[current] = recipe[current] $0 "\n"
    }
    next
}

{
    tool = $1 + 0
    if (tool > 0 && int((tool - 1) / 50) == palette) {
        tools[count++] = tool
        tooltip[tool] = $2
    }
}

END {
    rows = int((count + columns - 1) / columns)
    if (rows == 0)
        rows = 1
    print "# The figures of palette " palette ", drawn by scripts/gallery.sh"
    print "canvas " columns * cellWidth " " rows * cellHeight
    for (i = 0; i < count; i++) {
        tool = tools[i]
        x = (i % columns) * cellWidth
        y = int(i / columns) * cellHeight
        print "# tool " tool
        n = wrap(tool " " tooltip[tool], lines)
        for (k = 1; k <= n; k++)
            print "label " x + 3 " " y + 2 + (k - 1) * lineHeight " " lines[k]
        body = (tool in recipe) ? recipe[tool] : "tool " tool "\ndrag 15 5 115 85\n"
        m = split(body, steps, "\n")
        for (k = 1; k <= m; k++) {
            step = place(steps[k], x + 10, y + labelHeight)
            if (step != "")
                print step
        }
        print "tool 0"
        print "line-style 4"
        print "fill-style 2"
    }
    print "save " out
}

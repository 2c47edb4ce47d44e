#!/usr/bin/env bash
# Sets the program's painting and printing of chosen passages beside LilyPond's engraving of the
# same music, one PNG per passage, for a person to compare what a musician reads.
#   scripts/engraving-compare.sh [OUTDIR] [BUILDDIR]
# LUMICORD_COMPARE_SEEDS="12,40" adds the generated-music test's passages of those seeds.
# OUTDIR (default engraving-compare/) receives per passage NAME-compare.png (above: the slot as the
# slot list paints it, at twice the size, beside LilyPond's picture; below: the pages the riff
# page's Print command makes of it) and the pieces it was made from. Needs lilypond and pdftoppm
# (poppler-utils). LilyPond is a reference picture only: nothing of it goes into the program.
set -euo pipefail

here="$(cd "$(dirname "$0")/.." && pwd)"
out="${1:-engraving-compare}"
build="${2:-$here/build}"

for tool in lilypond pdftoppm; do
    if ! command -v "$tool" >/dev/null; then
        echo "engraving-compare: $tool is not installed" >&2
        exit 1
    fi
done

cmake --build "$build" --target engraving_compare -j 4 >/dev/null
mkdir -p "$out"
out="$(cd "$out" && pwd)"
mapfile -t names < <(QT_QPA_PLATFORM=offscreen "$build/bin/engraving_compare" "$out" "$here")

for name in "${names[@]}"; do
    base="$out/$name"
    rm -f "$base"-page-*.png "$base"-lilypond*.png
    # Printed pages at 144 dots per inch: twice the points the slot is laid out in.
    pdftoppm -r 144 -png "$base-print.pdf" "$base-page"
    (cd "$out" && lilypond -dno-point-and-click -dcrop -dresolution=288 --png -o "$name-lilypond" "$name.ly" \
        >"$name-lilypond.log" 2>&1) || echo "engraving-compare: lilypond failed on $name (see $name-lilypond.log)" >&2
done
QT_QPA_PLATFORM=offscreen "$build/bin/engraving_compare" --join "$out" "${names[@]}"
printf '%s\n' "${names[@]/%/-compare.png}"

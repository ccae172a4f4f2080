#!/usr/bin/env bash
# make-atlas MAKE_ATLAS WORK: a run that fails after writing new pages leaves
# no index beside them (an old one would place pictures by the old layout);
# the next run writes it again.
set -euo pipefail
tool=$1
work=$2
rm -rf "$work"
mkdir -p "$work/pictures"
cd "$work"
# A grey picture of W x H as PPM, which the tool reads whatever its name.
picture() { { printf 'P6\n%d %d\n255\n' "$2" "$3"; head -c $(($2 * $3 * 3)) /dev/zero | tr '\0' '\200'; } > "pictures/$1"; }
picture a.png 20 10
picture b.png 12 16
printf 'Scene\ta.png\nScene\tb.png\n' > uses.tsv
run() { "$tool" --pictures pictures --uses uses.tsv --out out > /dev/null; }

run
grep -q "^b.png	.*	12	16	1$" out/atlas.tsv || { echo "first run: no b.png line"; exit 1; }
picture b.png 30 12
mkdir out/atlas.tsv.tmp  # the index cannot be written
if run 2> /dev/null; then echo "a run that could not write its index succeeded"; exit 1; fi
[ ! -e out/atlas.tsv ] || { echo "an index of the last run lies beside the new pages"; exit 1; }
rmdir out/atlas.tsv.tmp
run
grep -q "^b.png	.*	30	12	1$" out/atlas.tsv || { echo "the next run wrote no index of the new pictures"; exit 1; }
rm -rf "$work"
echo "atlas-failed-run: ok"

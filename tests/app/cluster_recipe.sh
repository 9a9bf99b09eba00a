#!/bin/bash
# The GNU parallel recipe of docs/cluster.md on this machine: three shards side by side convert
# every file of the collection exactly once, with the batch and with a script.
set -euo pipefail
quillory=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/photos"
"$quillory" render --sample --style 1 --seed 1 -o "$work/photos/photo1.jpg"
for i in 2 3 4 5; do cp "$work/photos/photo1.jpg" "$work/photos/photo$i.jpg"; done
cd "$work/photos"
parallel "$quillory" batch --style 1 --seed 1 --jobs 1 --shard {}/3 -o "$work/drawings" '*.jpg' \
  ::: 1 2 3
count=$(ls "$work/drawings" | wc -l)
[ "$count" -eq 5 ] || { echo "expected 5 drawings, found $count"; exit 1; }
for i in 1 2 3 4 5; do
  [ -s "$work/drawings/Quillory - photo$i.jpg" ] || { echo "photo$i.jpg was not converted"; exit 1; }
done
# The script form: a script of one line (style 1) over the same shards.
printf '%s\r\n' 7 2 Action 'Pencil sketch 2' 1 '' 2 '' 3 '' 4 '' 5 '' '' 1 > "$work/one.qls"
parallel "$quillory" script "$work/one.qls" --seed 1 --jobs 1 --shard {}/3 -o "$work/scripted" \
  '*.jpg' ::: 1 2 3
count=$(ls "$work/scripted" | wc -l)
[ "$count" -eq 5 ] || { echo "script: expected 5 drawings, found $count"; exit 1; }

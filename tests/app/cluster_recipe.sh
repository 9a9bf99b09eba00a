#!/bin/bash
# The GNU parallel recipe of docs/cluster.md on this machine: three shards side by side convert
# every file of the collection exactly once.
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

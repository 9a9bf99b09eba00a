#!/usr/bin/env bash
# Whole renders against the tools a user would pick instead, in one run: processor time (user +
# system), wall time and peak memory of each process, the median of RUNS runs (default 3).
#
#   bench/compare.sh [PHOTO]            the table for the photograph (default: the benchmark photo)
#   THREADS=1 bench/compare.sh          Quillory on one thread
#   JOBS="10 17" bench/compare.sh       only some rows (style numbers, jpeg, png)
#
# The reference commands run only where their program is installed (libjpeg-turbo-progs,
# libvips-tools, python3-opencv, imagemagick, gmic); their rows say "missing" otherwise.
set -u
here=$(cd "$(dirname "$0")/.." && pwd)
photo=${1:-${QUILLORY_BENCH_PHOTO:-$here/../shared/photos/bird_12mp_4000x3000.jpg}}
quillory=${QUILLORY:-$here/build/quillory}
runs=${RUNS:-3}
threads=${THREADS:-}
jobs=${JOBS:-"jpeg png 0 1 4 8 9 10 15 16 17 20"}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

if [ ! -r "$photo" ]; then echo "compare.sh: cannot read the photograph $photo" >&2; exit 1; fi
if [ ! -x "$quillory" ]; then echo "compare.sh: build Quillory first ($quillory)" >&2; exit 1; fi

# One measured command: prints "cpu wall peakMB" (the median run by processor time).
measure() {
  local i line
  for ((i = 0; i < runs; i++)); do
    /usr/bin/time -f '%U %S %e %M' -o "$out/time" "$@" >/dev/null 2>"$out/err" || {
      echo "failed"; return; }
    awk '{printf "%.2f %.2f %.0f\n", $1 + $2, $3, $4 / 1024}' "$out/time"
  done | sort -n | sed -n "$(((runs + 1) / 2))p"
}

quillory_row() {  # style output
  local env=()
  [ -n "$threads" ] && env=(env QUILLORY_THREADS="$threads")
  measure "${env[@]}" "$quillory" render "$photo" -o "$out/$2" --style "$1" --seed 1 --overwrite
}

have() { command -v "$1" >/dev/null 2>&1; }
opencv() { /usr/bin/python3 -c "import cv2" 2>/dev/null; }
# An OpenCV script on the photograph (sys.argv[1]) writing sys.argv[2], measured.
py() { measure /usr/bin/python3 -c "import cv2, sys; $1" "$photo" "$out/ref.png"; }

reference() {  # job
  case $1 in
    jpeg) have djpeg && have cjpeg && measure sh -c "djpeg '$photo' | cjpeg -quality 92 > '$out/ref.jpg'" && return ;;
    png) have vips && measure vips copy "$photo" "$out/ref.png[compression=3]" && return ;;
    0) opencv && py "g, c = cv2.pencilSketch(cv2.imread(sys.argv[1])); cv2.imwrite(sys.argv[2], g)" && return ;;
    1) have /usr/bin/convert && measure /usr/bin/convert "$photo" -charcoal 2 "$out/ref.png" && return ;;
    4) opencv && py "cv2.imwrite(sys.argv[2], cv2.xphoto.oilPainting(cv2.imread(sys.argv[1]), 7, 1))" && return ;;
    8) opencv && py "cv2.imwrite(sys.argv[2], cv2.stylization(cv2.imread(sys.argv[1])))" && return ;;
    9) have /usr/bin/convert && measure /usr/bin/convert "$photo" -paint 4 "$out/ref.png" && return ;;
    10) have gmic && measure gmic "$photo" pixelize 20 -o "$out/ref.png" && return ;;
    17) have gmic && measure gmic "$photo" cartoon 3,200,20,0.25,1.5,8 -o "$out/ref.png" && return ;;
  esac
  case $1 in jpeg | png | 0 | 1 | 4 | 8 | 9 | 10 | 17) echo "missing" ;; *) echo "-" ;; esac
}

label() {
  case $1 in
    jpeg) echo "open a JPEG, save as JPEG" ;; png) echo "open a JPEG, save as PNG" ;;
    *) echo "style $1" ;;
  esac
}

printf '%-28s %-24s %-24s %s\n' "job" "Quillory cpu/wall/MB" "reference cpu/wall/MB" "cpu ratio"
for job in $jobs; do
  case $job in
    jpeg) mine=$(quillory_row 14 out.jpg) ;;
    png) mine=$(quillory_row 14 out.png) ;;
    *) mine=$(quillory_row "$job" out.png) ;;
  esac
  ref=$(reference "$job")
  ratio=$(awk -v a="${mine%% *}" -v b="${ref%% *}" \
    'BEGIN { if (b + 0 > 0 && a + 0 > 0) printf "%.2f", a / b; else print "-" }')
  printf '%-28s %-24s %-24s %s\n' "$(label "$job")" "$mine" "$ref" "$ratio"
done

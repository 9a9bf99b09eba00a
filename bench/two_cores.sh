#!/usr/bin/env bash
# What two cores give each style, on a machine that other work shares: the calling thread's share
# of all processor samples of a render on two threads. It does the serial work and, when the row
# blocks split evenly, half of the parallel work, so the share estimates the two-core wall time
# against one thread (the target for styles whose rows are independent is at most 0.6).
#
#   bench/two_cores.sh [PHOTO]          every style
#   STYLES="0 18 23" bench/two_cores.sh only some
#
# Needs perf (linux-perf). The figures move by about 0.02 from run to run.
set -u
here=$(cd "$(dirname "$0")/.." && pwd)
photo=${1:-${QUILLORY_BENCH_PHOTO:-$here/../shared/photos/bird_12mp_4000x3000.jpg}}
quillory=${QUILLORY:-$here/build/quillory}
styles=${STYLES:-$(seq 0 25)}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

if ! command -v perf >/dev/null; then echo "two_cores.sh: perf is not installed" >&2; exit 1; fi
if [ ! -r "$photo" ]; then echo "two_cores.sh: cannot read the photograph $photo" >&2; exit 1; fi
if [ ! -x "$quillory" ]; then echo "two_cores.sh: build Quillory first ($quillory)" >&2; exit 1; fi

printf '%-6s %8s %9s\n' style samples estimate
for s in $styles; do
  if ! QUILLORY_THREADS=2 perf record -q -e cpu-clock -o "$out/perf.data" "$quillory" render \
      "$photo" -o "$out/out.png" --style "$s" --seed 1 --overwrite >/dev/null 2>&1; then
    printf '%-6s %8s\n' "$s" failed
    continue
  fi
  # One line per thread: its share and sample count; the calling thread has the most.
  perf report -i "$out/perf.data" --no-children --sort pid -n 2>/dev/null | grep -v '^#' |
    grep '%' | awk -v s="$s" '{ n[NR] = $2; t += $2 }
      END { m = 0; for (i in n) if (n[i] > m) m = n[i]; printf "%-6s %8d %9.2f\n", s, t, m / t }'
done

#!/usr/bin/env bash
# Builds and runs every benchmark, each side beside its reference, and keeps
# what each printed in <build>/bench-results/. The ratio tables (ours / ref,
# minimum and median of the pairs) close each program's output.
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${1:-build}
scripts/setup.sh
scripts/build.sh "$dir"
out="$dir/bench-results"
mkdir -p "$out"
bin="$dir/stage/bin"
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
# Short repetitions: the pairs, not the length of each, make a figure fair.
quick=(--benchmark_min_time=0.05)
for b in bench_shape locale_bench batch_bench java_bench winini_bench glibc_bench providers_bench \
         startup_bench notebook_bench numeric_bench advanced_bench clock_bench; do
  [ -x "$bin/$b" ] || continue
  echo "== $b"
  case "$b" in
    bench_shape|locale_bench) "$bin/$b" "${quick[@]}" >"$out/$b.txt" 2>&1 ;;
    # To the first frame on an X server of its own (and offscreen beside it).
    startup_bench) xvfb-run -a -s "-screen 0 1280x1024x24" "$bin/$b" >"$out/$b.txt" 2>&1 ;;
    *) "$bin/$b" >"$out/$b.txt" 2>&1 ;;
  esac
  # The ratio table closes the output of each program.
  if grep -q '^case (ours / ref)' "$out/$b.txt"; then
    sed -n '/^case (ours \/ ref)/,$p' "$out/$b.txt"
  else
    tail -n 6 "$out/$b.txt"
  fi
done

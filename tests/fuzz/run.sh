#!/usr/bin/env bash
# Builds the fuzz targets of the text routines and the XML reader with clang's libFuzzer, ASan
# and UBSan into build-fuzz/, runs each for a bounded time and fails on any
# finding. FUZZ_SECONDS sets the time per target (default 20).
set -euo pipefail
cd "$(dirname "$0")/../.."
out=build-fuzz
seconds=${FUZZ_SECONDS:-20}
cxx=${FUZZ_CXX:-clang++-14}
mkdir -p "$out/obj" "$out/artifacts"

flags=(-std=c++20 -O1 -g -I. -fno-omit-frame-pointer -fsanitize=address,undefined
       -fno-sanitize-recover=all -Wall -Wextra)
read -r -a icu_cflags <<<"$(pkg-config --cflags icu-uc icu-i18n)"
read -r -a icu_libs <<<"$(pkg-config --libs icu-uc icu-i18n)"

# The classification table is made at build time, as in the normal build.
mkdir -p "$out/gen"
"$cxx" -std=c++20 -O1 -I. "${icu_cflags[@]}" host/text/gen/chartype_gen.cpp "${icu_libs[@]}" \
  -o "$out/gen/chartype_gen"
"$out/gen/chartype_gen" "$out/gen/chartype_table.inc"
flags+=(-I"$out/gen")

# The text routines and the fuzz targets must build without warnings; the
# host sources are held to that by the normal build's compiler.
own=(taverin/shape/*.cpp taverin/convert/*.cpp)
# The kernel whole, since its parts reach each other (settings recover an
# interrupted rewrite), and text stands on kernel only.
host_sources=(host/text/*.cpp host/kernel/*.cpp)
objects=()
pids=()
for src in "${own[@]}" "${host_sources[@]}"; do
  obj="$out/obj/$(echo "$src" | tr / _).o"
  extra=(-Werror)
  case "$src" in host/*) extra=() ;; esac
  "$cxx" "${flags[@]}" "${extra[@]}" -fsanitize=fuzzer-no-link "${icu_cflags[@]}" -c "$src" \
    -o "$obj" &
  pids+=($!)
  objects+=("$obj")
done
for pid in "${pids[@]}"; do wait "$pid"; done

build_target() {  # name source [defines...]
  local name=$1 src=$2
  shift 2
  "$cxx" "${flags[@]}" -Werror -fsanitize=fuzzer "$@" "${icu_cflags[@]}" "$src" "${objects[@]}" \
    "${icu_libs[@]}" -o "$out/$name"
}
build_target fuzz_shape tests/fuzz/fuzz_shape.cpp
build_target fuzz_unshape tests/fuzz/fuzz_unshape.cpp
build_target fuzz_isbidi tests/fuzz/fuzz_isbidi.cpp
build_target fuzz_bidiorder tests/fuzz/fuzz_bidiorder.cpp
build_target fuzz_orderbidi tests/fuzz/fuzz_orderbidi.cpp
build_target fuzz_convert_to tests/fuzz/fuzz_convert.cpp
build_target fuzz_convert_from tests/fuzz/fuzz_convert.cpp -DFUZZ_FROM_UNI
build_target fuzz_codepage tests/fuzz/fuzz_codepage.cpp
# The XML reader of files from outside, on expat alone.
"$cxx" "${flags[@]}" -Werror -fsanitize=fuzzer tests/fuzz/fuzz_xml.cpp host/locale/locale_xml.cpp \
  $(pkg-config --libs expat) -o "$out/fuzz_xml"
targets=(fuzz_shape fuzz_unshape fuzz_isbidi fuzz_bidiorder fuzz_orderbidi fuzz_convert_to
         fuzz_convert_from fuzz_codepage fuzz_xml)

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
host=$(mktemp -d)
trap 'rm -rf "$host"' EXIT
export TAVERIN_HOST=$host

pids=()
for t in "${targets[@]}"; do
  mkdir -p "$out/corpus/$t"
  "$out/$t" -max_total_time="$seconds" -max_len=12000 -timeout=10 -print_final_stats=1 \
    -artifact_prefix="$out/artifacts/$t-" "$out/corpus/$t" >"$out/$t.log" 2>&1 &
  pids+=($!)
done
failed=0
for i in "${!targets[@]}"; do
  if wait "${pids[$i]}"; then
    echo "${targets[$i]}: $(grep -m1 -o 'stat::number_of_executed_units: *[0-9]*' "$out/${targets[$i]}.log" || true)"
  else
    echo "${targets[$i]}: FAILED" >&2
    tail -n 60 "$out/${targets[$i]}.log" >&2
    failed=1
  fi
done
exit $failed

#!/usr/bin/env bash
# Runs each test program of a build whole, in one process, as a developer
# would: a test that passes alone but fails in company fails here.
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${1:-build}; shift || true
failed=()
for program in "$dir"/stage/bin/*_tests; do
  echo "== $(basename "$program") $*"
  if ! QT_QPA_PLATFORM=offscreen timeout 900 "$program" --gtest_brief=1 "$@"; then
    failed+=("$(basename "$program")")
  fi
done
if [ ${#failed[@]} -gt 0 ]; then
  echo "failed when run whole: ${failed[*]}" >&2
  exit 1
fi

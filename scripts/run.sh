#!/usr/bin/env bash
# Sets up, builds and starts the editor. Arguments go to the program.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh build
exec build/stage/bin/taverin "$@"

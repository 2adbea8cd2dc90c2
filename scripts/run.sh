#!/usr/bin/env bash
# Builds the desktop program (and only what it needs) and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh tinda
exec build/bin/tinda "$@"

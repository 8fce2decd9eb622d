#!/usr/bin/env bash
# Installs what is missing, builds, runs every test suite offscreen and every
# benchmark once on small input. Exits non-zero on any failure.
set -euo pipefail
source "$(dirname "$0")/scripts/prepare.sh"
lumadex_install_packages
lumadex_build -DLUMADEX_TESTS=ON -DLUMADEX_BENCH=ON
export QT_QPA_PLATFORM=offscreen
export QTWEBENGINE_CHROMIUM_FLAGS="--no-sandbox --disable-gpu"
ctest --test-dir "$LUMADEX_BUILD" --output-on-failure -j "$(nproc)"
"$LUMADEX_ROOT/scripts/run-benchmarks.sh" "$LUMADEX_BUILD/bench"

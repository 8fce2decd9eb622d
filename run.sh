#!/usr/bin/env bash
# Installs what is missing, builds, and starts Lumadex on its default data.
set -euo pipefail
source "$(dirname "$0")/scripts/prepare.sh"
lumadex_install_packages
lumadex_build -DLUMADEX_TESTS=OFF -DLUMADEX_BENCH=OFF
program="$LUMADEX_BUILD/app/lumadex"
# The web view's engine refuses to start its sandbox as root.
if [ "$(id -u)" -eq 0 ] && [[ "${QTWEBENGINE_CHROMIUM_FLAGS:-}" != *--no-sandbox* ]]; then
  echo "Running as root: the web view runs without its sandbox."
  export QTWEBENGINE_CHROMIUM_FLAGS="--no-sandbox ${QTWEBENGINE_CHROMIUM_FLAGS:-}"
fi
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display is set: starting Lumadex under xvfb-run."
  exec xvfb-run -a -s "-screen 0 1280x1024x24" "$program"
fi
exec "$program"

#!/usr/bin/env bash
# Installs what is missing, builds Brannock and starts it in a setup folder: the one given
# (holding Setup.DB and dravik.exe), else a fresh one made from the project's own files.
set -euo pipefail
source "$(dirname "$0")/scripts/prepare.sh"
lumadex_install_packages
cmake -S "$LUMADEX_ROOT" -B "$LUMADEX_BUILD" -G Ninja -DLUMADEX_TESTS=ON
cmake --build "$LUMADEX_BUILD" --target brannock make_setup_folder
folder="${1:-}"
if [ -z "$folder" ]; then
  folder="$LUMADEX_BUILD/brannock-setup"
  rm -rf "$folder"
  echo "Preparing a setup folder in $folder."
  "$LUMADEX_BUILD/tests/support/make_setup_folder" "$folder" "$LUMADEX_BUILD/setup/brannock"
else
  # Brannock takes the folder it is started from for the setup folder.
  cp -f "$LUMADEX_BUILD/setup/brannock" "$folder/brannock"
fi
program="$folder/brannock"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display is set: starting Brannock under xvfb-run."
  exec xvfb-run -a -s "-screen 0 1280x1024x24" "$program"
fi
exec "$program"

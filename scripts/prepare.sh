#!/usr/bin/env bash
# Installs the Debian packages the build needs (only those missing) and builds
# the project in build/. Sourced by run.sh and test.sh.
set -euo pipefail

LUMADEX_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
LUMADEX_BUILD="${LUMADEX_BUILD:-$LUMADEX_ROOT/build}"

LUMADEX_PACKAGES=(
  cmake ninja-build g++ pkg-config
  qt6-base-dev qt6-webengine-dev libgl-dev
  libsqlite3-dev libturbojpeg0-dev libjpeg62-turbo-dev libcrypt-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth fonts-noto-cjk
  lhasa xdg-utils qt6-translations-l10n
)

lumadex_install_packages() {
  local missing=()
  for pkg in "${LUMADEX_PACKAGES[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed'; then
      missing+=("$pkg")
    fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=()
  [ "$(id -u)" -ne 0 ] && sudo=(sudo)
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

lumadex_build() {
  cmake -S "$LUMADEX_ROOT" -B "$LUMADEX_BUILD" -G Ninja "$@"
  cmake --build "$LUMADEX_BUILD"
}

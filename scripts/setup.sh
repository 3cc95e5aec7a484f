#!/usr/bin/env bash
# Installs the Debian packages the game builds on (only the missing ones) and configures a build.
# Usage: scripts/setup.sh [preset...]   (default: release; "web" sets up and builds the browser
# version through scripts/setup_web.sh)
#        scripts/setup.sh --packages-only   installs the packages of the desktop and the web builds
#        and configures nothing
set -euo pipefail
cd "$(dirname "$0")/.."
# The compiler cache keys on paths relative to the checkout, so every clone and worktree shares it.
export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$PWD}

packages=(
  build-essential cmake ninja-build pkg-config ccache
  libsdl2-dev libsdl2-mixer-dev libepoxy-dev libbullet-dev librecast-dev libglm-dev
  libsqlite3-dev nlohmann-json3-dev libcurl4-openssl-dev libssl-dev openssl libfmt-dev libcli11-dev libstb-dev
  fonts-dejavu-core googletest libgtest-dev libgmock-dev libbenchmark-dev
  libboost-dev libsigc++-3.0-dev
  libpq-dev postgresql sqlite3 wrk curl
  libegl1 libegl-mesa0 libgl1-mesa-dri
  python3 clang-tidy clang-format
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  if [[ $(id -u) -eq 0 ]]; then sudo=(); else sudo=(sudo); fi
  export DEBIAN_FRONTEND=noninteractive
  "${sudo[@]}" apt-get update -qq
  "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

if [[ ${1:-} == --packages-only ]]; then
  exec scripts/setup_web.sh --packages-only
fi

presets=("$@")
((${#presets[@]})) || presets=(release)
for preset in "${presets[@]}"; do
  if [[ $preset == web ]]; then
    scripts/setup_web.sh
    # shellcheck source=scripts/web_env.sh
    source scripts/web_env.sh
  fi
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset"
done

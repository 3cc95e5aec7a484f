#!/usr/bin/env bash
# Sets everything up and starts the game: in a window when a display exists, headless otherwise.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh release
exe=build/release/apps/mzfootball/mzfootball
if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
  echo "No display found: running headless with the bot playing (pass options to change this)."
  (($#)) || set -- --headless --autoplay --levels 3
fi
exec "$exe" "$@"

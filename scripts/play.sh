#!/usr/bin/env bash
# Sets everything up and starts the game: in a window when a display exists, headless otherwise.
# scripts/play.sh --web [--port N]: builds the web version and serves it on a loopback address
# (printed) until Ctrl+C; open that address in a browser.
set -euo pipefail
cd "$(dirname "$0")/.."
if [[ ${1:-} == --web ]]; then
  shift
  port=0
  if [[ ${1:-} == --port ]]; then port=${2:?--port needs a number}; shift 2; fi
  out=$(scripts/build_web.sh)
  echo "Serving the web version; open the address below in a browser (Ctrl+C stops it)."
  echo "Add ?leaderboard=URL&leaderboard-key=KEY to play on a leaderboard (the service must allow this page's origin)."
  exec python3 scripts/web_server.py "$out" --port "$port"
fi
scripts/setup.sh release
exe=build/release/apps/mzfootball/mzfootball
if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
  echo "No display found: running headless with the bot playing (pass options to change this)."
  (($#)) || set -- --headless --autoplay --levels 3
fi
exec "$exe" "$@"

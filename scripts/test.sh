#!/usr/bin/env bash
# Sets everything up and runs every test: the layer and format checks, clang-tidy over the release
# build, the suites in release and under the sanitizers (AddressSanitizer with
# UndefinedBehaviorSanitizer; the suites with threads again under ThreadSanitizer), then each
# benchmark briefly once so they keep working, and the web version in headless Chromium.
set -euo pipefail
cd "$(dirname "$0")/.."
export MZ_WERROR=${MZ_WERROR:-ON}
scripts/check_layers.py
scripts/check_format.sh
scripts/setup.sh release
scripts/clang_tidy.py build/release
scripts/setup.sh asan tsan

ctest --preset release
ctest --preset asan
ctest --preset tsan

for b in build/release/bench/bench_*; do
  [[ -x $b ]] || continue
  echo "== $(basename "$b")"
  "$b" --benchmark_min_time=0.01 >/dev/null
done
# The browser version: built for the web (its libraries are cached outside the checkout) and
# played in headless Chromium.
web_out=$(scripts/build_web.sh)
node tests/web/smoke_test.js "$web_out"
# A player's round by mouse and by touch: profile, a tic-tac-toe level, the first merge level, reload.
node tests/web/play_test.js "$web_out" mouse
node tests/web/play_test.js "$web_out" touch
# The page on a local leaderboard that allows its origin, then with the service stopped.
node tests/web/leaderboard_test.js "$web_out" build/release/apps/mzleaderboard/mzleaderboard
# The bot's 16 levels in the page next to the desktop build's: the same result lines, the heap, the
# frame work.
node tests/web/bot_test.js "$web_out" build/release/apps/mzfootball/mzfootball
echo "All suites and benchmarks ran."

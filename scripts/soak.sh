#!/usr/bin/env bash
# Memory soak: the bot plays LEVELS headless levels (default 25000) in one run, and the resident
# memory after the last of them must be within 10% of what the run held after BASE levels (default
# 250). Prints the resident size every EVERY levels. Not part of CI (25,000 levels take minutes).
#   scripts/soak.sh [LEVELS] [BASE] [EVERY]     (builds nothing: uses build/release)
set -euo pipefail
cd "$(dirname "$0")/.."
levels=${1:-25000}
base=${2:-250}
every=${3:-2500}
exe=${MZ_EXE:-build/release/apps/mzfootball/mzfootball}
[[ -x $exe ]] || { echo "soak: no executable at $exe (build the release preset first)" >&2; exit 2; }
(( levels > base )) || { echo "soak: LEVELS must be above BASE" >&2; exit 2; }

rss() { awk '/^VmRSS:/ {print $2}' "/proc/$1/status" 2>/dev/null || echo 0; }

coproc GAME { exec "$exe" --headless --fresh --autoplay --levels "$levels" --seed 20261223 2>/dev/null; }
pid=$GAME_PID
n=0 baseKb=0 lastKb=0
start=$SECONDS
# The run quits right after its last result line, so the last sample is taken one level before.
while IFS= read -r _ <&"${GAME[0]}"; do
  n=$((n + 1))
  if (( n < levels && (n == base || n % every == 0 || n == levels - 1) )); then
    kb=$(rss "$pid")
    (( n == base )) && baseKb=$kb
    (( n == levels - 1 )) && lastKb=$kb
    echo "soak: $n levels, resident ${kb} KB, $((SECONDS - start)) s"
  fi
done
wait "$pid" || { echo "soak: the run failed" >&2; exit 1; }
(( n == levels )) || { echo "soak: the run ended after $n of $levels levels" >&2; exit 1; }
limit=$((baseKb + baseKb / 10))
echo "soak: after $base levels ${baseKb} KB, after $((levels - 1)) levels ${lastKb} KB (limit ${limit} KB)"
if (( lastKb > limit )); then
  echo "soak: memory grew by more than 10%" >&2
  exit 1
fi

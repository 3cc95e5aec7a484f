#!/usr/bin/env bash
# Sets everything up and runs every test: the layer and format checks, clang-tidy over the release
# build, the suites in release and under the sanitizers (AddressSanitizer with
# UndefinedBehaviorSanitizer; the suites with threads again under ThreadSanitizer), then each
# benchmark briefly once so they keep working, and the web version in headless Chromium.
#
# Once the packages are in, two long stages run beside the desktop ones, niced so that the
# desktop stages keep the cores first: the web build (emcc, with its own library cache) and
# clang-tidy (after the release build, whose dependency log it reads). Each stage's wall time is
# printed as it ends and again, all together, at the end (also when a stage fails).
set -euo pipefail
cd "$(dirname "$0")/.."
export MZ_WERROR=${MZ_WERROR:-ON}
logs=build/test-logs
rm -rf "$logs" && mkdir -p "$logs"

now_us() { echo "${EPOCHREALTIME/[.,]/}"; }
seconds_since() {  # args: start (from now_us); prints the seconds since, to a tenth
  local d=$(($(now_us) - $1))
  printf '%d.%d' $((d / 1000000)) $((d / 100000 % 10))
}
started=$(now_us)
times=()
note_time() {  # args: line
  times+=("$1")
  echo "== time: $1"
}

# Runs a stage in the foreground and notes its time.
stage() {  # args: name, command...
  local name=$1 at
  at=$(now_us)
  shift
  echo "== $name"
  "$@"
  note_time "$(printf '%8s s  %s' "$(seconds_since "$at")" "$name")"
}

# Starts a stage in the background, niced, in a process group of its own, with its output in
# $logs/<id>.log; `finish` waits for it.
declare -A bg_pid bg_name
background() {  # args: id, name, command...
  local id=$1 name=$2
  shift 2
  echo "== $name (in the background: $logs/$id.log)"
  set -m
  (
    at=$(now_us)
    rc=0
    nice -n 5 "$@" >"$logs/$id.log" 2>&1 || rc=$?
    seconds_since "$at" >"$logs/$id.seconds"
    exit "$rc"
  ) &
  bg_pid[$id]=$!
  set +m
  bg_name[$id]=$name
}
# Waits for background stage $1: shows its output and notes its time; its failure fails the run.
finish() {
  local id=$1 rc=0
  wait "${bg_pid[$id]}" || rc=$?
  unset "bg_pid[$id]"
  echo "== ${bg_name[$id]} (background) ended:"
  cat "$logs/$id.log"
  note_time "$(printf '%8s s  %s [background]' "$(cat "$logs/$id.seconds" 2>/dev/null || echo '?')" "${bg_name[$id]}")"
  return "$rc"
}

# At the end, also of a failed run: the background stages still running are stopped, and every
# stage's time is shown.
report() {
  local rc=$? id
  for id in "${!bg_pid[@]}"; do
    kill -- "-${bg_pid[$id]}" 2>/dev/null || true
    echo "== ${bg_name[$id]} (background) not waited for, stopped; its output is in $logs/$id.log"
  done
  echo "== Stage times (wall clock; [background] stages ran beside the others):"
  printf '%s\n' "${times[@]}"
  printf '%8s s  %s\n' "$(seconds_since "$started")" "the whole run"
  ((rc == 0)) || echo "== test.sh FAILED (exit $rc)"
}
trap report EXIT
trap 'exit 130' INT TERM

stage "layer check" scripts/check_layers.py
stage "format" scripts/check_format.sh
# Every package first (the desktop's and the web's): apt takes one installer at a time.
stage "packages" scripts/setup.sh --packages-only
background web "web setup/build" scripts/build_web.sh
stage "setup/build release" scripts/setup.sh release
background tidy "clang-tidy" scripts/clang_tidy.py build/release
stage "build asan+tsan" scripts/setup.sh asan tsan

stage "ctest release" ctest --preset release
stage "ctest asan" ctest --preset asan
stage "ctest tsan" ctest --preset tsan

run_benchmarks() {
  local b
  for b in build/release/bench/bench_*; do
    [[ -x $b ]] || continue
    echo "== $(basename "$b")"
    "$b" --benchmark_min_time=0.01 >/dev/null
  done
}
stage "benchmarks" run_benchmarks

# The browser version: built for the web (its libraries are cached outside the checkout) and
# played in headless Chromium.
finish web
web_out=$(tail -n 1 "$logs/web.log")
[[ -f $web_out/index.html ]] || { echo "test.sh: the web build printed no page folder" >&2; exit 1; }
stage "browser: smoke" node tests/web/smoke_test.js "$web_out"
# A player's round by mouse and by touch: profile, a tic-tac-toe level, the first merge level, reload.
stage "browser: play by mouse" node tests/web/play_test.js "$web_out" mouse
stage "browser: play by touch" node tests/web/play_test.js "$web_out" touch
# The page on a local leaderboard that allows its origin, then with the service stopped.
stage "browser: leaderboard" node tests/web/leaderboard_test.js "$web_out" build/release/apps/mzleaderboard/mzleaderboard
# The bot's 16 levels in the page next to the desktop build's: the same result lines, the heap, the
# frame work.
stage "browser: bot" node tests/web/bot_test.js "$web_out" build/release/apps/mzfootball/mzfootball
finish tidy
echo "All suites and benchmarks ran."

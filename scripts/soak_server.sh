#!/usr/bin/env bash
# Mixed soak of the real mzleaderboard on SQLite: 16 uploading and 16 fetching keep-alive
# connections (wrk) against a board of MZ_SOAK_ENTRIES entries (default 1,000,000) for
# MZ_SOAK_SECONDS seconds (default 600). Samples the log file (leaderboard.db-wal) and the
# server's resident memory every 5 s and fails when the log ever passed MZ_SOAK_LOG_LIMIT_MB
# (default 64) or a request failed. Not part of CI (ten minutes).
#   scripts/soak_server.sh     (after a release build; MZ_SOAK_EXE=path soaks another build)
set -euo pipefail
cd "$(dirname "$0")/.."

exe=${MZ_SOAK_EXE:-build/release/apps/mzleaderboard/mzleaderboard}
entries=${MZ_SOAK_ENTRIES:-1000000}
seconds=${MZ_SOAK_SECONDS:-600}
limit_mb=${MZ_SOAK_LOG_LIMIT_MB:-64}
[[ -x $exe ]] || { echo "build first: cmake --build --preset release" >&2; exit 1; }
command -v wrk >/dev/null || { echo "wrk is missing (scripts/setup.sh installs it)" >&2; exit 1; }

work=$(mktemp -d /tmp/mzsoak.XXXXXX)
source scripts/leaderboard_load.sh
cleanup() {
  [[ -n $server_pid ]] && kill "$server_pid" 2>/dev/null && wait "$server_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

db=$work/leaderboard.db
key=$("$exe" board create Soak --db "$db")
bigkey=$key fill_sqlite_board "$db" "$entries"

start_server --threads 32 --db "$db"
authorize 1000 "$work/guids"
guid=$(head -1 "$work/guids")

write_upload_lua "$work/upload.lua" random
export MZ_KEY=$key MZ_GUIDS=$work/guids
wrk -t4 -c16 -d"${seconds}s" --timeout 5s -s "$work/upload.lua" "$url" >"$work/uploads.txt" &
up=$!
wrk -t4 -c16 -d"${seconds}s" --timeout 5s "$url/get?publicKey=$key&userGuid=$guid&isInAscendingOrder=false" >"$work/fetches.txt" &
fetch=$!

max_kb=0
start=$SECONDS
while kill -0 "$up" 2>/dev/null; do
  kb=$(( $(stat -c %s "$db-wal" 2>/dev/null || echo 0) / 1024 ))
  rss=$(awk '/^VmRSS:/ {print $2}' "/proc/$server_pid/status")
  (( kb > max_kb )) && max_kb=$kb
  echo "soak: $((SECONDS - start)) s, log ${kb} KB (most ${max_kb} KB), resident ${rss} KB"
  sleep 5
done
wait "$up" "$fetch"
failed=0
for f in uploads fetches; do
  echo "== $f"; cat "$work/$f.txt"
  if grep -qE 'Non-2xx|Socket errors' "$work/$f.txt"; then failed=1; fi
done
echo "soak: the log file's largest size: $((max_kb / 1024)) MB (limit ${limit_mb} MB)"
(( failed == 0 )) || { echo "soak: requests failed" >&2; exit 1; }
(( max_kb < limit_mb * 1024 )) || { echo "soak: the log file grew past the limit" >&2; exit 1; }

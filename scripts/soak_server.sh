#!/usr/bin/env bash
# Mixed soak of the real mzleaderboard on SQLite: 16 uploading and 16 fetching keep-alive
# connections (wrk) against a board of MZ_SOAK_ENTRIES entries (default 1,000,000) for
# MZ_SOAK_SECONDS seconds (default 600). Samples the log file (leaderboard.db-wal) and the
# server's resident memory every 5 s and fails when the log ever passed MZ_SOAK_LOG_LIMIT_MB
# (default 64) or a request failed. Not part of CI (ten minutes).
#   scripts/soak_server.sh     (after a release build)
set -euo pipefail
cd "$(dirname "$0")/.."

exe=build/release/apps/mzleaderboard/mzleaderboard
entries=${MZ_SOAK_ENTRIES:-1000000}
seconds=${MZ_SOAK_SECONDS:-600}
limit_mb=${MZ_SOAK_LOG_LIMIT_MB:-64}
[[ -x $exe ]] || { echo "build first: cmake --build --preset release" >&2; exit 1; }
command -v wrk >/dev/null || { echo "wrk is missing (scripts/setup.sh installs it)" >&2; exit 1; }

work=$(mktemp -d /tmp/mzsoak.XXXXXX)
server_pid=""
cleanup() {
  [[ -n $server_pid ]] && kill "$server_pid" 2>/dev/null && wait "$server_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

db=$work/leaderboard.db
key=$("$exe" board create Soak --db "$db")
sqlite3 "$db" <<SQL
BEGIN;
INSERT INTO entries(board_id, player, username, score, extra, seq)
SELECT (SELECT id FROM boards WHERE public_key = '$key'), randomblob(32), 'Player' || x,
       abs(random()) % 100000, '{"Gender":"Male"}', x
FROM (WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < $entries) SELECT x FROM n);
COMMIT;
SQL

"$exe" serve --port 0 --rate 0 --threads 32 --db "$db" >"$work/ready" 2>"$work/server.log" &
server_pid=$!
for _ in $(seq 200); do
  grep -q '^listening on ' "$work/ready" 2>/dev/null && break
  kill -0 "$server_pid" 2>/dev/null || { cat "$work/server.log" >&2; exit 1; }
  sleep 0.05
done
url=$(sed -n 's/^listening on //p' "$work/ready")
for _ in $(seq 1000); do curl -sf "$url/authorize" >>"$work/guids"; echo >>"$work/guids"; done
guid=$(head -1 "$work/guids")

cat >"$work/upload.lua" <<'LUA'
local key = os.getenv("MZ_KEY")
local guids = {}
for line in io.lines(os.getenv("MZ_GUIDS")) do guids[#guids + 1] = line end
local n = 0
wrk.method = "POST"
wrk.headers["Content-Type"] = "application/x-www-form-urlencoded"
request = function()
  n = n + 1
  local p = math.random(#guids)
  return wrk.format(nil, "/entry/upload", nil, "publicKey=" .. key .. "&username=Player" .. p ..
    "&score=" .. math.random(0, 100000) .. "&extra=%7B%22Gender%22%3A%22Male%22%7D&userGuid=" .. guids[p])
end
LUA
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

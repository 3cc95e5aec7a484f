#!/usr/bin/env bash
# Load-generator runs against the real mzleaderboard on loopback (wrk, keep-alive connections):
# uploads per second on one server thread (SQLite: as served by default, and synced to the disk
# on every commit, where eight threads let concurrent uploads share a sync), and the latency of a
# top-100 fetch and of a player's own rank (/rank) on a board of MZ_BENCH_ENTRIES entries
# (default 1,000,000), on SQLite and on a throw-away PostgreSQL cluster. Each figure is the median of MZ_BENCH_RUNS runs (default 5) of
# MZ_BENCH_SECONDS seconds (default 3).
#
# Beside the SQLite figures, in the same run and interleaved with them, the bare twins from
# bench/server_twins.cpp: a bare Beast server answering a fixed 200 over keep-alive, the bare
# upsert loop on the same store file, the bare top-100 query, and the bare server sending the
# fetch's own bytes. The goals printed: uploads/s >= 0.8 x min(bare upsert, bare server), and the
# fetch's latency <= 1.3 x (bare query + bare server sending the same bytes).
# Usage: scripts/bench_server.sh   (after a release build; MZ_BENCH_EXE=path measures another
# build of mzleaderboard against the same twins)
set -euo pipefail
cd "$(dirname "$0")/.."

exe=${MZ_BENCH_EXE:-build/release/apps/mzleaderboard/mzleaderboard}
twins=build/release/bench/bench_server_twins
entries=${MZ_BENCH_ENTRIES:-1000000}
runs=${MZ_BENCH_RUNS:-5}
seconds=${MZ_BENCH_SECONDS:-3}
[[ -x $exe && -x $twins ]] || { echo "build first: cmake --build --preset release" >&2; exit 1; }
command -v wrk >/dev/null || { echo "wrk is missing (scripts/setup.sh installs it)" >&2; exit 1; }

work=$(mktemp -d /tmp/mzbench.XXXXXX)
chmod 755 "$work"  # the PostgreSQL cluster below runs as its own user
source scripts/leaderboard_load.sh
twin_pid=""
pg_bin=""
pg_user=()
cleanup() {
  [[ -n $server_pid ]] && kill "$server_pid" 2>/dev/null && wait "$server_pid" 2>/dev/null || true
  [[ -n $twin_pid ]] && kill "$twin_pid" 2>/dev/null && wait "$twin_pid" 2>/dev/null || true
  if [[ -n $pg_bin && -d $work/pg/data ]]; then
    "${pg_user[@]}" "$pg_bin/pg_ctl" -D "$work/pg/data" -m fast -w stop >/dev/null 2>&1 || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT

start_twin() {  # args: body file (optional); sets twin_url
  "$twins" serve "$@" >"$work/twin_ready" 2>>"$work/server.log" &
  twin_pid=$!
  twin_url=$(wait_listening "$work/twin_ready" "$twin_pid") || exit 1
}
stop_twin() { kill "$twin_pid"; wait "$twin_pid" || true; twin_pid=""; }

median() { sort -g | awk '{v[NR]=$1} END {print v[int((NR+1)/2)]}'; }

# wrk's figure for one run: requests per second, or the median latency in microseconds.
wrk_rate() {
  local out
  out=$(wrk "$@")
  if grep -q 'Non-2xx' <<<"$out"; then echo "$out" >&2; echo "requests failed" >&2; exit 1; fi
  awk '/Requests\/sec/ {print $2}' <<<"$out"
}
wrk_p50_us() {
  local out
  out=$(wrk --latency "$@")
  if grep -q 'Non-2xx' <<<"$out"; then echo "$out" >&2; echo "requests failed" >&2; exit 1; fi
  awk '$1 == "50%" {v=$2; if (v ~ /us$/) {sub(/us/,"",v); print v} else if (v ~ /ms$/) {sub(/ms/,"",v); print v*1000} else {sub(/s/,"",v); print v*1000000}}' <<<"$out"
}

write_upload_lua "$work/upload.lua" turns

# The own rank of a player of the big board, the players taken in turn from MZ_GUIDS.
cat >"$work/rank.lua" <<'LUA'
local key = os.getenv("MZ_BIGKEY")
local guids = {}
for line in io.lines(os.getenv("MZ_GUIDS")) do guids[#guids + 1] = line end
local n = 0
request = function()
  n = n + 1
  return wrk.format("GET", "/rank?publicKey=" .. key .. "&userGuid=" .. guids[n % #guids + 1] ..
    "&isInAscendingOrder=false")
end
LUA

# Median own-rank latency on the big board: args = label, store options... The 100 players of
# MZ_GUIDS get entries there first, at scores spread over the board's.
bench_rank() {
  local label=$1
  shift
  start_server "$@" --threads 1
  export MZ_BIGKEY=$bigkey
  local p=0 guid
  while read -r guid; do
    p=$((p + 1))
    curl -sf -o /dev/null --data "publicKey=$bigkey&username=Ranked$p&score=$((p * 997 % 100000))&extra=&userGuid=$guid" "$url/entry/upload"
  done <"$MZ_GUIDS"
  local lat=()
  for _ in $(seq "$runs"); do
    lat+=("$(wrk_p50_us -t1 -c1 -d"${seconds}s" -s "$work/rank.lua" "$url")")
  done
  printf '%-44s %10.0f us\n' "$label" "$(printf '%s\n' "${lat[@]}" | median)"
  stop_server
}

# Uploads per second: args = label, server threads, connections, store options...
bench_uploads() {
  local label=$1 threads=$2 connections=$3
  shift 3
  start_server "$@" --threads "$threads"
  export MZ_KEY=$key MZ_GUIDS=$work/guids
  : >"$work/guids"
  authorize 100 "$work/guids"
  local rates=()
  for _ in $(seq "$runs"); do
    rates+=("$(wrk_rate -t1 -c"$connections" -d"${seconds}s" -s "$work/upload.lua" "$url")")
  done
  printf '%-44s %10.0f uploads/s\n' "$label" "$(printf '%s\n' "${rates[@]}" | median)"
  stop_server
}

# Median top-100 fetch latency: args = label, store options...
bench_fetch() {
  local label=$1
  shift
  start_server "$@" --threads 1
  local guid
  guid=$(curl -sf "$url/authorize")
  local lat=()
  for _ in $(seq "$runs"); do
    lat+=("$(wrk_p50_us -t1 -c1 -d"${seconds}s" "$url/get?publicKey=$key&userGuid=$guid&isInAscendingOrder=false")")
  done
  printf '%-44s %10.0f us\n' "$label" "$(printf '%s\n' "${lat[@]}" | median)"
  stop_server
}

echo "== SQLite (board of $entries entries for the fetch)"
db=(--db "$work/leaderboard.db")
key=$("$exe" board create Uploads "${db[@]}")
bigkey=$("$exe" board create Big "${db[@]}")
fill_sqlite_board "$work/leaderboard.db" "$entries"

# Uploads on one server thread, one connection, each run beside the bare server and the bare
# upsert loop.
start_server "${db[@]}" --threads 1
export MZ_KEY=$key MZ_GUIDS=$work/guids
: >"$work/guids"
authorize 100 "$work/guids"
start_twin
up=() bare_server=() bare_upsert=()
for _ in $(seq "$runs"); do
  up+=("$(wrk_rate -t1 -c1 -d"${seconds}s" -s "$work/upload.lua" "$url")")
  bare_server+=("$(wrk_rate -t1 -c1 -d"${seconds}s" -s "$work/upload.lua" "$twin_url")")
  bare_upsert+=("$("$twins" upsert "$work/leaderboard.db" "$key" "$seconds")")
done
stop_twin
stop_server
up_m=$(printf '%s\n' "${up[@]}" | median)
bs_m=$(printf '%s\n' "${bare_server[@]}" | median)
bu_m=$(printf '%s\n' "${bare_upsert[@]}" | median)
printf '%-44s %10.0f uploads/s\n' "upload, 1 thread, 1 connection" "$up_m"
printf '%-44s %10.0f uploads/s\n' "  twin: bare Beast server, fixed 200" "$bs_m"
printf '%-44s %10.0f uploads/s\n' "  twin: bare SQLite upsert loop" "$bu_m"
awk -v u="$up_m" -v s="$bs_m" -v q="$bu_m" 'BEGIN {
  m = s < q ? s : q; r = u / m
  printf "  goal: uploads >= 0.8 x min(twins): %.2f x %s\n", r, (r >= 0.8 ? "(met)" : "(NOT met)") }'

bench_uploads "upload, sync full, 1 thread, 1 connection" 1 1 "${db[@]}" --sync full
bench_uploads "upload, sync full, 8 threads, 8 connections" 8 8 "${db[@]}" --sync full

# The top-100 fetch beside the bare query and the bare server sending the fetch's own bytes.
start_server "${db[@]}" --threads 1
guid=$(curl -sf "$url/authorize")
fetch_path="/get?publicKey=$bigkey&userGuid=$guid&isInAscendingOrder=false"
curl -sf "$url$fetch_path" >"$work/top100.json"
start_twin "$work/top100.json"
lat=() bare_query=() bare_send=()
for _ in $(seq "$runs"); do
  lat+=("$(wrk_p50_us -t1 -c1 -d"${seconds}s" "$url$fetch_path")")
  bare_send+=("$(wrk_p50_us -t1 -c1 -d"${seconds}s" "$twin_url$fetch_path")")
  bare_query+=("$("$twins" top100 "$work/leaderboard.db" "$bigkey" "$seconds")")
done
stop_twin
stop_server
f_m=$(printf '%s\n' "${lat[@]}" | median)
bq_m=$(printf '%s\n' "${bare_query[@]}" | median)
bsend_m=$(printf '%s\n' "${bare_send[@]}" | median)
printf '%-44s %10.0f us\n' "top-100 fetch ($(wc -c <"$work/top100.json") bytes)" "$f_m"
printf '%-44s %10.1f us\n' "  twin: bare top-100 query" "$bq_m"
printf '%-44s %10.0f us\n' "  twin: bare Beast server, same bytes" "$bsend_m"
awk -v f="$f_m" -v q="$bq_m" -v s="$bsend_m" 'BEGIN {
  r = f / (q + s)
  printf "  goal: fetch <= 1.3 x (query + server): %.2f x %s\n", r, (r <= 1.3 ? "(met)" : "(NOT met)") }'

# The same fetch while one more connection uploads flat out to the same board (random players of
# MZ_GUIDS at random scores, so now and then one reaches the top and the kept answer is read
# again): two server threads, one for each connection.
write_upload_lua "$work/upload_big.lua" random
start_server "${db[@]}" --threads 2
lat=() beside=()
for _ in $(seq "$runs"); do
  MZ_KEY=$bigkey wrk -t1 -c1 -d"$((seconds + 2))s" -s "$work/upload_big.lua" "$url" >"$work/beside.txt" &
  beside_pid=$!
  sleep 1
  lat+=("$(wrk_p50_us -t1 -c1 -d"${seconds}s" "$url$fetch_path")")
  wait "$beside_pid"
  grep -q 'Non-2xx' "$work/beside.txt" && { cat "$work/beside.txt" >&2; echo "uploads failed" >&2; exit 1; }
  beside+=("$(awk '/Requests\/sec/ {print $2}' "$work/beside.txt")")
done
stop_server
fu_m=$(printf '%s\n' "${lat[@]}" | median)
printf '%-44s %10.0f us\n' "top-100 fetch beside uploads" "$fu_m"
printf '%-44s %10.0f uploads/s\n' "  the uploads beside it" "$(printf '%s\n' "${beside[@]}" | median)"
awk -v f="$fu_m" -v q="$bq_m" -v s="$bsend_m" 'BEGIN {
  r = f / (q + s)
  printf "  goal beside uploads: fetch <= 1.3 x (query + server): %.2f x %s\n", r, (r <= 1.3 ? "(met)" : "(NOT met)") }'

bench_rank "own rank (/rank, board of $entries)" "${db[@]}"

echo "== PostgreSQL (board of $entries entries for the fetch)"
pg_bin=$(ls -d /usr/lib/postgresql/*/bin | tail -1)
mkdir -p "$work/pg"
if [[ $(id -u) -eq 0 ]]; then chown postgres "$work/pg"; pg_user=(runuser -u postgres --); else pg_user=(); fi
"${pg_user[@]}" "$pg_bin/initdb" -D "$work/pg/data" -A trust -U mz -E UTF8 >/dev/null
"${pg_user[@]}" "$pg_bin/pg_ctl" -D "$work/pg/data" -l "$work/pg/log" -w \
  -o "-k $work/pg -c listen_addresses= -p 5432" start >/dev/null
pg="host=$work/pg port=5432 user=mz dbname=postgres"
key=$("$exe" board create Uploads --postgres "$pg")
bigkey=$("$exe" board create Big --postgres "$pg")
{
  # Without the counting trigger and its table (a trigger run for each of a million rows took
  # most of an hour on a loaded machine): the store counts the rows once when it next opens.
  echo "SET client_min_messages TO warning; BEGIN;"
  echo "DROP TRIGGER entries_counted ON entries; DROP TABLE tie_counts;"
  echo "INSERT INTO players(id) SELECT decode(md5('$bigkey' || x), 'hex') FROM generate_series(1, $entries) AS x;"
  fill_sql "decode(md5('$bigkey' || x), 'hex')" "floor(random() * 100000)::int" "nextval('entry_seq')" \
    "generate_series(1, $entries) AS x"
  echo "COMMIT;"
} | psql -q -v ON_ERROR_STOP=1 "$pg" >/dev/null
"$exe" board list --postgres "$pg" >/dev/null
psql -q "$pg" -c "VACUUM ANALYZE entries, players, score_counts, tie_counts"
bench_uploads "upload, 1 thread, 1 connection" 1 1 --postgres "$pg"
bench_uploads "upload, 8 threads, 8 connections" 8 8 --postgres "$pg"
bench_fetch "top-100 fetch" --postgres "$pg"
bench_rank "own rank (/rank, board of $entries)" --postgres "$pg"

bench=build/release/bench/bench_server
if [[ -x $bench ]]; then
  echo "== In process, without HTTP (bench_server; medians of $runs)"
  full=0
  [[ $entries -ge 1000000 ]] && full=1
  MZ_BENCH_POSTGRES=$pg MZ_BENCH_FULL=$full "$bench" --benchmark_repetitions="$runs" \
    --benchmark_report_aggregates_only=true 2>/dev/null | grep -E '_median|^Benchmark'
fi

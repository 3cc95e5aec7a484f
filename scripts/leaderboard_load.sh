# Shared by scripts/bench_server.sh and scripts/soak_server.sh (sourced, not run): the real
# mzleaderboard on a free loopback port, a board filled straight through SQL, identities, and
# wrk's upload script. The caller sets `exe` (the server) and `work` (its scratch folder) first.

server_pid=""

# Waits for the server PID to write "listening on URL" to READY, then prints the URL. Fails with
# the servers' log ($work/server.log) when the server ends first or says nothing for ten seconds.
wait_listening() {  # args: ready file, pid
  for _ in $(seq 200); do
    if grep -q '^listening on ' "$1" 2>/dev/null; then
      sed -n 's/^listening on //p' "$1"
      return 0
    fi
    kill -0 "$2" 2>/dev/null || break
    sleep 0.05
  done
  cat "$work/server.log" >&2
  echo "the server (pid $2) did not start listening" >&2
  return 1
}

# Starts `mzleaderboard serve` on a free port with the given arguments; sets server_pid and url.
# Exits with the server's log when it does not start.
start_server() {
  "$exe" serve --port 0 --rate 0 "$@" >"$work/ready" 2>>"$work/server.log" &
  server_pid=$!
  url=$(wait_listening "$work/ready" "$server_pid") || exit 1
}
stop_server() { kill "$server_pid"; wait "$server_pid" || true; server_pid=""; }

# Appends COUNT new identities from the running server to FILE, one a line.
authorize() {  # args: count, file
  for _ in $(seq "$1"); do curl -sf "$url/authorize" >>"$2"; echo >>"$2"; done
}

# SQL that fills a board (public key $bigkey) with entries: args = player, score and seq
# expressions over x, and the FROM clause giving x (the same shape for both stores).
fill_sql() {
  cat <<SQL
INSERT INTO entries(board_id, player, username, score, extra, seq)
SELECT (SELECT id FROM boards WHERE public_key = '$bigkey'), $1, 'Player' || x, $2,
       '{"Gender":"Male"}', $3
FROM $4;
SQL
}

# Fills the SQLite board $bigkey of DB with COUNT random players at random scores below 100,000,
# reached a millisecond apart (as the server orders equal scores, by the microsecond).
fill_sqlite_board() {  # args: db, count
  {
    echo "BEGIN;"
    fill_sql "randomblob(32)" "abs(random()) % 100000" "1700000000000000 + x * 1000" \
      "(WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < $2) SELECT x FROM n)"
    echo "COMMIT;"
  } | sqlite3 "$1"
}

# wrk's upload script at FILE, for the board MZ_KEY and the identities in MZ_GUIDS: `turns`
# takes the players in turn with a rising score, `random` a random player and score.
write_upload_lua() {  # args: file, turns|random
  local pick='n % #guids + 1' score='n'
  if [[ $2 == random ]]; then pick='math.random(#guids)' score='math.random(0, 100000)'; fi
  cat >"$1" <<LUA
local key = os.getenv("MZ_KEY")
local guids = {}
for line in io.lines(os.getenv("MZ_GUIDS")) do guids[#guids + 1] = line end
local n = 0
wrk.method = "POST"
wrk.headers["Content-Type"] = "application/x-www-form-urlencoded"
request = function()
  n = n + 1
  local p = $pick
  return wrk.format(nil, "/entry/upload", nil, "publicKey=" .. key .. "&username=Player" .. p ..
    "&score=" .. $score .. "&extra=%7B%22Gender%22%3A%22Male%22%7D&userGuid=" .. guids[p])
end
LUA
}

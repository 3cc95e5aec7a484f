// The bare twins the leaderboard server is measured against (scripts/bench_server.sh runs them
// beside the real server in the same run):
//
//   bench_server_twins serve [BODY_FILE]     a bare Beast server on 127.0.0.1 (one thread) that
//                                            answers every request 200 with the file's bytes
//                                            (default "stored\n") over keep-alive; prints
//                                            "listening on URL" and serves until SIGTERM
//   bench_server_twins upsert DB KEY SECONDS the server's upsert, bare: one autocommit statement
//                                            per upload on its schema (WAL, synchronous=NORMAL);
//                                            prints uploads a second
//   bench_server_twins top100 DB KEY SECONDS the top-100 query of a board, bare; prints the
//                                            median microseconds
//
// Without a command it runs the SQLite twins as benchmarks on a scratch store.

#include <benchmark/benchmark.h>
#include <signal.h>
#include <sqlite3.h>

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/signal_set.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "scratch_folder.h"
#include "server/identity.h"
#include "server/sqlite_store.h"

namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;
using Clock = std::chrono::steady_clock;

// --- the bare server -------------------------------------------------------------------------

class BareSession : public std::enable_shared_from_this<BareSession> {
  public:
    BareSession(tcp::socket socket, const std::string& body)
        : _stream(std::move(socket)), _body(body) {}
    void Read() {
        _request = {};
        http::async_read(_stream, _buffer, _request,
                         [self = shared_from_this()](beast::error_code ec, std::size_t) {
                             if (ec) return;
                             self->Answer();
                         });
    }

  private:
    void Answer() {
        _response = {};
        _response.result(http::status::ok);
        _response.version(11);
        _response.set(http::field::content_type, "application/json");
        _response.keep_alive(_request.keep_alive());
        _response.body() = _body;
        _response.prepare_payload();
        http::async_write(_stream, _response,
                          [self = shared_from_this()](beast::error_code ec, std::size_t) {
                              if (ec || !self->_response.keep_alive()) return;
                              self->Read();
                          });
    }

    beast::tcp_stream _stream;
    const std::string& _body;
    beast::flat_buffer _buffer;
    http::request<http::string_body> _request;
    http::response<http::string_body> _response;
};

void Accept(tcp::acceptor& acceptor, const std::string& body) {
    acceptor.async_accept([&acceptor, &body](beast::error_code ec, tcp::socket socket) {
        if (ec) return;
        socket.set_option(tcp::no_delay(true));
        std::make_shared<BareSession>(std::move(socket), body)->Read();
        Accept(acceptor, body);
    });
}

int Serve(const char* bodyFile) {
    std::string body = "stored\n";
    if (bodyFile) {
        std::ifstream in(bodyFile, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        body = text.str();
    }
    asio::io_context io(1);
    tcp::acceptor acceptor(io, tcp::endpoint(asio::ip::make_address("127.0.0.1"), 0));
    asio::signal_set stop(io, SIGTERM, SIGINT);
    stop.async_wait([&](beast::error_code, int) { io.stop(); });
    Accept(acceptor, body);
    std::printf("listening on http://127.0.0.1:%d\n", acceptor.local_endpoint().port());
    std::fflush(stdout);
    io.run();
    return 0;
}

// --- the bare SQLite loops -------------------------------------------------------------------

struct Db {
    sqlite3* db = nullptr;
    explicit Db(const char* file) {
        if (sqlite3_open_v2(file, &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) !=
            SQLITE_OK)
            throw std::runtime_error(std::string("cannot open ") + file);
        sqlite3_busy_timeout(db, 5000);
        sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL", nullptr, nullptr,
                     nullptr);
    }
    ~Db() { sqlite3_close(db); }
    sqlite3_stmt* Prepare(const char* sql) const {
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &s, nullptr) != SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(db));
        return s;
    }
    std::int64_t BoardId(const std::string& key) const {
        sqlite3_stmt* s = Prepare("SELECT id FROM boards WHERE public_key = ?1");
        sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        std::int64_t id = sqlite3_step(s) == SQLITE_ROW ? sqlite3_column_int64(s, 0) : 0;
        sqlite3_finalize(s);
        return id;
    }
};

// Players for the upsert loop, on record as the server would have them.
std::vector<std::string> AddPlayers(const Db& db, int n) {
    std::vector<std::string> players;
    sqlite3_stmt* s = db.Prepare("INSERT OR IGNORE INTO players(id, created_at) VALUES(?1, 0)");
    for (int i = 0; i < n; ++i) {
        players.push_back(mz::server::IdentityDigest(mz::server::NewToken()));
        sqlite3_bind_blob(s, 1, players.back().data(), static_cast<int>(players.back().size()),
                          SQLITE_STATIC);
        sqlite3_step(s);
        sqlite3_reset(s);
    }
    sqlite3_finalize(s);
    return players;
}

// One upload as the server's statement has it; false when it failed.
class Upserter {
  public:
    Upserter(const Db& db, std::int64_t board)
        : _board(board),
          _statement(db.Prepare(
              "INSERT INTO entries(board_id, player, username, score, extra, seq) "
              "SELECT ?1, ?2, ?3, ?4, ?5, ?6 WHERE EXISTS (SELECT 1 FROM players WHERE id = ?2) "
              "ON CONFLICT(board_id, player) DO UPDATE SET username = excluded.username, "
              "extra = excluded.extra, seq = CASE WHEN entries.score = excluded.score THEN "
              "entries.seq ELSE excluded.seq END, score = excluded.score")) {}
    ~Upserter() { sqlite3_finalize(_statement); }
    bool Upload(const std::string& player, int n) {
        static const std::string extra = R"({"Gender":"Male"})";
        const std::string name = "Player" + std::to_string(n % 100);
        sqlite3_bind_int64(_statement, 1, _board);
        sqlite3_bind_blob(_statement, 2, player.data(), static_cast<int>(player.size()),
                          SQLITE_STATIC);
        sqlite3_bind_text(_statement, 3, name.data(), static_cast<int>(name.size()), SQLITE_STATIC);
        sqlite3_bind_int64(_statement, 4, n);
        sqlite3_bind_text(_statement, 5, extra.data(), static_cast<int>(extra.size()),
                          SQLITE_STATIC);
        sqlite3_bind_int64(_statement, 6, 2000000000LL + n);
        const bool ok = sqlite3_step(_statement) == SQLITE_DONE;
        sqlite3_reset(_statement);
        return ok;
    }

  private:
    std::int64_t _board;
    sqlite3_stmt* _statement;
};

// The top-100 rows of a board, read as a fetch reads them; the rows read.
class TopQuery {
  public:
    TopQuery(const Db& db, std::int64_t board)
        : _board(board),
          _statement(db.Prepare("SELECT username, score, extra FROM entries WHERE board_id = ?1 "
                                "ORDER BY score DESC, seq ASC LIMIT 100")) {}
    ~TopQuery() { sqlite3_finalize(_statement); }
    int Run() {
        sqlite3_bind_int64(_statement, 1, _board);
        int rows = 0;
        while (sqlite3_step(_statement) == SQLITE_ROW) {
            benchmark::DoNotOptimize(sqlite3_column_text(_statement, 0));
            benchmark::DoNotOptimize(sqlite3_column_int64(_statement, 1));
            benchmark::DoNotOptimize(sqlite3_column_text(_statement, 2));
            ++rows;
        }
        sqlite3_reset(_statement);
        return rows;
    }

  private:
    std::int64_t _board;
    sqlite3_stmt* _statement;
};

int UpsertLoop(const char* file, const std::string& key, double seconds) {
    Db db(file);
    auto players = AddPlayers(db, 100);
    Upserter upserter(db, db.BoardId(key));
    const auto end = Clock::now() + std::chrono::duration<double>(seconds);
    const auto start = Clock::now();
    int n = 0;
    while (Clock::now() < end) {
        if (!upserter.Upload(players[n % players.size()], n)) {
            std::fprintf(stderr, "upsert failed: %s\n", sqlite3_errmsg(db.db));
            return 1;
        }
        ++n;
    }
    std::printf("%.0f\n", n / std::chrono::duration<double>(Clock::now() - start).count());
    return 0;
}

int TopLoop(const char* file, const std::string& key, double seconds) {
    Db db(file);
    TopQuery query(db, db.BoardId(key));
    std::vector<double> us;
    const auto end = Clock::now() + std::chrono::duration<double>(seconds);
    while (Clock::now() < end) {
        const auto t0 = Clock::now();
        if (query.Run() == 0) {
            std::fprintf(stderr, "the board is empty\n");
            return 1;
        }
        us.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
    }
    std::nth_element(us.begin(), us.begin() + us.size() / 2, us.end());
    std::printf("%.1f\n", us[us.size() / 2]);
    return 0;
}

// --- as benchmarks, on a scratch store ---------------------------------------------------

struct ScratchBoard {
    mzbench::ScratchFolder folder;
    std::string file = (folder.Path() / "leaderboard.db").string();
    std::string key;
    explicit ScratchBoard(int entries) {
        mz::server::SqliteStore store(file, mz::server::SqliteStore::Sync::Normal);
        key = store.CreateBoard("bench", mz::server::ScoreRange{}).value();
        Db db(file.c_str());
        const std::string sql =
            "WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < " +
            std::to_string(entries) +
            ") INSERT INTO entries(board_id, player, username, score, extra, seq) SELECT " +
            std::to_string(db.BoardId(key)) +
            ", randomblob(32), 'Player' || x, abs(random()) % 100000, '{}', x FROM n";
        sqlite3_exec(db.db, sql.c_str(), nullptr, nullptr, nullptr);
    }
};

void BM_BareUpsert(benchmark::State& state) {
    ScratchBoard board(0);
    Db db(board.file.c_str());
    auto players = AddPlayers(db, 100);
    Upserter upserter(db, db.BoardId(board.key));
    int n = 0;
    for (auto _ : state) {
        if (!upserter.Upload(players[n % players.size()], n)) state.SkipWithError("failed");
        ++n;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_BareUpsert)->UseRealTime();

void BM_BareTop100(benchmark::State& state) {
    ScratchBoard board(10000);
    Db db(board.file.c_str());
    TopQuery query(db, db.BoardId(board.key));
    for (auto _ : state) benchmark::DoNotOptimize(query.Run());
}
BENCHMARK(BM_BareTop100)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    const std::string command = argc > 1 ? argv[1] : "";
    try {
        if (command == "serve") return Serve(argc > 2 ? argv[2] : nullptr);
        if ((command == "upsert" || command == "top100") && argc == 5) {
            const double seconds = std::atof(argv[4]);
            return command == "upsert" ? UpsertLoop(argv[2], argv[3], seconds)
                                       : TopLoop(argv[2], argv[3], seconds);
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_server_twins: %s\n", e.what());
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

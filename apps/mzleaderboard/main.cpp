// mzleaderboard: the leaderboard service the game's leaderboard talks to.
//
//   mzleaderboard serve [--host 127.0.0.1] [--port N] [--db FILE | --postgres URL] [--create]
//                       [--cert FILE --key FILE] [--max-entries 100] [--threads N]
//                       [--rate 5] [--request-timeout 5] [--keep-alive 10] [--drain 5]
//                       [--max-connections-per-address 64] [--trusted-proxy ADDRESS]...
//                       [--allow-origin ORIGIN]... [--sync full|normal]
//
// SIGINT and SIGTERM stop the server (requests under way get --drain seconds to finish);
// SIGHUP loads the certificate and key again for new connections.
//   mzleaderboard board create NAME [--min-score 0] [--max-score 2147483647]
//                       [--db FILE | --postgres URL]
//   mzleaderboard board list [--db FILE | --postgres URL]
//
// `serve` and `board list` need an existing store (`board create` makes one; `serve --create`
// starts on an empty one). Exit status: 0 done, 1 failed (the store, the certificate, the
// address, a board name taken), 2 bad arguments (also a board name that is not 1 to 64
// printable characters).

#include <CLI/CLI.hpp>

#include <malloc.h>
#include <pthread.h>
#include <sys/resource.h>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <thread>

#include "platform/core/log.h"
#include "platform/net/loopback_address.h"
#include "server/http_server.h"
#include "server/leaderboard_service.h"
#include "server/store_factory.h"
#include "server/text_checks.h"

namespace {

using namespace mz::server;

// Adds the choice of store to one subcommand. The three subcommands that use it bind to the same
// StoreChoice, which works because only one of them is parsed in a run. Naming both kinds of store
// is a parse error.
void AddStoreOptions(CLI::App& command, StoreChoice& store) {
    auto* db = command.add_option("--db", store.sqliteFile,
                                  "SQLite file (default: the user's data directory)");
    auto* pg = command.add_option("--postgres", store.postgresUrl,
                                  "PostgreSQL connection string (a password is better kept in "
                                  "PGPASSWORD or ~/.pgpass than on the command line)");
    db->excludes(pg);
}

// Every connection is a descriptor: take all the process may have.
void RaiseDescriptorLimit() {
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur < limit.rlim_max) {
        limit.rlim_cur = limit.rlim_max;
        if (setrlimit(RLIMIT_NOFILE, &limit) != 0)
            engine::Log::Error("cannot raise the open-file limit; fewer connections fit");
    }
}

int Serve(const StoreChoice& storeChoice, HttpOptions http, const ServiceOptions& service) {
    if (http.certFile.empty() != http.keyFile.empty()) {
        std::fprintf(stderr, "mzleaderboard: --cert and --key go together (see --help)\n");
        return 2;
    }
    std::string error;
    const auto address = ResolveHost(http.host, &error);
    if (!address) {
        std::fprintf(stderr, "mzleaderboard: %s\n", error.c_str());
        return 2;
    }
    // Checked on the address the name resolves to: that is what is bound.
    if (http.certFile.empty() && !engine::IsLoopbackAddress(*address)) {
        std::fprintf(stderr,
                     "mzleaderboard: plain HTTP is served only on a loopback address; give "
                     "--cert and --key to serve %s (%s)\n",
                     http.host.c_str(), address->c_str());
        return 2;
    }
    http.host = *address;
    if (http.threads <= 0) http.threads = DefaultThreads();
    RaiseDescriptorLimit();

    // SIGINT and SIGTERM end the server cleanly, SIGHUP reloads the certificate; they are taken
    // by one waiting thread.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    sigaddset(&signals, SIGHUP);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    std::signal(SIGPIPE, SIG_IGN);
    // SQLite frees an upload's statement journal when the upload's statement ends; handing that
    // memory back to the system every time costs a system call per upload. Keep it.
    mallopt(M_TRIM_THRESHOLD, 64 << 20);  // NOLINT(concurrency-mt-unsafe): no thread runs yet

    std::unique_ptr<LeaderboardStore> store;
    try {
        StoreChoice choice = storeChoice;
        choice.connections = http.threads;
        // A database statement ends (answered 503) well before the client's deadline.
        choice.statementTimeout = std::chrono::milliseconds(http.requestTimeoutSeconds * 800);
        store = OpenStore(choice);
    } catch (const StoreError& e) {
        std::fprintf(stderr, "mzleaderboard: %s\n", e.what());
        return 1;
    }
    LeaderboardService leaderboard(*store, service);
    HttpServer server(leaderboard, http);

    std::atomic<bool> ending{false};
    std::thread waiter([&] {
        for (;;) {
            int received = 0;
            if (sigwait(&signals, &received) != 0) continue;
            if (received == SIGHUP && !ending) {
                server.ReloadCertificate();
                continue;
            }
            if (!ending.exchange(true)) server.Stop();
            return;
        }
    });

    bool ok = server.Run(
        [&](const std::string& url) {
            engine::Log::Info("serving the leaderboard from {}", DescribeStore(storeChoice));
            std::printf("listening on %s\n", url.c_str());
            std::fflush(stdout);
        },
        &error);
    // Wake the waiter if the server ended by itself. SIGTERM is blocked and taken by its sigwait,
    // so this ends its wait, not the process.
    if (!ending.exchange(true))
        // NOLINTNEXTLINE(bugprone-bad-signal-to-kill-thread)
        pthread_kill(waiter.native_handle(), SIGTERM);
    waiter.join();
    if (!ok) {
        std::fprintf(stderr, "mzleaderboard: %s\n", error.c_str());
        return 1;
    }
    return 0;
}

int CreateBoard(StoreChoice choice, const std::string& name, ScoreRange scores) {
    if (std::string problem = BoardNameProblem(name); !problem.empty()) {
        std::fprintf(stderr, "mzleaderboard: %s\n", problem.c_str());
        return 2;
    }
    if (scores.min > scores.max) {
        std::fprintf(stderr, "mzleaderboard: --min-score is above --max-score\n");
        return 2;
    }
    try {
        choice.create = true;
        auto store = OpenStore(choice);
        auto key = store->CreateBoard(name, scores);
        if (!key) {
            std::fprintf(stderr, "mzleaderboard: a board named %s exists already\n",
                         EscapeForTerminal(name).c_str());
            return 1;
        }
        std::printf("%s\n", key->c_str());
        return std::fflush(stdout) == 0 ? 0 : 1;
    } catch (const StoreError& e) {
        std::fprintf(stderr, "mzleaderboard: %s\n", e.what());
        return 1;
    }
}

int ListBoards(const StoreChoice& choice) {
    try {
        auto store = OpenStore(choice);
        // Names from stores made before they were checked may hold anything: escaped, one
        // board a line.
        for (const BoardInfo& board : store->Boards())
            std::printf("%s %s\n", board.publicKey.c_str(), EscapeForTerminal(board.name).c_str());
        return std::fflush(stdout) == 0 ? 0 : 1;
    } catch (const StoreError& e) {
        std::fprintf(stderr, "mzleaderboard: %s\n", e.what());
        return 1;
    }
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App cli{"The Mz Football leaderboard service.", "mzleaderboard"};
    cli.set_version_flag("--version", std::string("mzleaderboard ") + MZ_VERSION);
    cli.require_subcommand(1);

    StoreChoice store;
    HttpOptions http;
    ServiceOptions service;
    auto* serve = cli.add_subcommand("serve", "Serve the leaderboard until SIGINT or SIGTERM");
    serve->add_option("--host", http.host, "Address to listen on")->capture_default_str();
    serve->add_option("--port", http.port, "Port (0: any free port; the ready line names it)")
        ->check(CLI::Range(0, 65535))
        ->capture_default_str();
    AddStoreOptions(*serve, store);
    serve->add_flag("--create", store.create, "Start on an empty store when none exists yet");
    auto* cert = serve->add_option("--cert", http.certFile, "TLS certificate (PEM)")
                     ->check(CLI::ExistingFile);
    auto* key =
        serve->add_option("--key", http.keyFile, "TLS private key (PEM)")->check(CLI::ExistingFile);
    cert->needs(key);
    key->needs(cert);
    serve->add_option("--max-entries", service.maxEntries, "Most entries one fetch answers")
        ->check(CLI::Range(1, 10000))
        ->capture_default_str();
    serve
        ->add_option("--threads", http.threads,
                     "Worker threads (default: one per core); slow clients hold none")
        ->check(CLI::Range(1, 1024));
    serve
        ->add_option("--rate", service.uploadsPerSecond,
                     "Uploads a second allowed per identity (an address gets four times as "
                     "many); 0 turns the limits off")
        ->check(CLI::NonNegativeNumber)
        ->capture_default_str();
    std::string sync = "normal";
    serve
        ->add_option("--sync", sync,
                     "SQLite: normal = an answered upload survives any crash or kill of the "
                     "server, a power loss may take the last moments; full = it also survives a "
                     "power loss (a disk sync per commit)")
        ->check(CLI::IsMember({"full", "normal"}))
        ->capture_default_str();
    serve->add_option("--trusted-proxy", http.trustedProxies,
                      "Address of a load balancer or proxy whose X-Forwarded-For names the "
                      "client (repeatable)");
    serve
        ->add_option("--request-timeout", http.requestTimeoutSeconds,
                     "Seconds a client may take to send a whole request (head and body), and "
                     "to take its answer")
        ->check(CLI::Range(1, 300))
        ->capture_default_str();
    serve
        ->add_option("--keep-alive", http.keepAliveSeconds,
                     "Seconds an idle kept-alive connection is held")
        ->check(CLI::Range(1, 3600))
        ->capture_default_str();
    serve
        ->add_option("--drain", http.drainSeconds,
                     "Seconds a stop waits for requests under way before dropping them")
        ->check(CLI::Range(0, 300))
        ->capture_default_str();
    serve
        ->add_option("--max-connections-per-address", http.maxConnectionsPerAddress,
                     "Open connections one client address may hold (an IPv6 client counts by "
                     "its /64; trusted proxies are not capped); 0: no cap")
        ->check(CLI::Range(0, 1000000))
        ->capture_default_str();
    serve->add_option("--allow-origin", http.allowedOrigins,
                      "Origin (scheme://host[:port]) whose web pages may use the routes from a "
                      "browser (repeatable; none by default)");

    auto* board = cli.add_subcommand("board", "Manage boards");
    board->require_subcommand(1);
    std::string boardName;
    auto* create = board->add_subcommand("create", "Create a board and print its public key");
    create->add_option("NAME", boardName, "Name of the board (1 to 64 printable characters)")
        ->required();
    ScoreRange scores;
    create->add_option("--min-score", scores.min, "Lowest score the board accepts")
        ->capture_default_str();
    create->add_option("--max-score", scores.max, "Highest score the board accepts")
        ->capture_default_str();
    AddStoreOptions(*create, store);
    auto* list = board->add_subcommand(
        "list", "Print each board's public key and name (control characters escaped)");
    AddStoreOptions(*list, store);

    try {
        cli.parse(argc, argv);
    } catch (const CLI::Success& e) {  // --help, --version
        return cli.exit(e);
    } catch (const CLI::ParseError& e) {
        std::fprintf(stderr, "mzleaderboard: %s (see --help)\n", e.what());
        return 2;
    }

    store.syncFull = sync == "full";
    if (serve->parsed()) return Serve(store, http, service);
    if (create->parsed()) return CreateBoard(store, boardName, scores);
    return ListBoards(store);
}

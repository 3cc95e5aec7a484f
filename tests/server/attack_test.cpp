// The server under the attacks an internet-facing service meets, each from 1,000 connections
// on loopback (from 127.0.0.2, so the per-address cap is raised for the attacker to get them
// all in): idle, slowloris, slow body, answers never read, an endless head, a connect/close
// flood. Meanwhile a well-behaved client (from 127.0.0.1) fetches and uploads: every request
// must be answered, its fetches' p99 stays under 20 ms (or ten times their p99 before the
// attack, on a machine too loaded for that), the server's memory stays under 128 MB and comes
// back to within 10% of its start once the attack ends. Then SIGTERM, with the attack still on,
// must end the server within its drain period, and every upload it answered must be there after
// a restart. Each attack is bounded in connections and time and stops by itself.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <thread>

#include "platform/json/json.h"
#include "server/raw_http.h"
#include "server/server_process.h"

namespace mz::server::testing {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

enum class Attack { Idle, Slowloris, SlowBody, NeverRead, HeaderStream, ConnectFlood };
constexpr int kConnections = 1000;
constexpr auto kRound = 200ms;
constexpr int kFetchesPerRound = 5;
constexpr double kFetchP99Ms = 20;

double P99(std::vector<double> ms) {
    std::sort(ms.begin(), ms.end());
    return ms[ms.size() * 99 / 100];
}

std::string Name(Attack a) {
    switch (a) {
        case Attack::Idle:
            return "Idle";
        case Attack::Slowloris:
            return "Slowloris";
        case Attack::SlowBody:
            return "SlowBody";
        case Attack::NeverRead:
            return "NeverRead";
        case Attack::HeaderStream:
            return "HeaderStream";
        case Attack::ConnectFlood:
            return "ConnectFlood";
    }
    return "?";
}

// The resident memory of a process, in MB.
double ResidentMb(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string key;
    while (status >> key) {
        if (key == "VmRSS:") {
            double kb = 0;
            status >> kb;
            return kb / 1024;
        }
    }
    return 0;
}

// Runs one attack on its own thread until stopped (or its time bound passes).
class Attacker {
  public:
    Attacker(int port, Attack kind) : _port(port), _kind(kind) {
        _thread = std::thread([this] { Run(); });
        // Until the connections are in (the flood counts as in at once). On a loaded machine a
        // slow server's full accept queue holds each connect for its SYN retries, so this waits
        // up to a minute; the attack's own bound starts once they are in.
        for (int i = 0; i < 1200 && !_ready; ++i) std::this_thread::sleep_for(50ms);
    }
    ~Attacker() { Stop(); }
    void Stop() {
        _stop = true;
        if (_thread.joinable()) _thread.join();
    }
    bool Ready() const { return _ready; }

  private:
    std::string Opening() const {
        switch (_kind) {
            case Attack::Slowloris:
                return "GET /get?publicKey=";
            case Attack::SlowBody:
                return "POST /entry/upload HTTP/1.1\r\nHost: a\r\nContent-Type: "
                       "application/x-www-form-urlencoded\r\nContent-Length: 4000\r\n\r\n";
            case Attack::NeverRead: {
                std::string many;
                for (int i = 0; i < 200; ++i) many += "GET /nowhere HTTP/1.1\r\nHost: a\r\n\r\n";
                return many;
            }
            case Attack::HeaderStream:
                return "GET /get HTTP/1.1\r\nHost: a\r\n";
            default:
                return {};
        }
    }
    std::string Trickle() const {
        switch (_kind) {
            case Attack::Slowloris:
            case Attack::SlowBody:
                return "a";
            case Attack::HeaderStream: {
                std::string lines;
                for (int i = 0; i < 16; ++i) lines += "X-Pad: " + std::string(56, 'p') + "\r\n";
                return lines;
            }
            default:
                return {};
        }
    }

    bool Open(mztest::TestSocket& s) {
        s.Close();
        if (_kind == Attack::NeverRead) {
            // A small receive window, so the answers back up at once.
            if (!s.Connect("127.0.0.1", _port, "127.0.0.2")) return false;
            int small = 4096;
            setsockopt(s.Fd(), SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
        } else if (!s.Connect("127.0.0.1", _port, "127.0.0.2")) {
            return false;
        }
        const std::string opening = Opening();
        return opening.empty() ||
               send(s.Fd(), opening.data(), opening.size(), MSG_DONTWAIT | MSG_NOSIGNAL) > 0;
    }

    void Run() {
        auto end = Clock::now() + 30s;  // the attack's own bound
        if (_kind == Attack::ConnectFlood) {
            _ready = true;
            for (int round = 0; round < 8 && !_stop && Clock::now() < end; ++round) {
                for (int i = 0; i < kConnections && !_stop; ++i) {
                    mztest::TestSocket s;
                    s.Connect("127.0.0.1", _port, "127.0.0.2");
                }
            }
            return;
        }
        std::vector<mztest::TestSocket> sockets(kConnections);
        for (auto& s : sockets) Open(s);
        end = Clock::now() + 30s;
        _ready = true;
        const std::string trickle = Trickle();
        while (!_stop && Clock::now() < end) {
            std::this_thread::sleep_for(kRound);
            if (trickle.empty()) continue;
            for (auto& s : sockets) {
                if (_stop) break;
                // A connection the server has cut is opened again: the attack keeps its 1,000.
                if (!s.Open() ||
                    send(s.Fd(), trickle.data(), trickle.size(), MSG_DONTWAIT | MSG_NOSIGNAL) < 0)
                    Open(s);
            }
        }
    }

    const int _port;
    const Attack _kind;
    std::atomic<bool> _stop{false};
    std::atomic<bool> _ready{false};
    std::thread _thread;
};

class AttackTest : public ::testing::TestWithParam<Attack> {
  protected:
    static void SetUpTestSuite() {
        // The attacker's connections and the server's both count against the limit.
        rlimit limit{};
        if (getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur < limit.rlim_max) {
            limit.rlim_cur = limit.rlim_max;
            setrlimit(RLIMIT_NOFILE, &limit);
        }
    }
};

TEST_P(AttackTest, AWellBehavedClientIsServedAndAStopEndsInTime) {
    rlimit limit{};
    getrlimit(RLIMIT_NOFILE, &limit);
    if (limit.rlim_cur < 2 * kConnections + 100) GTEST_SKIP() << "too few file descriptors";
    TempDir dir;
    const std::string db = (dir.Path() / "b.db").string();
    CommandResult created = RunLeaderboard({"board", "create", "Main", "--db", db});
    ASSERT_EQ(created.exitCode, 0);
    const std::string key = created.out.substr(0, 32);
    const std::vector<std::string> serve{
        "--db", db, "--rate", "0", "--threads", "2", "--max-connections-per-address", "2000"};
    auto server = std::make_unique<ServerProcess>(serve);
    ASSERT_TRUE(server->Ready());
    mztest::TestHttpClient client(server->Port());
    client.SetKeepAlive(true);
    client.SetTimeout(2s);
    auto guid = client.Get("/authorize");
    ASSERT_TRUE(guid && guid->status == 200);
    const std::string fetch =
        "/get?publicKey=" + key + "&userGuid=" + guid->body + "&isInAscendingOrder=false";
    // The start is a server that has held a thousand connections once: its event loop keeps a
    // record for each socket it ever watched at once, for reuse by later connections.
    { Attacker warmUp(server->Port(), Attack::Idle); }
    std::this_thread::sleep_for(300ms);

    // The machine's own noise, for the bound below: the same fetches before the attack.
    std::vector<double> quietMs;
    for (int i = 0; i < 40 * kFetchesPerRound; ++i) {
        const auto t0 = Clock::now();
        auto fetched = client.Get(fetch);
        quietMs.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
        ASSERT_TRUE(fetched && fetched->status == 200) << "fetch " << i << ": " << client.Error();
    }
    const double quietP99 = P99(quietMs);
    // Measured after the quiet fetches, so the store's caches they warm count as before.
    const double startMb = ResidentMb(server->Pid());
    // 20 ms on a quiet machine; where the machine alone makes fetches slow (the whole suite
    // running beside other builds), ten times its own p99, which still fails a server the attack
    // starves (its fetches waited seconds).
    const double p99Bound = std::max(kFetchP99Ms, 10 * quietP99);

    Attacker attacker(server->Port(), GetParam());
    ASSERT_TRUE(attacker.Ready());
    std::vector<double> fetchMs;
    double peakMb = 0;
    int acknowledged = -1;
    for (int i = 0; i < 40; ++i) {
        for (int f = 0; f < kFetchesPerRound; ++f) {
            const auto t0 = Clock::now();
            auto fetched = client.Get(fetch);
            fetchMs.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
            ASSERT_TRUE(fetched) << "fetch " << i << ": " << client.Error();
            EXPECT_EQ(fetched->status, 200);
        }
        auto uploaded =
            client.Post("/entry/upload",
                        "publicKey=" + key + "&username=Good&score=" + std::to_string(i) +
                            "&extra=&userGuid=" + guid->body,
                        "application/x-www-form-urlencoded");
        ASSERT_TRUE(uploaded) << "upload " << i << ": " << client.Error();
        ASSERT_EQ(uploaded->status, 200);
        acknowledged = i;
        peakMb = std::max(peakMb, ResidentMb(server->Pid()));
        std::this_thread::sleep_for(25ms);
    }
    std::sort(fetchMs.begin(), fetchMs.end());
    double p99 = P99(fetchMs);
    std::printf(
        "%s: fetch median %.2f ms, p99 %.2f ms (without the attack %.2f ms); server RSS "
        "%.0f MB -> peak %.0f MB\n",
        Name(GetParam()).c_str(), fetchMs[fetchMs.size() / 2], p99, quietP99, startMb, peakMb);
    for (int window = 2; window <= 3 && p99 >= p99Bound; ++window) {
        // A burst of the machine's other work may land in one window; a server that stalls under
        // the attack stalls in the next ones too.
        fetchMs.clear();
        for (int i = 0; i < 40 * kFetchesPerRound; ++i) {
            const auto t0 = Clock::now();
            auto fetched = client.Get(fetch);
            fetchMs.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
            ASSERT_TRUE(fetched && fetched->status == 200)
                << "fetch " << i << ": " << client.Error();
        }
        p99 = P99(fetchMs);
        std::printf("%s: window %d: fetch p99 %.2f ms\n", Name(GetParam()).c_str(), window, p99);
    }
#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
    // (Under a sanitizer the server's memory is mostly its shadow, quarantine or history, and its
    // time is the sanitizer's: neither is asserted there.)
    EXPECT_LT(p99, p99Bound) << "the well-behaved client's fetch p99 under attack";
    EXPECT_LT(peakMb, 128) << "resident memory under attack";
#endif

    // Once the attack has ended, the server's memory comes back to within 10% of its start: a
    // connection's memory is a mapping of its own, handed back whole as it closes, and the heap
    // an attack fragments is handed back as the wave of closes ends.
    attacker.Stop();
    double afterMb = ResidentMb(server->Pid());
    for (int i = 0; i < 100 && afterMb > startMb * 1.1; ++i) {
        std::this_thread::sleep_for(50ms);
        afterMb = ResidentMb(server->Pid());
    }
    std::printf("%s: server RSS %.1f MB after the attack (start %.1f MB)\n",
                Name(GetParam()).c_str(), afterMb, startMb);
#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
    EXPECT_LE(afterMb, startMb * 1.1) << "resident memory after the attack";
#endif

    // SIGTERM with the attack still on: the drain is bounded.
    Attacker again(server->Port(), GetParam());
    ASSERT_TRUE(again.Ready());
    const auto t0 = Clock::now();
    EXPECT_EQ(server->Stop(), 0);
    const double stopSeconds = std::chrono::duration<double>(Clock::now() - t0).count();
#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
    constexpr double kStopBound = 6.0;  // the 5 s drain, then dropping what is left
#else
    // Dropping a thousand connections and closing the store is the sanitizer's time too: on a
    // loaded machine it took 1.1 s after the drain.
    constexpr double kStopBound = 9.0;
#endif
    EXPECT_LT(stopSeconds, kStopBound) << "the stop took " << stopSeconds << " s";
    again.Stop();

    server = std::make_unique<ServerProcess>(serve);
    ASSERT_TRUE(server->Ready());
    mztest::TestHttpClient after(server->Port());
    auto entries = after.Get(fetch);
    ASSERT_TRUE(entries && entries->status == 200);
    auto parsed = engine::ParseJson(entries->body);
    ASSERT_TRUE(parsed && parsed->size() == 1) << entries->body;
    EXPECT_EQ((*parsed)[0]["Score"], acknowledged);
}

INSTANTIATE_TEST_SUITE_P(Attacks, AttackTest,
                         ::testing::Values(Attack::Idle, Attack::Slowloris, Attack::SlowBody,
                                           Attack::NeverRead, Attack::HeaderStream,
                                           Attack::ConnectFlood),
                         [](const auto& info) { return Name(info.param); });

}  // namespace
}  // namespace mz::server::testing

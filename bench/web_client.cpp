// What the web client costs a frame: a poll with nothing to do, and a poll while four requests wait
// on a loopback server that has taken the connections but never answers (goal: a frame's poll in
// under 20 us, so the network never shows in the frame time).

#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>

#include "platform/net/web_client.h"

namespace {

// A listening loopback socket that never accepts: connections complete in the kernel and then
// hear nothing.
class SilentServer {
  public:
    SilentServer() {
        _fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof addr;
        if (_fd >= 0 && ::bind(_fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 &&
            ::listen(_fd, 16) == 0 &&
            ::getsockname(_fd, reinterpret_cast<sockaddr*>(&addr), &len) == 0)
            _port = ntohs(addr.sin_port);
    }
    ~SilentServer() {
        if (_fd >= 0) ::close(_fd);
    }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(_port) + "/get"; }

  private:
    int _fd = -1;
    int _port = 0;
};

void BM_PollIdle(benchmark::State& state) {
    engine::WebClient web;
    for (auto _ : state) web.Poll();
}
BENCHMARK(BM_PollIdle);

void BM_PollWithFourWaiting(benchmark::State& state) {
    SilentServer server;
    engine::WebClientSettings settings;
    settings.totalTimeout = std::chrono::milliseconds(600'000);
    engine::WebClient web(settings);
    for (int i = 0; i < 4; ++i) web.Get(server.Url(), [](const engine::WebResponse&) {});
    for (int i = 0; i < 50; ++i) web.Poll();  // connected and sent
    for (auto _ : state) web.Poll();
    if (web.InFlight() != 4) state.SkipWithError("the requests did not stay on the wire");
}
BENCHMARK(BM_PollWithFourWaiting);

}  // namespace

BENCHMARK_MAIN();

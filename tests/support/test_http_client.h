#pragma once
// A small blocking HTTP/1.1 client for tests of the leaderboard server: one request at a time on
// one connection (kept alive when asked), plain or TLS, every wait bounded.
//
//   mztest::TestHttpClient client(port);
//   auto answer = client.Get("/authorize");              // std::nullopt: no answer at all
//   if (answer && answer->status == 200) use(answer->body);

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "support/test_socket.h"

namespace mztest {

struct HttpAnswer {
    int status = 0;
    std::string body;
    std::multimap<std::string, std::string> headers;  // names in lower case
    // The first value of a header ("" when absent); `name` in any case.
    std::string Header(std::string name) const;
};

// Parses one answer from the front of `bytes` (consumed from it). `head` for an answer to HEAD.
// std::nullopt while incomplete or when it is not an HTTP answer (*broken set then).
std::optional<HttpAnswer> ParseAnswer(std::string* bytes, bool head, bool* broken);

class TestHttpClient {
  public:
    using Headers = std::vector<std::pair<std::string, std::string>>;

    explicit TestHttpClient(int port, std::string host = "127.0.0.1");

    // TLS, verifying the server against `caFile` (nothing verified when empty).
    void UseTls(std::string caFile) { _tls = true, _caFile = std::move(caFile); }
    void SetKeepAlive(bool on) { _keepAlive = on; }
    void SetTimeout(std::chrono::milliseconds timeout) { _timeout = timeout; }

    std::optional<HttpAnswer> Get(const std::string& target, const Headers& headers = {});
    std::optional<HttpAnswer> Post(const std::string& target, const std::string& body,
                                   const std::string& contentType, const Headers& headers = {});
    std::optional<HttpAnswer> Send(const std::string& method, const std::string& target,
                                   const std::string& body, const Headers& headers);
    // Why the last request got no answer.
    const std::string& Error() const { return _error; }

  private:
    std::optional<HttpAnswer> Exchange(const std::string& request, bool head);

    int _port;
    std::string _host;
    bool _tls = false;
    std::string _caFile;
    bool _keepAlive = false;
    std::chrono::milliseconds _timeout{20000};
    TestSocket _socket;
    std::string _error;
};

}  // namespace mztest

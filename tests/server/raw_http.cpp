#include "server/raw_http.h"

#include <cerrno>

namespace mz::server::testing {

std::string Converse(int port, std::string_view bytes, std::chrono::milliseconds wait,
                     bool endSending) {
    mztest::TestSocket socket;
    if (!socket.Connect("127.0.0.1", port)) return {};
    socket.SetTimeout(wait);
    socket.SendAll(bytes);
    if (endSending) socket.ShutdownSend();
    std::string received;
    while (socket.Receive(&received) > 0) {
    }
    return received;
}

std::vector<mztest::HttpAnswer> AnswersIn(std::string bytes, const std::vector<bool>& heads) {
    std::vector<mztest::HttpAnswer> out;
    for (;;) {
        bool broken = false;
        const bool head = out.size() < heads.size() && heads[out.size()];
        auto answer = mztest::ParseAnswer(&bytes, head, &broken);
        if (!answer) break;
        out.push_back(std::move(*answer));
    }
    return out;
}

bool ClosedWithin(mztest::TestSocket& socket, std::chrono::milliseconds wait) {
    socket.SetTimeout(wait);
    std::string ignored;
    long n;
    while ((n = socket.Receive(&ignored)) > 0) ignored.clear();
    return n == 0 || errno == ECONNRESET;
}

std::string UploadRequest(const std::string& key, const std::string& guid, const std::string& name,
                          int score, bool close) {
    const std::string body = "publicKey=" + key + "&username=" + name +
                             "&score=" + std::to_string(score) + "&extra=&userGuid=" + guid;
    return "POST /entry/upload HTTP/1.1\r\nHost: 127.0.0.1\r\n"
           "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: " +
           std::to_string(body.size()) + "\r\n" + (close ? "Connection: close\r\n" : "") + "\r\n" +
           body;
}

}  // namespace mz::server::testing

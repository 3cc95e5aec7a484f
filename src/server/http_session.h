#pragma once
// One client connection of the leaderboard server: reads requests, has the router answer them
// and writes the answers, in order, until either side closes or a limit is hit.
//
// Nothing here blocks a worker thread while waiting on the client: every read and write is
// asynchronous on the connection's strand, so an idle or trickling client costs a socket and a
// few kilobytes, never a thread. Only the router's answer (the store's work) runs on the worker.
//
// Limits, each ending the connection:
// - the whole request (head and body) must arrive within `requestTimeout` of its first byte;
// - a kept-alive connection may wait `keepAlive` for its next request (a new one `requestTimeout`
//   for its first);
// - an answer must be taken by the client within `requestTimeout`;
// - the head is checked strictly (see request_head_check.h), the body is at most `maxBodyBytes`
//   (413). A refused request is answered with Connection: close.
// Pipelined requests are answered one after another in the order they came. The buffer holds at
// most one request's head and body at a time, so a client that sends without reading stalls on
// its own socket.

#include <boost/asio/ip/tcp.hpp>

#include <chrono>
#include <cstddef>
#include <memory>
#include <string>

#include "server/connection_registry.h"

namespace boost::asio::ssl {
class context;
}

namespace mz::server {

class RequestRouter;

struct SessionLimits {
    std::chrono::seconds requestTimeout{5};
    std::chrono::seconds keepAlive{10};
    std::size_t maxBodyBytes = 8192;
};

// Starts serving an accepted connection (its socket on its own strand). `peer` is the peer's
// address text. The session keeps itself alive until it closes; `slot` is freed then. Its
// object and buffers live in a mapping of their own (see session_memory.h); when the system
// refuses that, throws std::bad_alloc, the socket closed and the slot freed.
void StartPlainSession(boost::asio::ip::tcp::socket socket, std::string peer, RequestRouter& router,
                       const SessionLimits& limits, std::unique_ptr<ConnectionRegistry::Slot> slot);
// The same over TLS: the handshake must complete within `requestTimeout`.
void StartTlsSession(boost::asio::ip::tcp::socket socket, std::string peer,
                     std::shared_ptr<boost::asio::ssl::context> tls, RequestRouter& router,
                     const SessionLimits& limits, std::unique_ptr<ConnectionRegistry::Slot> slot);

}  // namespace mz::server

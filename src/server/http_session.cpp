#include "server/http_session.h"

#include <fmt/format.h>
#include <boost/asio/post.hpp>
#include <boost/asio/ssl/context.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/core/flat_static_buffer.hpp>
#include <boost/beast/core/tcp_stream.hpp>
#include <boost/beast/http/error.hpp>
#include <boost/beast/http/parser.hpp>
#include <boost/beast/ssl/ssl_stream.hpp>

#include <optional>
#include <type_traits>

#include "server/http_message.h"
#include "server/mapped_body.h"
#include "server/request_head_check.h"
#include "server/request_router.h"
#include "server/session_memory.h"

namespace mz::server {

namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;
using Clock = std::chrono::steady_clock;
using TlsStream = beast::ssl_stream<beast::tcp_stream>;

// One request's head and body at most, plus one read.
constexpr std::size_t kReadChunk = 4096;

std::size_t ReadBufferBytes(const SessionLimits& limits) {
    return kMaxHeadBytes + limits.maxBodyBytes + kReadChunk;
}

std::string_view View(beast::string_view s) {
    return {s.data(), s.size()};
}

template <class Stream>
class HttpSession final : public Connection,
                          public std::enable_shared_from_this<HttpSession<Stream>> {
  public:
    static constexpr bool kTls = std::is_same_v<Stream, TlsStream>;

    // `storage` (in the session's own mapping) holds the read buffer, then the body.
    HttpSession(Stream stream, std::string peer, std::shared_ptr<asio::ssl::context> tls,
                RequestRouter& router, const SessionLimits& limits,
                std::unique_ptr<ConnectionRegistry::Slot> slot, char* storage)
        : _stream(std::move(stream)),
          _peer(std::move(peer)),
          _tls(std::move(tls)),
          _router(router),
          _limits(limits),
          _slot(std::move(slot)),
          _buffer(storage, ReadBufferBytes(limits)),
          _bodyStorage(storage + ReadBufferBytes(limits)) {}

    void Start() {
        _slot->Attach(this->weak_from_this());
        if constexpr (kTls) {
            _state = State::Handshake;
            Tcp().expires_after(_limits.requestTimeout);
            _stream.async_handshake(asio::ssl::stream_base::server,
                                    [self = this->shared_from_this()](beast::error_code ec) {
                                        if (ec) return self->CloseNow();
                                        self->NextRequest();
                                    });
        } else {
            NextRequest();
        }
    }

    void Drain() override {
        asio::post(_stream.get_executor(), [self = this->shared_from_this()] {
            self->_draining = true;
            // Waiting for a request that has not begun: nothing is lost by closing now.
            if (self->_state == State::Idle || self->_state == State::Handshake) self->CloseNow();
        });
    }

    void Close() override {
        asio::post(_stream.get_executor(), [self = this->shared_from_this()] { self->CloseNow(); });
    }

  private:
    enum class State { Handshake, Idle, Reading, Handling, Writing, Closing, Closed };

    beast::tcp_stream& Tcp() { return beast::get_lowest_layer(_stream); }

    void NextRequest() {
        _parser.emplace();
        _parser->get().body() = MappedBody::value_type{_bodyStorage, _limits.maxBodyBytes, 0};
        _parser->header_limit(static_cast<std::uint32_t>(kMaxHeadBytes + 2));
        _parser->body_limit(_limits.maxBodyBytes);
        _parser->eager(true);
        _started = false;
        _headChecked = false;
        _headSeen = false;
        Advance();
    }

    // Parses what has arrived; reads more, answers, or refuses.
    void Advance() {
        if (_state == State::Closed) return;
        if (!_started) {
            // Blank lines between requests are allowed and skipped.
            while (_buffer.size() >= 2 && std::string_view(Data().substr(0, 2)) == "\r\n")
                _buffer.consume(2);
            if (_buffer.size() == 0) {
                if (_draining) return CloseNow();
                _state = State::Idle;
                Tcp().expires_after(_served == 0 ? _limits.requestTimeout : _limits.keepAlive);
                return Read();
            }
            _started = true;
            _state = State::Reading;
            _deadline = Clock::now() + _limits.requestTimeout;
        }
        if (!_headChecked) {
            const std::string_view data = Data();
            const auto end = data.find("\r\n\r\n");
            const HeadCheck check =
                CheckRequestHead(end == std::string_view::npos ? data : data.substr(0, end + 2),
                                 end != std::string_view::npos);
            if (check.status != 0) return Refuse(check.status, check.reason);
            if (end == std::string_view::npos) return ReadMore();
            _headChecked = true;
        }
        beast::error_code ec;
        const std::size_t used = _parser->put(_buffer.data(), ec);
        _buffer.consume(used);
        if (ec && ec != http::error::need_more) return Refuse(StatusFor(ec), ec.message());
        if (_parser->is_header_done() && !_headSeen) {
            _headSeen = true;
            if (!_parser->is_done() && _buffer.size() == 0 && ExpectsContinue())
                return SendContinue();
        }
        if (_parser->is_done()) return Handle();
        ReadMore();
    }

    void ReadMore() {
        Tcp().expires_at(_deadline);
        Read();
    }

    void Read() {
        if (_buffer.size() >= _buffer.max_size())
            return Refuse(_headChecked ? 413 : 431, "request too large");
        const std::size_t room = std::min(kReadChunk, _buffer.max_size() - _buffer.size());
        _stream.async_read_some(_buffer.prepare(room), [self = this->shared_from_this()](
                                                           beast::error_code ec, std::size_t n) {
            if (ec) return self->CloseNow();  // the client left, or a deadline passed
            self->_buffer.commit(n);
            self->Advance();
        });
    }

    bool ExpectsContinue() const {
        const auto expect = _parser->get()[http::field::expect];
        return beast::iequals(expect, "100-continue");
    }

    void SendContinue() {
        static constexpr std::string_view kContinue = "HTTP/1.1 100 Continue\r\n\r\n";
        Tcp().expires_at(_deadline);
        asio::async_write(_stream, asio::buffer(kContinue.data(), kContinue.size()),
                          [self = this->shared_from_this()](beast::error_code ec, std::size_t) {
                              if (ec) return self->CloseNow();
                              self->ReadMore();
                          });
    }

    static int StatusFor(beast::error_code ec) {
        if (ec == http::error::body_limit) return 413;
        if (ec == http::error::header_limit) return 431;
        return 400;
    }

    void Handle() {
        _state = State::Handling;
        const auto& message = _parser->get();
        IncomingRequest request;
        request.method = View(message.method_string());
        request.target = View(message.target());
        request.contentType = View(message[http::field::content_type]);
        request.origin = View(message[http::field::origin]);
        request.preflightMethod = View(message[http::field::access_control_request_method]);
        for (auto [it, end] = message.equal_range("X-Forwarded-For"); it != end; ++it)
            request.forwardedFor.push_back(View(it->value()));
        request.body = message.body().View();
        request.peer = _peer;
        OutgoingResponse response = _router.Route(request);
        ++_served;
        Write(ResponseBytes(response, _draining || !_parser->keep_alive()),
              _draining || !_parser->keep_alive());
    }

    void Refuse(int status, std::string_view reason) {
        RequestRouter::NoteRefused(status, fmt::format("from {}: {}", _peer, reason));
        Write(ResponseBytes(PlainAnswer(status, reason), true), true);
    }

    void Write(std::string bytes, bool close) {
        _state = State::Writing;
        _out = std::move(bytes);
        Tcp().expires_after(_limits.requestTimeout);
        asio::async_write(
            _stream, asio::buffer(_out),
            [self = this->shared_from_this(), close](beast::error_code ec, std::size_t) {
                if (ec) return self->CloseNow();
                self->_out.clear();
                if (close) return self->Finish();
                self->NextRequest();
            });
    }

    // After the last answer: stop sending, then let the client read it before the socket goes
    // (closing with unread input would reset the connection and could destroy the answer).
    void Finish() {
        if (_state == State::Closed) return;
        _state = State::Closing;
        Tcp().expires_after(std::chrono::seconds(1));
        if constexpr (kTls) {
            _stream.async_shutdown(
                [self = this->shared_from_this()](beast::error_code) { self->CloseNow(); });
        } else {
            beast::error_code ec;
            Tcp().socket().shutdown(tcp::socket::shutdown_send, ec);
            DiscardUntilEnd();
        }
    }

    void DiscardUntilEnd() {
        _buffer.clear();
        _stream.async_read_some(
            _buffer.prepare(kReadChunk),
            [self = this->shared_from_this()](beast::error_code ec, std::size_t) {
                if (ec) return self->CloseNow();
                self->DiscardUntilEnd();
            });
    }

    void CloseNow() {
        if (_state == State::Closed) return;
        _state = State::Closed;
        Tcp().close();
    }

    std::string_view Data() const {
        const auto bytes = _buffer.data();
        return {static_cast<const char*>(bytes.data()), bytes.size()};
    }

    Stream _stream;
    const std::string _peer;
    const std::shared_ptr<asio::ssl::context> _tls;  // kept for the stream's lifetime
    RequestRouter& _router;
    const SessionLimits& _limits;
    const std::unique_ptr<ConnectionRegistry::Slot> _slot;
    beast::flat_static_buffer_base _buffer;
    char* const _bodyStorage;
    std::optional<http::request_parser<MappedBody>> _parser;
    std::string _out;
    State _state = State::Idle;
    Clock::time_point _deadline{};
    bool _started = false;
    bool _headChecked = false;
    bool _headSeen = false;
    bool _draining = false;
    std::uint64_t _served = 0;
};

// A session placed at the start of its own mapping, its buffers after it. Throws std::bad_alloc
// when the system refuses the mapping.
template <class Session, class Stream>
std::shared_ptr<Session> MakeSession(Stream stream, std::string peer,
                                     std::shared_ptr<asio::ssl::context> tls, RequestRouter& router,
                                     const SessionLimits& limits,
                                     std::unique_ptr<ConnectionRegistry::Slot> slot) {
    // The session and its reference count (the rest of allocate_shared's block is small).
    constexpr std::size_t kObjectRoom = (sizeof(Session) + 256 + 63) / 64 * 64;
    const SessionMapping mapping =
        MapSessionPages(kObjectRoom + ReadBufferBytes(limits) + limits.maxBodyBytes);
    return std::allocate_shared<Session>(SessionAllocator<Session>(mapping, kObjectRoom),
                                         std::move(stream), std::move(peer), std::move(tls), router,
                                         limits, std::move(slot), mapping.base + kObjectRoom);
}

}  // namespace

void StartPlainSession(tcp::socket socket, std::string peer, RequestRouter& router,
                       const SessionLimits& limits,
                       std::unique_ptr<ConnectionRegistry::Slot> slot) {
    MakeSession<HttpSession<beast::tcp_stream>>(beast::tcp_stream(std::move(socket)),
                                                std::move(peer), nullptr, router, limits,
                                                std::move(slot))
        ->Start();
}

void StartTlsSession(tcp::socket socket, std::string peer, std::shared_ptr<asio::ssl::context> tls,
                     RequestRouter& router, const SessionLimits& limits,
                     std::unique_ptr<ConnectionRegistry::Slot> slot) {
    asio::ssl::context& context = *tls;
    MakeSession<HttpSession<TlsStream>>(TlsStream(std::move(socket), context), std::move(peer),
                                        std::move(tls), router, limits, std::move(slot))
        ->Start();
}

}  // namespace mz::server

#pragma once
// A request body read into storage its connection provides (see session_memory.h) instead of a
// string of its own on the heap: a slow upload held open by each of a thousand connections costs
// no heap at all. The parser's body limit is checked before any byte arrives; a body beyond the
// storage (which a correct limit never lets through) is refused as over the limit.

#include <boost/beast/http/error.hpp>
#include <boost/beast/http/message.hpp>
#include <boost/optional/optional.hpp>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace mz::server {

struct MappedBody {
    struct value_type {
        char* data = nullptr;
        std::size_t capacity = 0;
        std::size_t size = 0;
        std::string_view View() const { return {data, size}; }
    };

    static std::uint64_t size(const value_type& body) { return body.size; }

    class reader {
      public:
        template <bool isRequest, class Fields>
        reader(boost::beast::http::header<isRequest, Fields>& /*head*/, value_type& body)
            : _body(body) {}

        void init(const boost::optional<std::uint64_t>& length, boost::beast::error_code& ec) {
            _body.size = 0;
            if (length && *length > _body.capacity)
                ec = boost::beast::http::error::body_limit;
            else
                ec = {};
        }

        template <class ConstBufferSequence>
        std::size_t put(const ConstBufferSequence& buffers, boost::beast::error_code& ec) {
            std::size_t taken = 0;
            for (auto it = boost::asio::buffer_sequence_begin(buffers);
                 it != boost::asio::buffer_sequence_end(buffers); ++it) {
                const boost::asio::const_buffer piece = *it;
                if (piece.size() > _body.capacity - _body.size) {
                    ec = boost::beast::http::error::body_limit;
                    return taken;
                }
                std::memcpy(_body.data + _body.size, piece.data(), piece.size());
                _body.size += piece.size();
                taken += piece.size();
            }
            ec = {};
            return taken;
        }

        void finish(boost::beast::error_code& ec) { ec = {}; }

      private:
        value_type& _body;
    };
};

}  // namespace mz::server

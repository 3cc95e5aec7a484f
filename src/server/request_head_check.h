#pragma once
// The strict reading of a request's head that the HTTP parser alone does not give: the forms
// that let two programs on one path disagree about where a request ends (request smuggling) or
// that only an attacker sends are refused before the request is parsed.
//
// 400: a folded header line (obs-fold), a line without a colon or with white space before it, a
//      bare LF, more than one Content-Length or one that is not plain digits ("+5", "5, 5").
// 431: more than kMaxHeaderLines header lines, or a head over kMaxHeadBytes.
// 414: a request line over kMaxHeadBytes on its own.

#include <cstddef>
#include <string>
#include <string_view>

namespace mz::server {

constexpr std::size_t kMaxHeadBytes = 8192;
constexpr int kMaxHeaderLines = 64;

struct HeadCheck {
    int status = 0;  // 0: fine so far
    std::string reason;
};

// `head` is the request line and the header lines, each ending in CRLF, without the empty line
// that ends the head. With `complete` false it is the start of a head still arriving: only the
// limits are checked (the lines may be cut anywhere).
HeadCheck CheckRequestHead(std::string_view head, bool complete);

}  // namespace mz::server

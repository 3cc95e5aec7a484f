#pragma once
// Requests written byte by byte, as a test of the transport needs them: on a fresh loopback
// connection, read until the server closes it (or a bound passes).

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

#include "support/test_http_client.h"

namespace mz::server::testing {

// Sends `bytes` (then ends the sending side when `endSending`), and answers everything the
// server sent until it closed the connection or `wait` passed.
std::string Converse(int port, std::string_view bytes,
                     std::chrono::milliseconds wait = std::chrono::seconds(5),
                     bool endSending = false);

// The answers in `bytes`, in order; `heads` marks answers to HEAD (which carry no body).
std::vector<mztest::HttpAnswer> AnswersIn(std::string bytes, const std::vector<bool>& heads = {});

// Whether the server closes `socket` within `wait` (reading and dropping what it sends).
bool ClosedWithin(mztest::TestSocket& socket, std::chrono::milliseconds wait);

// A form upload's request, as the game sends it.
std::string UploadRequest(const std::string& key, const std::string& guid, const std::string& name,
                          int score, bool close = false);

}  // namespace mz::server::testing

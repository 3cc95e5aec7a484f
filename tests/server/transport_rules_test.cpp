// The transport's rules apart from the network: who a request is from, the strict reading of a
// request's head, the throttled refusal log and the loopback rule.

#include <gtest/gtest.h>

#include "platform/core/log.h"
#include "platform/net/loopback_address.h"
#include "server/client_address.h"
#include "server/refusal_log.h"
#include "server/request_head_check.h"

namespace mz::server {
namespace {

TEST(ClientAddressTest, ForwardedListsFromTrustedProxiesOnly) {
    ClientAddress clients({"10.0.0.1", "10.0.0.2", "2001:db8::9"});
    using Lines = std::vector<std::string_view>;
    struct Case {
        const char* what;
        std::string_view peer;
        Lines forwarded;
        std::optional<std::string> client;
    };
    const std::vector<Case> cases{
        {"no header", "10.0.0.1", {}, "10.0.0.1"},
        {"untrusted peer ignores the header", "192.0.2.7", {"203.0.113.9"}, "192.0.2.7"},
        {"one entry", "10.0.0.1", {"203.0.113.9"}, "203.0.113.9"},
        {"rightmost untrusted entry", "10.0.0.1", {"198.51.100.1, 203.0.113.9"}, "203.0.113.9"},
        {"trusted entries skipped", "10.0.0.1", {"203.0.113.9, 10.0.0.2"}, "203.0.113.9"},
        {"lines joined in order", "10.0.0.1", {"203.0.113.9", "10.0.0.2"}, "203.0.113.9"},
        {"later line read first", "10.0.0.1", {"198.51.100.1", "203.0.113.9"}, "203.0.113.9"},
        {"garbage left of the client is never read",
         "10.0.0.1",
         {"bogus, 203.0.113.9"},
         "203.0.113.9"},
        {"garbage where the client should be", "10.0.0.1", {"203.0.113.9, bogus"}, std::nullopt},
        {"garbage past a trusted proxy", "10.0.0.1", {"bogus , 10.0.0.2"}, std::nullopt},
        {"only proxies: the leftmost", "10.0.0.1", {"10.0.0.2, 10.0.0.1"}, "10.0.0.2"},
        {"empty entries skipped", "10.0.0.1", {" , 203.0.113.9 ,"}, "203.0.113.9"},
        {"IPv6 by its /64", "10.0.0.1", {"2001:db8:1:2:aaaa::1"}, "2001:db8:1:2::/64"},
        {"bracketed IPv6", "10.0.0.1", {"[2001:db8:1:2::5]"}, "2001:db8:1:2::/64"},
        {"IPv6 proxy", "2001:db8::9", {"203.0.113.9"}, "203.0.113.9"},
        {"IPv4-mapped counts as IPv4", "::ffff:10.0.0.1", {"::ffff:203.0.113.9"}, "203.0.113.9"},
        {"peer by its /64 too", "2001:db8:5:6:7::8", {}, "2001:db8:5:6::/64"},
    };
    for (const Case& c : cases) EXPECT_EQ(clients.Resolve(c.peer, c.forwarded), c.client) << c.what;
}

TEST(RequestHeadCheckTest, RefusesAmbiguousAndOversizedHeads) {
    const std::string line = "GET /get HTTP/1.1\r\n";
    std::string many = line;
    for (int i = 0; i < kMaxHeaderLines + 1; ++i) many += "X-A" + std::to_string(i) + ": 1\r\n";
    std::string enough = line;
    for (int i = 0; i < kMaxHeaderLines; ++i) enough += "X-A" + std::to_string(i) + ": 1\r\n";
    const std::vector<std::tuple<const char*, std::string, int>> cases{
        {"plain", line + "Host: a\r\nContent-Length: 5\r\n", 0},
        {"64 header lines", enough, 0},
        {"65 header lines", many, 431},
        {"head too large", line + "X-Big: " + std::string(kMaxHeadBytes, 'a') + "\r\n", 431},
        {"request line too long", "GET /" + std::string(kMaxHeadBytes, 'a') + " HTTP/1.1\r\n", 414},
        {"two Content-Length", line + "Content-Length: 5\r\ncontent-length: 5\r\n", 400},
        {"signed Content-Length", line + "Content-Length: +5\r\n", 400},
        {"listed Content-Length", line + "Content-Length: 5, 5\r\n", 400},
        {"empty Content-Length", line + "Content-Length: \r\n", 400},
        {"folded line", line + "X-A: 1\r\n 2\r\n", 400},
        {"folded with a tab", line + "X-A: 1\r\n\t2\r\n", 400},
        {"no colon", line + "Host a\r\n", 400},
        {"space before the colon", line + "Host : a\r\n", 400},
        {"tab before the colon", line + "Host\t: a\r\n", 400},
        {"no name", line + ": a\r\n", 400},
        {"bare LF", line + "Host: a\n", 400},
    };
    for (const auto& [what, head, status] : cases)
        EXPECT_EQ(CheckRequestHead(head, true).status, status) << what;
    // A head still arriving is held only to the limits.
    EXPECT_EQ(CheckRequestHead(line + "Host : a\r\nX-Cut-", false).status, 0);
    EXPECT_EQ(CheckRequestHead(many, false).status, 431);
}

TEST(RefusalLogTest, AFloodBecomesAFewLinesAndOneCount) {
    engine::LogCapture log;
    RefusalLog refusals;
    const auto start = RefusalLog::Clock::now();
    for (int i = 0; i < 1000; ++i)
        refusals.Note("requests refused with 404", "404 GET /nowhere: no such route", start);
    refusals.Note("requests refused with 400", "400 bad", start);
    EXPECT_EQ(log.Lines().size(), static_cast<std::size_t>(RefusalLog::kLinesPerWindow) + 1);
    refusals.Flush(false, start + std::chrono::seconds(1));  // the window is not over
    EXPECT_EQ(log.Lines().size(), static_cast<std::size_t>(RefusalLog::kLinesPerWindow) + 1);
    refusals.Flush(false, start + RefusalLog::kWindow);
    EXPECT_TRUE(log.Contains("1000 requests refused with 404 in the last 10 s"));
    EXPECT_FALSE(log.Contains("1 requests refused with 400"));  // every one was written
    // A new window writes again.
    log.Clear();
    refusals.Note("requests refused with 404", "404 again", start + RefusalLog::kWindow);
    EXPECT_TRUE(log.Contains("404 again"));
}

TEST(LoopbackAddressTest, OneRuleForNumbersAndTheName) {
    const std::vector<std::pair<std::string_view, bool>> addresses{
        {"127.0.0.1", true},         {"127.255.3.4", true}, {"::1", true},        {"[::1]", true},
        {"::ffff:127.0.0.9", true},  {"128.0.0.1", false},  {"0.0.0.0", false},   {"::", false},
        {"::ffff:192.0.2.1", false}, {"127.1", false},      {"localhost", false}, {"", false},
    };
    for (const auto& [address, loopback] : addresses)
        EXPECT_EQ(engine::IsLoopbackAddress(address), loopback) << address;
    EXPECT_TRUE(engine::IsLoopbackHostName("LocalHost"));
    EXPECT_TRUE(engine::IsLoopbackHostName("127.0.0.1"));
    EXPECT_FALSE(engine::IsLoopbackHostName("localhost.example"));
}

}  // namespace
}  // namespace mz::server

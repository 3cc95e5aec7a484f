// The analytics uploader against a collector on a loopback port that fails, stalls and then
// accepts: every line arrives, repeats carry the same run id and sequence number, frames go on
// while the collector stalls, and a later run sends only what is new.

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <thread>
#include <utility>

#include "analytics/analytics_record.h"
#include "analytics/level_reports.h"
#include "platform/analytics/analytics_uploader.h"
#include "platform/device/network.h"
#include "platform/json/json.h"
#include "platform/net/web_client.h"
#include "support/engine_fixture.h"
#include "support/test_web_server.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using mztest::TestWebServer;
using Key = std::pair<std::string, std::uint64_t>;

// The lines a request carried, by run id and sequence number.
std::set<Key> Carried(const TestWebServer::Seen& seen) {
    std::set<Key> out;
    const auto j = engine::ParseJson(seen.body);
    if (!j || !j->is_array()) return out;
    for (const auto& r : *j)
        out.emplace(r["run"].get<std::string>(), r["seq"].get<std::uint64_t>());
    return out;
}

std::set<Key> Logged(const fs::path& dir) {
    std::set<Key> out;
    for (const auto& r : ReadAnalyticsLog(dir).records) out.emplace(r.run, r.seq);
    return out;
}

// One run of the game with its analytics log and uploader.
struct GameRun {
    explicit GameRun(const fs::path& dir, const std::string& url) {
        engine::WebClientSettings web;
        web.totalTimeout = 300ms;  // the stalled answer comes too late
        engine::WebClient::Current().SetSettings(web);
        service().OpenLog(dir);
        engine::AnalyticsUploadSettings settings;
        settings.url = url;
        settings.batchLines = 2;
        settings.firstRetryPause = 10ms;
        settings.idlePause = 10ms;
        uploader().Start(settings, dir);
    }
    MzLevelReports& service() { return harness.GetEngine().GetSystem<MzLevelReports>(); }
    engine::AnalyticsUploader& uploader() {
        return harness.GetEngine().GetSystem<engine::AnalyticsUploader>();
    }
    void Level(int n) {
        service().LevelStarted(n, "TicTacToe");
        service().GameplayStarted();
        service().LevelCompleted();
        service().Flush();
    }
    // Frames a millisecond apart until the condition holds; the wall limit only stops a broken
    // uploader from hanging the suite. Returns the frames run.
    int FramesUntil(const std::function<bool()>& done, std::chrono::seconds limit = 10s) {
        const auto until = std::chrono::steady_clock::now() + limit;
        int frames = 0;
        while (!done() && std::chrono::steady_clock::now() < until) {
            harness.Frames(1);
            ++frames;
            std::this_thread::sleep_for(1ms);
        }
        return frames;
    }

    mztest::EngineHarness harness;
};

class AnalyticsUploaderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("mz_upload_" +
               std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "_" +
               std::to_string(getpid()));
        fs::remove_all(dir);
    }
    void TearDown() override {
        engine::Network::ForceOffline(false);
        fs::remove_all(dir);
    }
    fs::path dir;
};

TEST_F(AnalyticsUploaderTest, EveryLineArrivesThroughAFailureAStallAndAWrongStatus) {
    TestWebServer collector;
    std::atomic<int> answered{0};
    // 500, then an answer that comes too late (the lines arrive, the acknowledgement is lost),
    // then 204 (not the 200 that acknowledges), then 200 for good.
    collector.Handle([&](const TestWebServer::Seen&) {
        switch (answered++) {
            case 0:
                return TestWebServer::Reply{500, "down"};
            case 1:
                return TestWebServer::Reply{200, "ok", "text/plain", 1500ms};
            case 2:
                return TestWebServer::Reply{204, ""};
            default:
                return TestWebServer::Reply{200, "ok"};
        }
    });
    std::set<Key> logged;
    {
        GameRun run(dir, collector.Url() + "/reports");
        run.Level(1);
        run.Level(2);
        int framesWhileStalled = 0;
        run.FramesUntil([&] {
            if (answered == 2 && run.uploader().Sending()) ++framesWhileStalled;
            return answered >= 4;
        });
        EXPECT_GT(framesWhileStalled, 5);  // the game went on while the collector held its answer
        run.Level(3);                      // reported while uploads go on
        logged = Logged(dir);
        ASSERT_EQ(logged.size(), 9u);
        run.FramesUntil([&] { return run.uploader().SentLines() == logged.size(); });
        EXPECT_EQ(run.uploader().SentLines(), logged.size());
        EXPECT_EQ(run.uploader().Failures(), 3);
    }

    const auto seen = collector.Requests();
    ASSERT_GE(seen.size(), 4u);
    std::set<Key> accepted;
    for (std::size_t i = 0; i < seen.size(); ++i) {
        EXPECT_EQ(seen[i].method, "POST");
        EXPECT_EQ(seen[i].path, "/reports");
        EXPECT_EQ(seen[i].contentType, "application/json");
        const std::set<Key> lines = Carried(seen[i]);
        EXPECT_FALSE(lines.empty()) << seen[i].body;
        if (i >= 3) accepted.insert(lines.begin(), lines.end());
    }
    EXPECT_EQ(accepted, logged);
    // What went unacknowledged went again, under the same names.
    for (std::size_t i = 0; i < 3; ++i)
        for (const Key& k : Carried(seen[i]))
            EXPECT_TRUE(accepted.contains(k)) << k.first << " " << k.second;

    // The next run remembers what was taken and sends only its own new lines.
    collector.Handle([](const TestWebServer::Seen&) { return TestWebServer::Reply{200, "ok"}; });
    {
        GameRun next(dir, collector.Url() + "/reports");
        next.Level(4);
        next.FramesUntil([&] { return next.uploader().SentLines() == 3; });
        EXPECT_EQ(next.uploader().SentLines(), 3u);
        next.harness.Frames(20);
    }
    std::set<Key> again;
    const auto all = collector.Requests();
    for (std::size_t i = seen.size(); i < all.size(); ++i)
        for (const Key& k : Carried(all[i]))
            EXPECT_TRUE(again.insert(k).second && !logged.contains(k));
    EXPECT_EQ(again.size(), 3u);
}

TEST_F(AnalyticsUploaderTest, NothingIsSentWithoutAnAddressOrWhenOffline) {
    TestWebServer collector;
    struct Case {
        const char* name;
        std::string url;
        bool offline;
    };
    const Case cases[] = {{"no address", "", false}, {"offline", collector.Url(), true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Network::ForceOffline(c.offline);
        GameRun run(dir, c.url);
        run.Level(1);
        for (int i = 0; i < 50; ++i) {
            run.harness.Frames(1);
            std::this_thread::sleep_for(1ms);
        }
        EXPECT_FALSE(run.uploader().Sending());
        EXPECT_EQ(collector.Requests().size(), 0u);
    }
}

}  // namespace

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <thread>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/device/haptics.h"
#include "platform/device/network.h"
#include "platform/device/open_url.h"

namespace {

using namespace engine;

// Sets an environment variable for the lifetime of the object, or unsets it when value is null,
// and restores the earlier state on destruction. Guards for the same variable must end in reverse
// order of creation, or the wrong value comes back.
class ScopedEnv {
  public:
    ScopedEnv(const char* name, const char* value) : _name(name) {
        // The old value is copied before setenv runs, since the pointer from getenv may not
        // survive the change.
        if (const char* old = std::getenv(name)) _old = old;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~ScopedEnv() {
        if (_old)
            setenv(_name.c_str(), _old->c_str(), 1);
        else
            unsetenv(_name.c_str());
    }

  private:
    std::string _name;
    // Empty means the variable did not exist, which differs from existing with an empty value; the
    // destructor unsets it in that case.
    std::optional<std::string> _old;
};

// --- Opening web pages
// ----------------------------------------------------------------------------

struct UrlCase {
    const char* url;
    bool accepted;
};

TEST(OpenUrlTest, OnlyPlainWebAddressesAreAccepted) {
    const UrlCase cases[] = {
        {"https://example.com/privacy", true},
        {"http://example.com", true},
        {"HTTPS://Example.com/a?b=1&c=2#top", true},
        {"https://example.com/policy;v=2", true},
        {"", false},
        {"https://", false},
        {"https:///etc/passwd", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"; rm -rf ~", false},
        {"ftp://example.com", false},
        {"-https://example.com", false},
        {"https://example.com/\nrm -rf ~", false},
        {"https://example.com/a b", false},
        {"https://example.com/\t", false},
        {"https://example.com/\x7f", false},
    };
    for (const auto& c : cases) EXPECT_EQ(IsOpenableUrl(c.url), c.accepted) << '"' << c.url << '"';
}

TEST(OpenUrlTest, RefusedAddressWritesAnErrorLineAndStartsNothing) {
    LogCapture log;
    EXPECT_FALSE(OpenUrl("javascript:alert(1)"));
    EXPECT_TRUE(log.ContainsError("Refusing to open"));
    log.Clear();
    EXPECT_FALSE(OpenUrl("https://example.com/\nx"));
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].text.find('\n'), std::string::npos) << "the log line stays one line";
}

TEST(OpenUrlTest, WithoutADisplayOrWhenHeadlessNothingStarts) {
    {
        // Both display variables must be gone, as either one could count as a display. The inner
        // block ends these guards before the second half sets its own.
        ScopedEnv display("DISPLAY", nullptr);
        ScopedEnv wayland("WAYLAND_DISPLAY", nullptr);
        LogCapture log;
        EXPECT_FALSE(OpenUrl("https://example.com/privacy"));
        EXPECT_TRUE(log.Contains("No display"));
    }
    // With a display set, the refusal below has to come from the headless engine and not from the
    // display check.
    ScopedEnv display("DISPLAY", ":99");
    Engine engine;  // headless
    LogCapture log;
    EXPECT_FALSE(OpenUrl("https://example.com/privacy"));
    EXPECT_TRUE(log.Contains("headless"));
}

// A file that cannot be opened reads as an empty string, so an opener that never ran shows up as a
// failed comparison.
std::string ReadFile(const std::filesystem::path& p) {
    std::ifstream in(p);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A stand-in opener on PATH records its arguments; shell syntax inside the address must arrive as
// plain text in one argument.
TEST(OpenUrlTest, LaunchesTheOpenerWithTheAddressAsOneArgument) {
    // The process id keeps test processes running at the same time out of each other's directory.
    const auto dir =
        std::filesystem::temp_directory_path() / ("mz_open_url_" + std::to_string(::getpid()));
    // A leftover args.txt from an earlier run would end the wait below at once and be compared
    // instead of the new one.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const auto out = dir / "args.txt";
    const auto opener = dir / "xdg-open";
    {
        std::ofstream script(opener);
        // The script writes its argument count and first argument to a temporary name and then
        // renames it. The wait below looks for the final name, so it cannot read a half-written
        // file.
        script << "#!/bin/sh\nprintf '%s|%s' \"$#\" \"$1\" > '" << out.string() << ".tmp'\n"
               << "mv '" << out.string() << ".tmp' '" << out.string() << "'\n";
    }
    std::filesystem::permissions(opener, std::filesystem::perms::owner_all);

    // Searched first, the directory's xdg-open wins over an installed one, while the rest of PATH
    // still lets the script find mv.
    const std::string path = dir.string() + ":" + (std::getenv("PATH") ? std::getenv("PATH") : "");
    ScopedEnv pathEnv("PATH", path.c_str());
    ScopedEnv display("DISPLAY", ":99");
    // A shell would expand ${IFS} to whitespace and run the touch command. The address itself
    // holds no space, so it passes the address check and reaches the opener.
    const std::string url = "https://example.com/?q=$(touch${IFS}pwned)&r=`id`;echo";
    EXPECT_TRUE(OpenUrl(url));
    // The opener may still be running when OpenUrl returns, so this polls for up to 500 times 10
    // ms, or 5 seconds.
    for (int i = 0; i < 500 && !std::filesystem::exists(out); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(ReadFile(out), "1|" + url);
    // Had a shell expanded the address, the file would have appeared in its working directory.
    EXPECT_FALSE(std::filesystem::exists("pwned"));
    EXPECT_FALSE(std::filesystem::exists(dir / "pwned"));
    std::filesystem::remove_all(dir);
}

TEST(OpenUrlTest, MissingOpenerIsReported) {
    const auto dir =
        std::filesystem::temp_directory_path() / ("mz_no_opener_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    // PATH names just this empty directory, so no opener can be found even on a machine that has
    // one.
    ScopedEnv pathEnv("PATH", dir.c_str());
    ScopedEnv display("DISPLAY", ":99");
    LogCapture log;
    EXPECT_FALSE(OpenUrl("https://example.com"));
    EXPECT_TRUE(log.ContainsError("xdg-open"));
    std::filesystem::remove_all(dir);
}

// --- Haptics
// --------------------------------------------------------------------------------------

class HapticsTest : public ::testing::Test {
  protected:
    void TearDown() override { Log::SetDevelopment(_development); }
    // Read when the fixture is constructed, before the test body can change the flag, so TearDown
    // restores the real earlier value.
    bool _development = Log::Development();
    Engine engine;
    // Must stay declared after engine, because members are initialized in declaration order and
    // this reference comes from it.
    Haptics& haptics = engine.GetSystem<Haptics>();
};

TEST_F(HapticsTest, PlaysAreRecordedAndOnlyNotedInDevelopmentWithoutAController) {
    Log::SetDevelopment(true);
    LogCapture log;
    haptics.Initialize();
    haptics.Play(HapticPreset::MediumImpact);
    // A second Initialize must neither clear the record nor log: the test still finds two plays
    // and two lines afterwards.
    haptics.Initialize();
    haptics.Play(HapticPreset::RigidImpact);
    EXPECT_FALSE(haptics.HasController());
    ASSERT_EQ(haptics.Plays().size(), 2u);
    EXPECT_EQ(haptics.Plays()[0].preset, HapticPreset::MediumImpact);
    EXPECT_EQ(haptics.Plays()[1].preset, HapticPreset::RigidImpact);
    EXPECT_FALSE(haptics.Plays()[0].rumbled);
    ASSERT_EQ(log.Lines().size(), 2u);
    for (const auto& line : log.Lines()) EXPECT_EQ(line.level, LogLevel::Dev) << line.text;
    EXPECT_TRUE(log.Contains("MediumImpact"));
    EXPECT_TRUE(log.Contains("RigidImpact"));

    // Outside development the line disappears but the play is still recorded, which makes the
    // count 3.
    Log::SetDevelopment(false);
    log.Clear();
    haptics.Play(HapticPreset::MediumImpact);
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_EQ(haptics.Plays().size(), 3u);
}

TEST_F(HapticsTest, TheRecordOfPlaysStaysBounded) {
    for (std::size_t i = 0; i < 10 * Haptics::kKeptPlays; ++i)
        haptics.Play(HapticPreset::MediumImpact);
    haptics.Play(HapticPreset::RigidImpact);
    EXPECT_GE(haptics.Plays().size(), Haptics::kKeptPlays);
    EXPECT_LE(haptics.Plays().size(), 2 * Haptics::kKeptPlays);
    EXPECT_EQ(haptics.Plays().back().preset, HapticPreset::RigidImpact);
}

TEST(HapticsWindowedTest, WithoutAControllerAPlayIsOnlyADevelopmentLine) {
    const bool development = Log::Development();
    Log::SetDevelopment(true);
    {
        EngineConfig config;
        config.headless = false;
        Engine engine(config);
        Haptics& haptics = engine.GetSystem<Haptics>();
        haptics.Initialize();
        if (haptics.HasController()) {
            // GTEST_SKIP returns from the test, so the restoring line at the end would not be
            // reached.
            Log::SetDevelopment(development);
            GTEST_SKIP() << "a game controller is connected";
        }
        LogCapture log;
        haptics.Play(HapticPreset::RigidImpact);
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_EQ(log.Lines()[0].level, LogLevel::Dev);
        ASSERT_EQ(haptics.Plays().size(), 1u);
        EXPECT_FALSE(haptics.Plays()[0].rumbled);
    }
    Log::SetDevelopment(development);
}

// Compares the two patterns with each other instead of with fixed numbers, so they can be tuned as
// long as the relation holds.
TEST(HapticsPatternTest, RigidImpactIsSharperAndShorterThanMedium) {
    const auto medium = Haptics::PatternOf(HapticPreset::MediumImpact);
    const auto rigid = Haptics::PatternOf(HapticPreset::RigidImpact);
    EXPECT_GT(rigid.highFrequency, medium.highFrequency);
    EXPECT_LT(rigid.milliseconds, medium.milliseconds);
    EXPECT_GT(medium.milliseconds, 0u);
}

// --- Network reachability
// -------------------------------------------------------------------------

constexpr const char* kIpv4Header =
    "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n";
// An IPv6 routing table line: a zero destination with prefix length 00 is the default route, and
// the lowest flag bit, set in 00000003, means the route is up.
const std::string kIpv6Default =
    "00000000000000000000000000000000 00 00000000000000000000000000000000 00 "
    "fd000000000000000000000000000001 00000400 00000002 00000000 00000003     eth0\n";
// Also a zero destination, but on lo and without the up bit, so it must not count as a connection.
const std::string kIpv6LoopbackReject =
    "00000000000000000000000000000000 00 00000000000000000000000000000000 00 "
    "00000000000000000000000000000000 ffffffff 00000001 00000000 00200200       lo\n";

// In the IPv4 table a default route has zero destination and mask, and flag bit 1 means up. So
// 0003 on eth0 counts, 0002 is down, and the route on lo is refused although it is up. Either
// table alone is enough, and unparsable text counts as no route.
TEST(NetworkTest, DefaultRouteOnARealInterfaceMeansReachable) {
    const std::string v4Default =
        std::string(kIpv4Header) + "eth0\t00000000\t010200C0\t0003\t0\t0\t0\t00000000\t0\t0\t0\n";
    const std::string v4LocalOnly =
        std::string(kIpv4Header) + "eth0\t000200C0\t00000000\t0001\t0\t0\t0\t00FFFFFF\t0\t0\t0\n";
    const std::string v4DefaultDown =
        std::string(kIpv4Header) + "eth0\t00000000\t010200C0\t0002\t0\t0\t0\t00000000\t0\t0\t0\n";
    const std::string v4Loopback =
        std::string(kIpv4Header) + "lo\t00000000\t00000000\t0001\t0\t0\t0\t00000000\t0\t0\t0\n";
    struct Case {
        std::string v4, v6;
        bool reachable;
    } cases[] = {
        {v4Default, "", true},
        {v4LocalOnly, "", false},
        {v4DefaultDown, "", false},
        {v4Loopback, kIpv6LoopbackReject, false},
        {v4LocalOnly, kIpv6Default, true},
        {"", "", false},
        {"garbage\nmore garbage zz zz zz zz zz zz zz zz\n", "x y z\n", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Network::HasDefaultRoute(c.v4, c.v6), c.reachable) << c.v4 << c.v6;
}

TEST(NetworkTest, ForcedOfflineIsNeverReachable) {
    Network::ForceOffline(true);
    EXPECT_TRUE(Network::ForcedOffline());
    EXPECT_FALSE(Network::Reachable());
    // A fresh probe must not override the forced state.
    Network::Refresh();
    EXPECT_FALSE(Network::Reachable());
    // The switch is static, so leaving it on would affect later tests in this process.
    Network::ForceOffline(false);
    EXPECT_FALSE(Network::ForcedOffline());
    Network::Refresh();
    // Back to whatever this machine's routing says.
    const bool probed = Network::Reachable();
    // The machine's real state is unknown here, so the test can just ask that two reads agree.
    EXPECT_EQ(Network::Reachable(), probed);
}

}  // namespace

// The executable end to end: exit statuses, the progress subcommand, a bounded headless run.

#include <gtest/gtest.h>
#include <unistd.h>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "platform/store/store.h"
#include "support/run_shell.h"

namespace {

// The exit status of one run together with everything it printed.
struct Result {
    int status;
    std::string out;
};

// Error output is merged into the text, so tests can count and search the messages as well as the
// normal output.
Result RunExe(const std::string& args) {
    Result r{-1, {}};
    r.out = mztest::RunShell(std::string(MZ_EXE) + " " + args + " 2>&1", r.status);
    return r;
}

class CliTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Named per process too: checkouts testing at once must not share a folder.
        dir = std::filesystem::temp_directory_path() /
              ("mz_cli_" +
               std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "_" +
               std::to_string(getpid()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        store = (dir / "store.db").string();
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::filesystem::path dir;
    std::string store;
};

TEST_F(CliTest, BadArgumentsExitTwoWithOneLine) {
    for (const char* args :
         {"--no-such-option", "--seconds -1", "--levels 3", "progress", "--fresh --store x.db",
          "--seconds nan", "--seconds -nan", "--seconds inf", "--seconds 1e400",
          "--screenshot x.png --screenshot-at 1e9", "--level 0", "--time-match 0",
          "--time-fight 0"}) {
        const Result r = RunExe(args);
        EXPECT_EQ(r.status, 2) << args;
        EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 1) << args << ": " << r.out;
        EXPECT_LT(r.out.size(), 120u) << args << ": " << r.out;  // bounds in plain digits
    }
}

TEST_F(CliTest, HelpAndVersionSucceed) {
    EXPECT_EQ(RunExe("--help").status, 0);
    const Result v = RunExe("--version");
    EXPECT_EQ(v.status, 0);
    EXPECT_NE(v.out.find("mzfootball"), std::string::npos);
}

TEST_F(CliTest, ProgressShowsDefaultsOnANewStoreAndResetEmptiesIt) {
    const Result fresh = RunExe("progress show --json --store " + store);
    ASSERT_EQ(fresh.status, 0) << fresh.out;
    EXPECT_NE(
        fresh.out.find(R"({"MzLevel":1,"MzLevelNumber":1,"MzPoints":0,"MzPlayerWinCount":0})"),
        std::string::npos)
        << fresh.out;
    const Result reset = RunExe("progress reset --store " + store);
    EXPECT_EQ(reset.status, 0) << reset.out;
}

TEST_F(CliTest, BoundedHeadlessRunExitsZero) {
    const Result r = RunExe("--headless --fresh --seconds 5");
    EXPECT_EQ(r.status, 0) << r.out;
}

// The runs the browser test holds against the native benchmarks: the frame they time, no game.
TEST_F(CliTest, TimedRunsPrintTheirFrame) {
    for (const auto& [args, line] : {std::pair{"--time-match 900", "match frame: "},
                                     {"--time-fight 400", "fight frame: 24 "}}) {
        const Result r = RunExe(args);
        EXPECT_EQ(r.status, 0) << args << ": " << r.out;
        EXPECT_EQ(r.out.rfind(line, 0), 0u) << args << ": " << r.out;
        EXPECT_NE(r.out.find(" us a frame over "), std::string::npos) << r.out;
    }
}

TEST_F(CliTest, ScreenshotRunWritesAPng) {
    const std::string png = (dir / "shot.png").string();
    const Result r = RunExe("--fresh --screenshot " + png + " --screenshot-at 0.5");
    ASSERT_EQ(r.status, 0) << r.out;
    std::FILE* f = std::fopen(png.c_str(), "rb");
    ASSERT_NE(f, nullptr);
    unsigned char sig[8] = {};
    EXPECT_EQ(std::fread(sig, 1, 8, f), 8u);
    std::fclose(f);
    // A PNG file starts with one non-text byte followed by the letters PNG, so the check begins at
    // index 1.
    EXPECT_EQ(sig[1], 'P');
    EXPECT_EQ(sig[2], 'N');
    EXPECT_EQ(sig[3], 'G');
}

TEST_F(CliTest, UnknownStartSceneIsABadArgument) {
    EXPECT_EQ(RunExe("--headless --fresh --scene Nowhere --seconds 1").status, 2);
}

TEST_F(CliTest, ProgressShowsAnyStoredBytes) {
    {
        // The inner block closes the store before the executable opens the same file.
        engine::Store s = engine::Store::OpenFile(store);
        s.SetString("Name", "\xFF\x80");
        // C3 begins a two-byte UTF-8 character, so this key ends halfway through one. The explicit
        // length of 1 takes just that byte.
        s.SetString(std::string("\xC3", 1), "key cut inside a character");
    }
    for (const char* format : {"", " --json"}) {
        const Result r = RunExe("progress show --store " + store + format);
        EXPECT_EQ(r.status, 0) << format << ": " << r.out;
        EXPECT_NE(r.out.find("MzLevel"), std::string::npos) << r.out;
    }
}

// A command that could not reach the file says so and fails; a file it can only read still shows.
TEST_F(CliTest, ProgressCommandsFailWhereTheyCannotWork) {
    std::filesystem::create_directories(store);  // a folder where the store belongs
    for (const char* command : {"show", "show --json", "reset"}) {
        const Result r = RunExe(std::string("progress ") + command + " --store " + store);
        EXPECT_EQ(r.status, 1) << command << ": " << r.out;
        EXPECT_NE(r.out.find("could not"), std::string::npos) << command << ": " << r.out;
        EXPECT_EQ(r.out.find("Progress reset"), std::string::npos) << r.out;
    }
    std::filesystem::remove(store);

    {
        engine::Store s = engine::Store::OpenFile(store);
        s.SetInt("MzLevel", 5);
        s.SetInt("MzPoints", 40);
    }
    std::FILE* f = std::fopen(store.c_str(), "r+b");
    ASSERT_NE(f, nullptr);
    std::fseek(f, 18, SEEK_SET);
    std::fputc(3, f);  // a header asking for a newer writer: readable only
    std::fclose(f);
    const Result r = RunExe("progress show --json --store " + store);
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find(R"("MzLevel":5,"MzLevelNumber":1,"MzPoints":40)"), std::string::npos)
        << r.out;
}

// A trace or screenshot that could not be written fails the run; the screenshot replaces only a
// regular file.
TEST_F(CliTest, FailedWritesFailTheRun) {
    const std::string fifo = (dir / "fifo").string();
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string folder = (dir / "folder").string();
    std::filesystem::create_directories(folder);
    std::vector<std::string> standing = {fifo, folder};
    // A device node of our own (a null device), where the system lets us make one.
    const std::string device = (dir / "device").string();
    if (mknod(device.c_str(), S_IFCHR | 0600, makedev(1, 3)) == 0) standing.push_back(device);

    std::vector<std::string> runs = {"--headless --fresh --seconds 1 --trace /dev/full"};
    for (const std::string& path : standing)
        runs.push_back("--fresh --screenshot-at 0.1 --screenshot " + path);
    for (const std::string& args : runs) {
        const Result r = RunExe(args);
        EXPECT_EQ(r.status, 1) << args << ": " << r.out;
        EXPECT_NE(r.out.find("mzfootball: could not write"), std::string::npos)
            << args << ": " << r.out;
    }
    EXPECT_TRUE(std::filesystem::is_fifo(fifo));
    EXPECT_TRUE(std::filesystem::is_directory(folder));
    if (standing.size() == 3) {
        EXPECT_TRUE(std::filesystem::is_character_file(device));
    }
    EXPECT_EQ(static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(dir), {})),
              standing.size())
        << "a temporary file is left behind";
}

}  // namespace

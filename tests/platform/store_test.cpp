#include "platform/store/store.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>

#include "platform/core/log.h"

namespace {

namespace fs = std::filesystem;
using engine::LogCapture;
using engine::Store;
using engine::StoreKind;

// A private folder per test, removed afterwards (suites run in parallel).
class StoreFileTest : public ::testing::Test {
  protected:
    // mkdtemp replaces the X characters in place, so the pattern has to be a mutable string that
    // is read back afterwards. The "save" folder below the new one is deliberately not made here:
    // opening a store has to create it, and a test that writes a file first creates it itself.
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "mz_store_test_XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        _dir = pattern;
        path = _dir / "save" / "store.db";
    }
    void TearDown() override {
        // The error_code overload reports a failed removal without throwing, so cleanup cannot
        // fail a test that has passed.
        std::error_code ec;
        fs::remove_all(_dir, ec);
    }

    static std::string ReadBytes(const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    // Overwrites bytes from the given offset and leaves the rest of an existing file as it was,
    // which lets a test damage one spot of a real database.
    static void WriteBytes(const fs::path& file, const std::string& bytes, std::streamoff at = 0) {
        std::fstream out(file, std::ios::binary | std::ios::in | std::ios::out);
        // Opening for both reading and writing fails when the file does not exist; opening for
        // output alone creates it. Used first, that mode would truncate an existing file.
        if (!out) out.open(file, std::ios::binary | std::ios::out);
        out.seekp(at);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    // Files next to the store whose name starts with the store's name and ".corrupt-".
    std::vector<fs::path> AsideFiles() const {
        std::vector<fs::path> found;
        for (const auto& entry : fs::directory_iterator(path.parent_path()))
            if (entry.path().filename().string().starts_with("store.db.corrupt-"))
                found.push_back(entry.path());
        // Directory order is unspecified. After sorting, a moved database comes before its own
        // "-wal" file, because a name that is a prefix of another sorts first, so front() is the
        // database.
        std::sort(found.begin(), found.end());
        return found;
    }

    fs::path path;

  private:
    fs::path _dir;
};

TEST(StoreTest, RoundTripsEveryKind) {
    Store store = Store::InMemory();
    // The explicit length keeps the zero byte and the "b"; built from the literal alone, the
    // string would end after "a".
    const std::string withNul("a\0b", 3);
    EXPECT_TRUE(store.SetInt("MzLevel", 7));
    EXPECT_TRUE(store.SetInt("Low", std::numeric_limits<std::int32_t>::min()));
    EXPECT_TRUE(store.SetInt("High", std::numeric_limits<std::int32_t>::max()));
    EXPECT_TRUE(store.SetFloat("Volume", 0.1f));
    EXPECT_TRUE(store.SetFloat("Negative", -3.75e-20f));
    EXPECT_TRUE(store.SetString("MzUserData", R"({"Name":"Mia","Gender":2})"));
    EXPECT_TRUE(store.SetString("Empty", ""));
    EXPECT_TRUE(store.SetString("Bytes", withNul));
    EXPECT_TRUE(store.SetString("Player 1", "\xC3\xA9t\xC3\xA9"));

    EXPECT_EQ(store.GetInt("MzLevel", 1), 7);
    EXPECT_EQ(store.GetInt("Low"), std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(store.GetInt("High"), std::numeric_limits<std::int32_t>::max());
    // Floats are compared exactly, not within a tolerance: the stored form must give back the same
    // 32-bit value, even for one as small as -3.75e-20.
    EXPECT_EQ(store.GetFloat("Volume"), 0.1f);
    EXPECT_EQ(store.GetFloat("Negative"), -3.75e-20f);
    EXPECT_EQ(store.GetString("MzUserData"), R"({"Name":"Mia","Gender":2})");
    // The default differs from the stored value here, so this tells a stored empty string from an
    // absent key.
    EXPECT_EQ(store.GetString("Empty", "default"), "");
    EXPECT_EQ(store.GetString("Bytes"), withNul);
    EXPECT_EQ(store.GetString("Player 1"), "\xC3\xA9t\xC3\xA9");

    EXPECT_TRUE(store.SetInt("MzLevel", 8));
    EXPECT_EQ(store.GetInt("MzLevel", 1), 8);
}

TEST(StoreTest, AbsentKeysReadAsTheDefaultAndDeleteRemoves) {
    Store store = Store::InMemory();
    EXPECT_EQ(store.GetInt("MzLevel", 1), 1);
    // The caller's default comes back unchanged, so -1 can serve as a "not set" mark.
    EXPECT_EQ(store.GetInt("RequiredPointsToSpawnFootball", -1), -1);
    EXPECT_EQ(store.GetFloat("Volume", 0.5f), 0.5f);
    EXPECT_EQ(store.GetString("MzUserData", "none"), "none");
    EXPECT_FALSE(store.HasKey("MzLevel"));
    EXPECT_EQ(store.KindOf("MzLevel"), std::nullopt);

    store.SetInt("MzPoints", 25);
    store.SetString("Player 1", "{}");
    store.SetFloat("Volume", 1.0f);
    EXPECT_TRUE(store.HasKey("MzPoints"));
    EXPECT_EQ(store.KindOf("Player 1"), StoreKind::String);
    EXPECT_EQ(store.KindOf("Volume"), StoreKind::Float);

    EXPECT_TRUE(store.DeleteKey("MzPoints"));
    // Deleting a key that was never written still succeeds: the result tells whether the store
    // could carry out the request, not whether a row was there.
    EXPECT_TRUE(store.DeleteKey("NeverWritten"));
    EXPECT_FALSE(store.HasKey("MzPoints"));
    EXPECT_EQ(store.GetInt("MzPoints", 0), 0);
    EXPECT_TRUE(store.HasKey("Player 1"));

    EXPECT_TRUE(store.DeleteAll());
    EXPECT_TRUE(store.Keys().empty());
    EXPECT_FALSE(store.HasKey("Player 1"));
}

TEST(StoreTest, AKeyHasOneKindAndWritingAnotherKindReplacesIt) {
    Store store = Store::InMemory();
    store.SetInt("Key", 5);
    store.SetString("Key", "five");
    EXPECT_EQ(store.KindOf("Key"), StoreKind::String);
    EXPECT_EQ(store.GetString("Key"), "five");
    // A read of the wrong kind yields the default. Nothing is converted, and the int 5 written
    // earlier does not show through.
    EXPECT_EQ(store.GetInt("Key", -1), -1);
    EXPECT_EQ(store.GetFloat("Key", -1.0f), -1.0f);

    store.SetFloat("Key", 2.5f);
    EXPECT_EQ(store.KindOf("Key"), StoreKind::Float);
    EXPECT_EQ(store.GetString("Key", "gone"), "gone");
    EXPECT_EQ(store.GetInt("Key", -1), -1);
    EXPECT_EQ(store.GetFloat("Key"), 2.5f);
    // Three writes under one name leave one key, so a change of kind replaces the entry instead of
    // adding a second one.
    EXPECT_EQ(store.Keys(), std::vector<std::string>{"Key"});
}

TEST(StoreTest, KeysAreSorted) {
    Store store = Store::InMemory();
    for (const char* key : {"MzPoints", "Player 1", "MzLevel", "Enemy 2", "MzLevelNumber"})
        store.SetInt(key, 1);
    // The order is by key, not by time of writing. "MzLevel" comes before "MzLevelNumber" because
    // it is a prefix of it.
    EXPECT_EQ(store.Keys(), (std::vector<std::string>{"Enemy 2", "MzLevel", "MzLevelNumber",
                                                      "MzPoints", "Player 1"}));
}

TEST(StoreTest, InMemoryStoresAreSeparate) {
    Store a = Store::InMemory();
    Store b = Store::InMemory();
    a.SetInt("MzPoints", 10);
    EXPECT_FALSE(b.HasKey("MzPoints"));
    EXPECT_TRUE(a.IsInMemory());
}

TEST_F(StoreFileTest, ValuesPersistAcrossReopen) {
    {
        // The capture starts before the open, so a message logged while a new file is being
        // created would be caught: a missing file is a normal first start, not an error.
        LogCapture log;
        Store store = Store::OpenFile(path);
        EXPECT_TRUE(log.Lines().empty());
        EXPECT_FALSE(store.IsInMemory());
        EXPECT_EQ(store.Path(), path);
        store.SetInt("MzLevel", 3);
        store.SetFloat("Volume", 0.25f);
        store.SetString("MzUserData", "profile");
        store.SetInt("Gone", 1);
        store.DeleteKey("Gone");
    }
    EXPECT_TRUE(fs::is_regular_file(path));
    Store store = Store::OpenFile(path);
    EXPECT_EQ(store.GetInt("MzLevel", 1), 3);
    EXPECT_EQ(store.GetFloat("Volume"), 0.25f);
    EXPECT_EQ(store.GetString("MzUserData"), "profile");
    // "Gone" is missing from the list, which shows that the deletion reached the file as well as
    // the writes.
    EXPECT_EQ(store.Keys(), (std::vector<std::string>{"MzLevel", "MzUserData", "Volume"}));
}

// A forked child writes without pause and reports each finished pair of writes through a pipe. The
// parent kills it, reopens the file and checks that what was reported is there.
TEST_F(StoreFileTest, KeepsEveryCompletedWriteWhenTheProcessIsKilledMidStream) {
    fs::create_directories(path.parent_path());
    int pipeFds[2];
    ASSERT_EQ(pipe(pipeFds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The child only writes to the pipe, so it drops its copy of the read end.
        close(pipeFds[0]);
        Store store = Store::OpenFile(path);
        // The loop has no exit of its own: the child ends by the signal, or by _exit when a write
        // fails.
        for (std::int32_t i = 1;; ++i) {
            // _exit ends the child at once. Returning or calling exit would run test cleanup and
            // exit handlers copied from the parent. Code 2 means a store write failed, 3 that the
            // pipe did.
            if (!store.SetString("Write " + std::to_string(i), std::to_string(i))) _exit(2);
            if (!store.SetInt("Counter", i)) _exit(2);
            // Only now are both writes complete.
            if (write(pipeFds[1], &i, sizeof i) != sizeof i) _exit(3);
        }
    }
    // The parent must give up its write end, or the pipe would never report end of file after the
    // child dies and the second read loop would hang.
    close(pipeFds[1]);

    // Enough writes to pass several WAL checkpoints before the kill lands.
    std::int32_t lastReported = 0;
    std::int32_t value;
    // A report is four bytes and pipe writes that small are atomic, so a read never sees half a
    // number. The loop also stops at end of file, when the child has exited early.
    while (lastReported < 3000 && read(pipeFds[0], &value, sizeof value) == sizeof value)
        lastReported = value;
    // SIGKILL cannot be caught, so no destructor or orderly close runs in the child. Reports
    // already in the pipe survive it, and the loop below drains them to find the last pair known
    // to be complete.
    kill(child, SIGKILL);
    while (read(pipeFds[0], &value, sizeof value) == sizeof value) lastReported = value;
    close(pipeFds[0]);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // An exit through _exit is not a signal, so a failed write in the child shows up here with its
    // status.
    ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself with status " << status;
    ASSERT_GE(lastReported, 3000);

    LogCapture log;
    Store store = Store::OpenFile(path);
    EXPECT_TRUE(log.Lines().empty()) << log.Lines().front().text;
    EXPECT_FALSE(store.IsInMemory());
    const std::int32_t counter = store.GetInt("Counter", 0);
    EXPECT_GE(counter, lastReported);
    // The kill can land after the counter was stored but before it was reported. With 3200 as the
    // last report the file may hold 3200 or 3201, but not 3202, since that needs a report of 3201
    // first.
    EXPECT_LE(counter, lastReported + 1);
    int missing = 0;
    for (std::int32_t i = 1; i <= lastReported; ++i)
        if (store.GetString("Write " + std::to_string(i)) != std::to_string(i)) ++missing;
    EXPECT_EQ(missing, 0);
}

// A file that is not a usable store is moved aside with its WAL files, and a fresh store works.
TEST_F(StoreFileTest, UnusableFileIsMovedAsideAndAFreshStoreStarts) {
    struct Case {
        const char* name;
        void (*spoil)(const fs::path& path);
        bool hasWal;
    };
    const Case cases[] = {
        {"garbage bytes",
         [](const fs::path& p) {
             WriteBytes(p, std::string(5000, '\x5a') + "not a database");
             WriteBytes(fs::path(p.string() + "-wal"), "stale wal");
         },
         true},
        {"damaged pages",
         [](const fs::path& p) {
             {
                 Store store = Store::OpenFile(p);
                 for (int i = 0; i < 300; ++i)
                     store.SetString("Key " + std::to_string(i), std::string(200, 'v'));
             }
             // Page 1 (the schema) stays intact, the table's pages behind it are overwritten.
             WriteBytes(p, std::string(std::size_t{3} * 4096, '\x01'), 4096);
         },
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::error_code ec;
        fs::remove_all(path.parent_path(), ec);
        fs::create_directories(path.parent_path());
        c.spoil(path);
        const std::string spoiled = ReadBytes(path);

        LogCapture log;
        Store store = Store::OpenFile(path);
        EXPECT_FALSE(store.IsInMemory());
        const auto aside = AsideFiles();
        ASSERT_FALSE(aside.empty());
        const fs::path& moved = aside.front();
        EXPECT_EQ(ReadBytes(moved), spoiled);
        if (c.hasWal) {
            EXPECT_EQ(ReadBytes(moved.string() + "-wal"), "stale wal");
        }
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_EQ(log.Lines()[0].level, engine::LogLevel::Error);
        EXPECT_TRUE(log.ContainsError(path.string()));
        EXPECT_TRUE(log.ContainsError(moved.string()));

        EXPECT_TRUE(store.Keys().empty());
        EXPECT_TRUE(store.SetInt("MzLevel", 2));
        EXPECT_EQ(store.GetInt("MzLevel", 1), 2);
        store = Store::InMemory();
        EXPECT_EQ(Store::OpenFile(path).GetInt("MzLevel", 1), 2);
    }
}

TEST_F(StoreFileTest, FallsBackToMemoryWhenNoFileCanBeMade) {
    fs::create_directories(path.parent_path());
    WriteBytes(path.parent_path() / "file", "a file, not a folder");
    // A regular file stands where a folder is needed, so the parent folder cannot be created,
    // whatever rights the user has.
    const fs::path impossible = path.parent_path() / "file" / "store.db";

    LogCapture log;
    Store store = Store::OpenFile(impossible);
    EXPECT_TRUE(store.IsInMemory());
    EXPECT_TRUE(log.ContainsError(impossible.parent_path().string()));
    // The fallback store accepts writes like any other, so callers need no separate path for the
    // failure.
    EXPECT_TRUE(store.SetInt("MzPoints", 40));
    EXPECT_EQ(store.GetInt("MzPoints"), 40);
}

TEST(StoreTest, DefaultPathFollowsTheUsersDataFolder) {
    // The pointers are kept only to tell an unset variable from an empty one. The text is copied
    // at once, because setenv may invalidate what getenv returned.
    const char* savedData = std::getenv("XDG_DATA_HOME");
    const char* savedHome = std::getenv("HOME");
    const std::string data = savedData ? savedData : "";
    const std::string home = savedHome ? savedHome : "";

    // The environment belongs to the whole process. The checks below use EXPECT, not ASSERT, so
    // that a failure still reaches the code that restores both variables.
    setenv("XDG_DATA_HOME", "/data/home", 1);
    setenv("HOME", "/home/player", 1);
    EXPECT_EQ(Store::DefaultPath(), fs::path("/data/home/mzfootball/store.db"));
    unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(Store::DefaultPath(), fs::path("/home/player/.local/share/mzfootball/store.db"));
    // A variable that is set but empty counts as unset; used as it is, it would give a path
    // without the user's folder.
    setenv("XDG_DATA_HOME", "", 1);
    EXPECT_EQ(Store::DefaultPath(), fs::path("/home/player/.local/share/mzfootball/store.db"));

    if (savedData)
        setenv("XDG_DATA_HOME", data.c_str(), 1);
    else
        unsetenv("XDG_DATA_HOME");
    if (savedHome)
        setenv("HOME", home.c_str(), 1);
    else
        unsetenv("HOME");
}

}  // namespace

namespace {

// Runs SQL on a store file directly, as an editor or a damaged disk would change it.
void RawSql(const fs::path& file, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.string().c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK)
        << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);
}

// The progress a player had: what a rescued store must still hold.
void WriteProgress(const fs::path& file) {
    // The store closes when the function returns, so callers get a complete file they can alter.
    Store store = Store::OpenFile(file);
    store.SetInt("MzLevel", 5);
    store.SetInt("MzPoints", 40);
    store.SetString("MzUserData", "profile");
}

}  // namespace

// Rows whose value is not of their kind read as absent (each reported once), whatever they hold.
TEST_F(StoreFileTest, DamagedValuesReadAsAbsent) {
    const char* rows[] = {
        "'IntText', 1, 'x'",   "'IntNull', 1, NULL",          "'IntBlob', 1, X'00'",
        "'IntReal', 1, 1.5",   "'IntWide', 1, 1099511627776", "'UnknownKind', 7, 3",
        "'TextKind', 'x', 3",  "'FloatText', 2, 'x'",         "'TextNull', 3, NULL",
        "'TextNumber', 3, 12",
    };
    WriteProgress(path);
    for (const char* row : rows) RawSql(path, std::string("INSERT INTO store VALUES(") + row + ")");

    LogCapture log;
    Store store = Store::OpenFile(path);
    for (const char* row : rows) {
        const std::string key(row + 1, std::string_view(row + 1).find('\''));
        SCOPED_TRACE(key);
        EXPECT_EQ(store.GetInt(key, -1), -1);
        EXPECT_EQ(store.GetFloat(key, -1.0f), -1.0f);
        EXPECT_EQ(store.GetString(key, "none"), "none");
        EXPECT_EQ(store.KindOf(key), std::nullopt);
        EXPECT_EQ(std::count_if(log.Lines().begin(), log.Lines().end(),
                                [&](const auto& l) {
                                    return l.text.find('"' + key + '"') != std::string::npos;
                                }),
                  1);
    }
    EXPECT_EQ(store.GetInt("MzLevel", 1), 5);
    EXPECT_EQ(store.Keys().size(), std::size(rows) + 3);
    EXPECT_TRUE(store.SetInt("IntText", 2));
    EXPECT_EQ(store.GetInt("IntText"), 2);
}

// A file that can be read but not written still yields its progress, and saving goes on.
TEST_F(StoreFileTest, UnwritableFileCarriesItsKeysIntoAFreshStore) {
    WriteProgress(path);
    WriteBytes(path, "\x03", 18);  // a header asking for a newer writer: readable only
    const std::string old = ReadBytes(path);

    {
        LogCapture log;
        Store store = Store::OpenFile(path);
        EXPECT_EQ(store.Path(), path);
        EXPECT_EQ(store.GetInt("MzLevel", 1), 5);
        EXPECT_EQ(store.GetInt("MzPoints"), 40);
        EXPECT_EQ(store.GetString("MzUserData"), "profile");
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_TRUE(log.ContainsError(path.string()));
        EXPECT_TRUE(store.SetInt("MzPoints", 50));
    }
    LogCapture log;
    Store store = Store::OpenFile(path);
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_EQ(store.GetInt("MzPoints"), 50);
    EXPECT_EQ(store.GetInt("MzLevel", 1), 5);
    bool kept = false;
    for (const auto& entry : fs::directory_iterator(path.parent_path()))
        if (entry.path().filename().string().starts_with("store.db.readonly-"))
            kept = kept || ReadBytes(entry.path()) == old;
    EXPECT_TRUE(kept);
}

// Keys out of order pass the quick check of the pages, yet every write to them goes astray.
TEST_F(StoreFileTest, KeysOutOfOrderAreFoundAtOpen) {
    {
        Store store = Store::OpenFile(path);
        for (const char* key : {"Key A", "Key B", "Key C"}) store.SetInt(key, 1);
    }
    // The new key has the same length as the old, so sizes and offsets in the page stay valid and
    // only the order is wrong: Key Z, Key B, Key C. A search for Key Z would go past Key C and
    // miss it.
    std::string bytes = ReadBytes(path);
    const auto at = bytes.find("Key A");
    ASSERT_NE(at, std::string::npos);
    WriteBytes(path, "Key Z", static_cast<std::streamoff>(at));

    LogCapture log;
    Store store = Store::OpenFile(path);
    EXPECT_FALSE(AsideFiles().empty());
    EXPECT_TRUE(log.ContainsError("order"));
    // Writing and reading the very key that was out of place shows that the fresh store has a
    // sound order.
    EXPECT_TRUE(store.SetInt("Key Z", 2));
    EXPECT_EQ(store.GetInt("Key Z"), 2);
}

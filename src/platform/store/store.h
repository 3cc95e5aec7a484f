#pragma once
// The persistent key-value store: the player's progress, profile, prices and boards. Each key holds
// one value of one kind (integer, float or text); writing a key with another kind replaces it, and
// reading a key as the wrong kind gives the caller's default. Every write is its own committed
// transaction, so a write that has returned survives the game being killed right after it.
//
// The store never throws for I/O trouble: a corrupt or unreadable file is moved aside and a fresh
// store takes its place, a failed write is logged, and a failed read gives the default.
// Main thread only.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class StoreKind { Int = 1, Float = 2, String = 3 };

class Store {
  public:
    // Opens (or creates) the store file, creating its directories. A file that is not a usable
    // store is moved aside next to itself ("<name>.corrupt-<UTC time>") and a fresh one is
    // started. A file that can be read but not written is moved aside ("<name>.readonly-<UTC
    // time>") and its keys go on in a fresh file. When no file can be used at all, the store lives
    // in memory (holding the unwritable file's keys, if there was one). Each case logs an error.
    static Store OpenFile(const std::filesystem::path& path);
    // A store that lives only as long as the object (tests, --fresh runs without a file).
    static Store InMemory();
    // $XDG_DATA_HOME/mzfootball/store.db, else ~/.local/share/mzfootball/store.db.
    static std::filesystem::path DefaultPath();

    Store(Store&& other) noexcept;
    Store& operator=(Store&& other) noexcept;
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;
    ~Store();

    // Setters return false (and log an error line) when the value could not be written.
    bool SetInt(std::string_view key, std::int32_t value);
    bool SetFloat(std::string_view key, float value);
    bool SetString(std::string_view key, std::string_view value);

    std::int32_t GetInt(std::string_view key, std::int32_t defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;

    bool HasKey(std::string_view key) const;
    // The kind of the value under the key, or none for an absent key.
    std::optional<StoreKind> KindOf(std::string_view key) const;
    // Both: false (with an error line) when the deletion could not be written; the keys stay as
    // they were.
    bool DeleteKey(std::string_view key);
    bool DeleteAll();
    // Every key, sorted by its bytes.
    std::vector<std::string> Keys() const;

    // The file behind the store; empty for a store in memory.
    const std::filesystem::path& Path() const;
    bool IsInMemory() const { return Path().empty(); }
    // The file the store's contents were read from: Path(), or a file that could be read but not
    // written and was copied into memory. Empty for a store that started empty in memory.
    const std::filesystem::path& Source() const;

  private:
    struct Impl;
    // The keys of a file that reads but cannot be written, in a fresh file (the old one moved
    // aside) or else in memory, with an error line either way; none, the file left where it was,
    // when its keys cannot be read (the caller then moves it aside as corrupt).
    static std::optional<Store> FromUnwritable(const std::filesystem::path& path,
                                               const std::string& why);
    explicit Store(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> _impl;
};

}  // namespace engine

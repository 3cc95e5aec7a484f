// Mutation fuzzing of what the game reads from outside: store files and JSON records. Each input
// is a seed from the corpus with a few random edits (bit flips, special bytes, cut, copied or
// spliced runs); the same seed number gives the same inputs, so a finding replays exactly.
//
//   fuzz_inputs store|json CORPUS_DIR [--runs N] [--seed S] [--verbose]
//
// Every input must leave the reader sound: no crash, no sanitizer report, and
//   store: the opened store (fresh, rescued or in memory) keeps a write and reads it back;
//   json:  a record that read successfully writes text that reads back to the same text.
// Exit 0 when every input passed, 1 on the first broken property (the input is kept for replay).

#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "framework/gender.h"
#include "modes/merger/json_helper.h"
#include "modes/merger/savable_tile_data.h"
#include "platform/core/log.h"
#include "platform/json/json.h"
#include "platform/store/store.h"

namespace {

namespace fs = std::filesystem;

// The profile and a leaderboard answer, in the shapes the game stores and fetches.
struct Profile {
    std::string Name;
    ::Gender Gender = ::Gender::None;
    std::int64_t TimeCreated = 0;
};
MZ_JSON_RECORD(Profile, Name, Gender, TimeCreated)

struct Entry {
    std::string Username;
    std::int32_t Score = 0;
    std::int32_t Rank = 0;
    std::string Extra;
};
MZ_JSON_RECORD(Entry, Username, Score, Rank, Extra)

struct Board {
    std::vector<Entry> entries;
    std::optional<Entry> player;
    double fetchedAt = 0;
};
MZ_JSON_RECORD(Board, entries, player, fetchedAt)

// xorshift64*: small, fast and the same everywhere.
class Rng {
  public:
    explicit Rng(std::uint64_t seed) : _state(seed * 0x9E3779B97F4A7C15ull + 1) {}
    std::uint64_t Next() {
        _state ^= _state >> 12;
        _state ^= _state << 25;
        _state ^= _state >> 27;
        return _state * 0x2545F4914F6CDD1Dull;
    }
    std::size_t Below(std::size_t n) { return n ? static_cast<std::size_t>(Next() % n) : 0; }

  private:
    std::uint64_t _state;
};

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void WriteFile(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string Mutate(std::string input, const std::vector<std::string>& corpus, Rng& rng, bool text) {
    static constexpr std::array<char, 10> kSpecial = {'\0', '\x01', '\x7f', '\x80', '\xff',
                                                      '"',  '\\',   '{',    '9',    '-'};
    const std::size_t edits = 1 + rng.Below(8);
    for (std::size_t e = 0; e < edits; ++e) {
        const std::size_t at = rng.Below(input.size() + 1);
        switch (rng.Below(text ? 7 : 6)) {
            case 0:  // flip a bit
                if (!input.empty())
                    input[rng.Below(input.size())] ^= static_cast<char>(1u << rng.Below(8));
                break;
            case 1:  // a byte that readers treat specially
                if (!input.empty())
                    input[rng.Below(input.size())] = kSpecial[rng.Below(kSpecial.size())];
                break;
            case 2:  // cut a run
                input.erase(at, 1 + rng.Below(text ? 16 : 4096));
                break;
            case 3: {  // copy a run elsewhere
                if (input.empty()) break;
                const std::size_t from = rng.Below(input.size());
                const std::string run = input.substr(from, 1 + rng.Below(64));
                input.insert(std::min(at, input.size()), run);
                break;
            }
            case 4: {  // splice in part of another seed
                const std::string& other = corpus[rng.Below(corpus.size())];
                if (other.empty()) break;
                const std::size_t from = rng.Below(other.size());
                const std::size_t length = 1 + rng.Below(text ? 64 : 8192);
                if (!text && at < input.size()) {
                    input.replace(at, std::min(length, other.size() - from), other, from, length);
                } else {
                    input.insert(std::min(at, input.size()), other, from, length);
                }
                break;
            }
            case 5:  // truncate
                input.resize(rng.Below(input.size() + 1));
                break;
            case 6: {  // a deep or odd value where JSON expects one
                static constexpr std::array<std::string_view, 8> kValues = {
                    "1e400", "-0",         "18446744073709551616", "\"\\ud800\"",
                    "null",  "[[[[[[[[[[", "4294967297",           "-9223372036854775809"};
                input.insert(std::min(at, input.size()),
                             std::string(kValues[rng.Below(kValues.size())]));
                break;
            }
        }
    }
    return input;
}

// A store file (with, now and then, a WAL beside it) must open into a store that keeps a write.
bool RunStore(const std::string& bytes, const std::string& wal, const fs::path& folder,
              std::string& why) {
    std::error_code ec;
    fs::remove_all(folder, ec);
    fs::create_directories(folder);
    const fs::path path = folder / "store.db";
    WriteFile(path, bytes);
    if (!wal.empty()) WriteFile(folder / "store.db-wal", wal);
    {
        engine::Store store = engine::Store::OpenFile(path);
        for (const std::string& key : store.Keys()) {
            (void)store.KindOf(key);
            (void)store.GetInt(key, 1);
            (void)store.GetFloat(key, 1.0f);
            (void)store.GetString(key, "default");
        }
        if (!store.SetInt("MzPoints", 4242) || store.GetInt("MzPoints") != 4242) {
            why = "the opened store did not keep a write";
            return false;
        }
        if (!store.SetString("MzUserData", bytes.substr(0, 64)) || !store.DeleteKey("MzUserData")) {
            why = "the opened store refused a text write or a delete";
            return false;
        }
        if (store.IsInMemory()) return true;
    }
    engine::Store again = engine::Store::OpenFile(path);
    if (again.GetInt("MzPoints") != 4242) {
        why = "a write was lost across reopening";
        return false;
    }
    return true;
}

template <class T>
bool RoundTrips(std::string_view text, std::string& why) {
    T record{};
    if (!engine::FromJsonText(text, record)) return true;  // refused: fine
    const std::string written = engine::ToJsonText(record);
    T again{};
    if (!engine::FromJsonText(written, again) || engine::ToJsonText(again) != written) {
        why = "a record read from the input did not read back from its own text: " + written;
        return false;
    }
    return true;
}

bool RunJson(const std::string& text, std::string& why) {
    if (!RoundTrips<Profile>(text, why) || !RoundTrips<Board>(text, why) ||
        !RoundTrips<MzJsonHelper::Wrapper<SavableTileData>>(text, why))
        return false;
    (void)MzJsonHelper::FromJson<SavableTileData>(text);
    if (auto parsed = engine::ParseJson(text)) (void)engine::JsonText(*parsed, true);
    return true;
}

int Usage() {
    std::fprintf(stderr,
                 "usage: fuzz_inputs store|json CORPUS_DIR [--runs N] [--seed S] [--verbose]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) return Usage();
    const std::string mode = argv[1];
    if (mode != "store" && mode != "json") return Usage();
    const fs::path corpusDir = argv[2];
    long long runs = 2000;
    std::uint64_t seed = 1;
    bool verbose = false;
    for (int i = 3; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--runs" && i + 1 < argc) {
            runs = std::atoll(argv[++i]);
        } else if (arg == "--seed" && i + 1 < argc) {
            seed = std::strtoull(argv[++i], nullptr, 10);
        } else if (arg == "--verbose") {
            verbose = true;
        } else {
            return Usage();
        }
    }

    std::vector<fs::path> files;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(corpusDir, ec))
        if (entry.is_regular_file()) files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    if (files.empty()) {
        std::fprintf(stderr, "fuzz_inputs: no seeds in %s\n", corpusDir.string().c_str());
        return 2;
    }
    std::vector<std::string> corpus;
    corpus.reserve(files.size());
    for (const auto& f : files) corpus.push_back(ReadFile(f));

    // The readers' error lines are expected by the thousand; --verbose shows them.
    engine::Log::SetEnabled(verbose);
    // Memory-backed where the system has it: a store's syncs would otherwise set the pace.
    const fs::path base = fs::is_directory("/dev/shm", ec) && access("/dev/shm", W_OK) == 0
                              ? fs::path("/dev/shm")
                              : fs::temp_directory_path();
    std::string scratch = (base / "mz_fuzz_XXXXXX").string();
    if (!mkdtemp(scratch.data())) {
        std::fprintf(stderr, "fuzz_inputs: no scratch folder\n");
        return 2;
    }
    const fs::path folder = fs::path(scratch) / "store";

    Rng rng(seed);
    int status = 0;
    for (long long run = 0; run < runs; ++run) {
        const std::size_t pick = rng.Below(corpus.size());
        // Now and then the seed itself, unchanged: it must pass as it is.
        const bool asIs = rng.Below(16) == 0;
        const std::string input =
            asIs ? corpus[pick] : Mutate(corpus[pick], corpus, rng, mode == "json");
        std::string why;
        bool ok;
        if (mode == "store") {
            const std::string wal =
                rng.Below(8) == 0 ? Mutate(corpus[rng.Below(corpus.size())], corpus, rng, false)
                                  : "";
            ok = RunStore(input, wal, folder, why);
        } else {
            ok = RunJson(input, why);
        }
        if (!ok) {
            const fs::path kept = fs::path(scratch) / ("failing-" + std::to_string(run));
            WriteFile(kept, input);
            std::fprintf(stderr, "fuzz_inputs: input %lld (seed %s): %s; kept as %s\n", run,
                         files[pick].filename().string().c_str(), why.c_str(),
                         kept.string().c_str());
            status = 1;
            break;
        }
    }
    if (status == 0) {
        fs::remove_all(scratch, ec);
        std::printf("fuzz_inputs %s: %lld inputs from %zu seeds, seed %llu: all sound\n",
                    mode.c_str(), runs, corpus.size(), static_cast<unsigned long long>(seed));
    }
    return status;
}

#pragma once
// The server's open connections: how many each address holds (new ones beyond the cap are
// refused at accept), and the list a stop walks to drain and then close them.
//
// When a wave of connections closes (at least kTrimPeak were open and at most a quarter of that
// peak is left), the heap's free pages are handed back to the system: the server keeps freed
// memory on purpose (see apps/mzleaderboard), which would otherwise keep what a flood's requests
// allocated (parsed header lines, answers) resident long after it ended. (A connection's own
// object and buffers are not on the heap: see session_memory.h.) The wave goes on at every
// further quarter until at most one connection is left, so a flood of 1,000 is handed back at
// 250, 62, 15, 3 and 1 open connections; a steady load never.
//
// Safe from any thread. A Connection's Drain() and Close() only post work onto the connection's
// own strand; they are called outside the registry's lock.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

namespace mz::server {

class Connection {
  public:
    virtual ~Connection() = default;
    // Finish the request under way (answered with Connection: close), then close; an idle
    // connection closes at once.
    virtual void Drain() = 0;
    // Close now, whatever is under way.
    virtual void Close() = 0;
};

class ConnectionRegistry {
  public:
    // A connection's place; giving it up (destroying it) frees the place.
    class Slot {
      public:
        ~Slot();
        Slot(const Slot&) = delete;
        Slot& operator=(const Slot&) = delete;
        // The connection that holds this place, reached by Drain/Close-all.
        void Attach(std::weak_ptr<Connection> connection);

      private:
        friend class ConnectionRegistry;
        Slot(ConnectionRegistry& registry, std::string key, std::uint64_t id)
            : _registry(registry), _key(std::move(key)), _id(id) {}
        ConnectionRegistry& _registry;
        std::string _key;
        std::uint64_t _id;
    };

    // maxPerAddress <= 0: no cap.
    explicit ConnectionRegistry(int maxPerAddress);

    // A place for a connection from `key` (an AddressKey); nullptr when that address holds its
    // cap already. `exempt` (a trusted proxy, which carries many clients) is never capped.
    std::unique_ptr<Slot> Admit(const std::string& key, bool exempt);

    // Drains every connection; `onEmpty` runs (on the thread that frees the last place, or at
    // once) when none is left.
    void DrainAll(std::function<void()> onEmpty);
    void CloseAll();
    std::size_t Count() const;

    static constexpr std::size_t kTrimPeak = 16;

  private:
    void Release(const std::string& key, std::uint64_t id);

    const int _maxPerAddress;
    mutable std::mutex _mutex;
    std::unordered_map<std::string, int> _perAddress;
    std::unordered_map<std::uint64_t, std::weak_ptr<Connection>> _open;
    std::uint64_t _nextId = 1;
    std::size_t _peakSinceTrim = 0;
    bool _closingWave = false;
    std::function<void()> _onEmpty;
};

}  // namespace mz::server

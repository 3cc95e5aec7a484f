#include "server/connection_registry.h"

#include <malloc.h>

#include <algorithm>
#include <vector>

namespace mz::server {

ConnectionRegistry::ConnectionRegistry(int maxPerAddress) : _maxPerAddress(maxPerAddress) {}

ConnectionRegistry::Slot::~Slot() {
    _registry.Release(_key, _id);
}

void ConnectionRegistry::Slot::Attach(std::weak_ptr<Connection> connection) {
    std::lock_guard lock(_registry._mutex);
    _registry._open[_id] = std::move(connection);
}

std::unique_ptr<ConnectionRegistry::Slot> ConnectionRegistry::Admit(const std::string& key,
                                                                    bool exempt) {
    std::lock_guard lock(_mutex);
    int& count = _perAddress[key];
    if (!exempt && _maxPerAddress > 0 && count >= _maxPerAddress) {
        if (count == 0) _perAddress.erase(key);
        return nullptr;
    }
    ++count;
    const std::uint64_t id = _nextId++;
    _open.emplace(id, std::weak_ptr<Connection>{});
    _peakSinceTrim = std::max(_peakSinceTrim, _open.size());
    return std::unique_ptr<Slot>(new Slot(*this, key, id));
}

void ConnectionRegistry::Release(const std::string& key, std::uint64_t id) {
    std::function<void()> onEmpty;
    bool trim = false;
    {
        std::lock_guard lock(_mutex);
        if (auto it = _perAddress.find(key); it != _perAddress.end() && --it->second <= 0)
            _perAddress.erase(it);
        _open.erase(id);
        if (_open.empty() && _onEmpty) onEmpty = std::move(_onEmpty);
        if (onEmpty) _onEmpty = nullptr;
        const std::size_t open = _open.size();
        if ((_peakSinceTrim >= kTrimPeak || _closingWave) &&
            (open * 4 <= _peakSinceTrim || open <= 1)) {
            trim = true;
            _closingWave = open > 1;
            _peakSinceTrim = open;
        }
    }
    if (trim) malloc_trim(0);
    if (onEmpty) onEmpty();
}

void ConnectionRegistry::DrainAll(std::function<void()> onEmpty) {
    std::vector<std::shared_ptr<Connection>> live;
    std::function<void()> runNow;  // nothing open: called at once instead of kept
    {
        std::lock_guard lock(_mutex);
        if (_open.empty())
            runNow = std::move(onEmpty);
        else
            _onEmpty = std::move(onEmpty);
        for (auto& [id, weak] : _open)
            if (auto c = weak.lock()) live.push_back(std::move(c));
    }
    // Outside the lock: the last reference may go here, and its slot takes the lock.
    for (auto& c : live) c->Drain();
    live.clear();
    if (runNow) runNow();
}

void ConnectionRegistry::CloseAll() {
    std::vector<std::shared_ptr<Connection>> live;
    {
        std::lock_guard lock(_mutex);
        for (auto& [id, weak] : _open)
            if (auto c = weak.lock()) live.push_back(std::move(c));
    }
    for (auto& c : live) c->Close();
}

std::size_t ConnectionRegistry::Count() const {
    std::lock_guard lock(_mutex);
    return _open.size();
}

}  // namespace mz::server

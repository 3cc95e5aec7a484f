#pragma once
// One type for every callback list: scene-configured lists (panel show/hide, completion lists) and
// class-wide lists (outcome lists, drag gestures). An entry is identified by its owner and its
// operation, so the code that added it can remove it again. Entries may add or remove entries while
// the list is being invoked: removed ones are skipped, added ones are first called next time.

#include <cstring>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

template <class... Args>
class DelegateList {
  public:
    using Fn = std::function<void(Args...)>;

    // A member operation of an owner; removed by the same owner and member.
    template <class C>
    void Add(C* owner, void (C::*method)(Args...)) {
        Key key = MakeKey(owner, method);
        AddEntry(std::move(key),
                 [owner, method](Args... a) { (owner->*method)(std::forward<Args>(a)...); });
    }
    template <class C>
    void Remove(C* owner, void (C::*method)(Args...)) {
        RemoveEntry(MakeKey(owner, method));
    }
    // A named operation of an owner (lambdas, scene wiring); removed by the same owner and name.
    void Add(const void* owner, std::string_view name, Fn fn) {
        Key key;
        key.owner = owner;
        key.name = name;
        AddEntry(std::move(key), std::move(fn));
    }
    void Remove(const void* owner, std::string_view name) {
        Key key;
        key.owner = owner;
        key.name = name;
        RemoveEntry(key);
    }
    // An anonymous entry (it can only go with Clear or RemoveOwner).
    void Add(Fn fn) { AddEntry(Key{}, std::move(fn)); }
    void RemoveOwner(const void* owner) {
        for (auto& e : _entries)
            if (e.key.owner == owner) e.removed = true;
        Compact();
    }
    void Clear() {
        for (auto& e : _entries) e.removed = true;
        Compact();
    }

    // Calls every entry once, oldest first. A no-op when the list is empty.
    void Invoke(Args... args) {
        if (_entries.empty()) return;
        const std::size_t count = _entries.size();
        ++_depth;
        struct Guard {
            DelegateList* list;
            ~Guard() {
                if (--list->_depth == 0) list->Compact();
            }
        } guard{this};
        for (std::size_t i = 0; i < count && i < _entries.size(); ++i) {
            if (_entries[i].removed) continue;
            // Copy: the entry's storage may move if the callee adds entries.
            Fn fn = _entries[i].fn;
            fn(args...);
        }
    }
    void operator()(Args... args) { Invoke(std::forward<Args>(args)...); }

    std::size_t Count() const {
        std::size_t n = 0;
        for (auto& e : _entries) n += e.removed ? 0 : 1;
        return n;
    }
    bool Empty() const { return Count() == 0; }

  private:
    struct Key {
        const void* owner = nullptr;
        unsigned char method[2 * sizeof(void*)] = {};
        bool hasMethod = false;
        std::string name;
        bool Matches(const Key& o) const {
            return owner == o.owner && hasMethod == o.hasMethod && name == o.name &&
                   std::memcmp(method, o.method, sizeof(method)) == 0;
        }
    };
    struct Entry {
        Key key;
        Fn fn;
        bool removed = false;
    };

    template <class C, class M>
    static Key MakeKey(C* owner, M method) {
        static_assert(sizeof(M) <= sizeof(Key::method));
        Key key;
        key.owner = owner;
        key.hasMethod = true;
        std::memcpy(key.method, &method, sizeof(M));
        return key;
    }
    void AddEntry(Key key, Fn fn) { _entries.push_back({std::move(key), std::move(fn), false}); }
    void RemoveEntry(const Key& key) {
        // The newest matching entry goes, like a stack of subscriptions.
        for (auto it = _entries.rbegin(); it != _entries.rend(); ++it) {
            if (!it->removed && it->key.Matches(key)) {
                it->removed = true;
                break;
            }
        }
        Compact();
    }
    void Compact() {
        if (_depth == 0) std::erase_if(_entries, [](const Entry& e) { return e.removed; });
    }

    std::vector<Entry> _entries;
    int _depth = 0;
};

}  // namespace engine

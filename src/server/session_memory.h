#pragma once
// The memory of one connection: a single anonymous mapping that holds its session object, its
// read buffer and its request's body, handed back to the system whole when the connection ends.
//
// Why not the heap: a flood of connections allocates these beside blocks that live on (the event
// loop's socket records, the store's caches). Freed, they left holes between those blocks that
// the heap could neither join nor hand back, so a flood's memory stayed resident long after it
// ended. In a mapping only the pages a connection's bytes reach become resident (an idle one or
// a short request touches two), and none outlives the connection.
//
// Safe from any thread: a mapping belongs to one session, made before it and unmade after it.

#include <cstddef>
#include <new>

namespace mz::server {

struct SessionMapping {
    char* base = nullptr;
    std::size_t length = 0;  // whole pages
};

// A fresh mapping of at least `bytes`, all zero until touched. Throws std::bad_alloc when the
// system refuses it (out of memory, or of mappings).
SessionMapping MapSessionPages(std::size_t bytes);
void UnmapSessionPages(const SessionMapping& mapping) noexcept;

// The allocator std::allocate_shared places a session (with its reference count) by: the first
// `room` bytes of the mapping, which it unmaps when the last reference goes. It serves one
// allocation only; one larger than `room` unmaps and throws std::bad_alloc.
template <class T>
class SessionAllocator {
  public:
    using value_type = T;

    SessionAllocator(SessionMapping mapping, std::size_t room) noexcept
        : _mapping(mapping), _room(room) {}
    template <class U>
    SessionAllocator(
        const SessionAllocator<U>& other) noexcept  // NOLINT(google-explicit-constructor)
        : _mapping(other._mapping), _room(other._room) {}

    T* allocate(std::size_t n) {
        if (n > _room / sizeof(T)) {
            UnmapSessionPages(_mapping);
            throw std::bad_alloc();
        }
        return static_cast<T*>(static_cast<void*>(_mapping.base));
    }
    void deallocate(T* /*p*/, std::size_t /*n*/) noexcept { UnmapSessionPages(_mapping); }

    template <class U>
    bool operator==(const SessionAllocator<U>& other) const noexcept {
        return _mapping.base == other._mapping.base;
    }

  private:
    template <class U>
    friend class SessionAllocator;
    SessionMapping _mapping;
    std::size_t _room;
};

}  // namespace mz::server

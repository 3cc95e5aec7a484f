#include "server/session_memory.h"

#include <sys/mman.h>
#include <unistd.h>

namespace mz::server {

SessionMapping MapSessionPages(std::size_t bytes) {
    static const auto kPage = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    SessionMapping mapping;
    mapping.length = (bytes + kPage - 1) / kPage * kPage;
    void* pages =
        mmap(nullptr, mapping.length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (pages == MAP_FAILED) throw std::bad_alloc();
    mapping.base = static_cast<char*>(pages);
    return mapping;
}

void UnmapSessionPages(const SessionMapping& mapping) noexcept {
    munmap(mapping.base, mapping.length);
}

}  // namespace mz::server

#pragma once
// The server's TLS settings and its certificate: TLS 1.2 with forward-secret AEAD suites only
// (ECDHE with AES-GCM or ChaCha20-Poly1305) and TLS 1.3; no compression, no renegotiation.
//
// A certificate that has expired or is not valid yet is loaded with a warning line (clients will
// refuse it, but the operator may be about to replace it). Reload() swaps in a new certificate
// and key: connections already open keep the context they started with, new ones get the new
// one. Safe from any thread.

#include <memory>
#include <mutex>
#include <string>

namespace boost::asio::ssl {
class context;
}

namespace mz::server {

class TlsContext {
  public:
    TlsContext(std::string certFile, std::string keyFile);

    // Loads the files; false (and why, in *error) when they are unusable, keeping what was loaded
    // before.
    bool Reload(std::string* error);
    // The context new connections use; nullptr before a successful Reload().
    std::shared_ptr<boost::asio::ssl::context> Current() const;

  private:
    const std::string _certFile;
    const std::string _keyFile;
    mutable std::mutex _mutex;
    std::shared_ptr<boost::asio::ssl::context> _current;
};

}  // namespace mz::server

#include "server/tls_context.h"

#include <openssl/bio.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>

#include <boost/asio/ssl/context.hpp>

#include "platform/core/log.h"

namespace mz::server {

namespace {

namespace ssl = boost::asio::ssl;

// TLS 1.2: ephemeral key exchange and authenticated encryption only. TLS 1.3's suites are all
// of that kind and stay at their defaults.
constexpr const char* kTls12Suites =
    "ECDHE-ECDSA-AES128-GCM-SHA256:ECDHE-RSA-AES128-GCM-SHA256:"
    "ECDHE-ECDSA-AES256-GCM-SHA384:ECDHE-RSA-AES256-GCM-SHA384:"
    "ECDHE-ECDSA-CHACHA20-POLY1305:ECDHE-RSA-CHACHA20-POLY1305";

std::string TimeText(const ASN1_TIME* time) {
    BIO* bio = BIO_new(BIO_s_mem());
    if (!bio) return "?";
    ASN1_TIME_print(bio, time);
    char* data = nullptr;
    long n = BIO_get_mem_data(bio, &data);
    std::string text(data, n > 0 ? static_cast<std::size_t>(n) : 0);
    BIO_free(bio);
    return text;
}

void WarnAboutValidity(SSL_CTX* ctx, const std::string& certFile) {
    X509* cert = SSL_CTX_get0_certificate(ctx);
    if (!cert) return;
    if (X509_cmp_current_time(X509_get0_notAfter(cert)) < 0)
        engine::Log::Error("warning: the certificate {} expired on {}; clients will refuse it",
                           certFile, TimeText(X509_get0_notAfter(cert)));
    else if (X509_cmp_current_time(X509_get0_notBefore(cert)) > 0)
        engine::Log::Error(
            "warning: the certificate {} is not valid before {}; clients will refuse it", certFile,
            TimeText(X509_get0_notBefore(cert)));
}

}  // namespace

TlsContext::TlsContext(std::string certFile, std::string keyFile)
    : _certFile(std::move(certFile)), _keyFile(std::move(keyFile)) {}

bool TlsContext::Reload(std::string* error) {
    auto fresh = std::make_shared<ssl::context>(ssl::context::tls_server);
    SSL_CTX* ctx = fresh->native_handle();
    boost::system::error_code ec;
    fresh->set_options(ssl::context::default_workarounds | ssl::context::no_sslv2 |
                           ssl::context::no_sslv3 | ssl::context::no_tlsv1 |
                           ssl::context::no_tlsv1_1 | ssl::context::no_compression |
                           ssl::context::single_dh_use,
                       ec);
    SSL_CTX_set_min_proto_version(ctx, TLS1_2_VERSION);
    SSL_CTX_set_options(ctx, SSL_OP_CIPHER_SERVER_PREFERENCE | SSL_OP_NO_RENEGOTIATION);
    if (!ec && SSL_CTX_set_cipher_list(ctx, kTls12Suites) != 1)
        ec = boost::system::error_code(static_cast<int>(ERR_get_error()),
                                       boost::asio::error::get_ssl_category());
    if (!ec) fresh->use_certificate_chain_file(_certFile, ec);
    if (!ec) fresh->use_private_key_file(_keyFile, ssl::context::pem, ec);
    if (!ec && SSL_CTX_check_private_key(ctx) != 1)
        ec = boost::system::error_code(static_cast<int>(ERR_get_error()),
                                       boost::asio::error::get_ssl_category());
    if (ec) {
        if (error)
            *error = "cannot load the certificate " + _certFile + " and key " + _keyFile + " (" +
                     ec.message() + ")";
        return false;
    }
    WarnAboutValidity(ctx, _certFile);
    std::lock_guard lock(_mutex);
    _current = std::move(fresh);
    return true;
}

std::shared_ptr<ssl::context> TlsContext::Current() const {
    std::lock_guard lock(_mutex);
    return _current;
}

}  // namespace mz::server

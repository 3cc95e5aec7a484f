#pragma once
// Certificates for tests of encrypted requests, made with the openssl command line into a fresh
// temporary directory: a CA, a server certificate it signs for 127.0.0.1 and localhost, a
// self-signed certificate nobody trusts, and one signed by the CA that names another host.
//
//   const mztest::TestCerts& certs = mztest::TestCerts::Shared();   // made once per process
//   server.UseTls(certs.serverCert, certs.serverKey);  client.caFile = certs.caCert;

#include <string>

namespace mztest {

struct TestCerts {
    std::string dir;
    std::string caCert;
    std::string serverCert, serverKey;        // signed by the CA, for 127.0.0.1, ::1, localhost
    std::string untrustedCert, untrustedKey;  // self-signed, for 127.0.0.1
    std::string otherHostCert, otherHostKey;  // signed by the CA, for game.example only
    std::string expiredCert, expiredKey;      // self-signed, for 127.0.0.1, valid only in 2020

    // Made on first use; a failure to run openssl fails the calling test with its output.
    static const TestCerts& Shared();
};

}  // namespace mztest

#include "support/test_certs.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace mztest {

namespace {

// Both output streams are discarded, so the exception names the command that failed. Arguments
// reach the shell unquoted and must hold no spaces or shell characters.
void Run(const std::string& command) {
    const std::string full = command + " >/dev/null 2>&1";
    if (std::system(full.c_str()) != 0) throw std::runtime_error("openssl failed: " + command);
}

// A key and a certificate request for `cn` with the given subjectAltName, signed by the CA (or by
// itself when `caCert` is empty).
void MakeCert(const std::string& dir, const std::string& name, const std::string& cn,
              const std::string& altNames, const std::string& caCert, const std::string& caKey) {
    const std::string key = dir + "/" + name + ".key";
    const std::string crt = dir + "/" + name + ".crt";
    const std::string ext = dir + "/" + name + ".ext";
    std::ofstream(ext)
        << "subjectAltName=" << altNames << "\nbasicConstraints=CA:FALSE\n"
        << "keyUsage=digitalSignature,keyEncipherment\nextendedKeyUsage=serverAuth\n";
    if (caCert.empty()) {
        Run("openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj /CN=" + cn + " -keyout " +
            key + " -out " + crt + " -addext subjectAltName=" + altNames);
        return;
    }
    const std::string csr = dir + "/" + name + ".csr";
    Run("openssl req -new -newkey rsa:2048 -nodes -subj /CN=" + cn + " -keyout " + key + " -out " +
        csr);
    Run("openssl x509 -req -in " + csr + " -CA " + caCert + " -CAkey " + caKey +
        " -CAcreateserial -days 2 -extfile " + ext + " -out " + crt);
}

// A self-signed certificate whose validity ended long ago (the request command cannot date one in
// the past; the CA command can).
void MakeExpiredCert(const std::string& dir) {
    const std::string db = dir + "/expired-ca";
    std::filesystem::create_directories(db);
    std::ofstream index(db + "/index.txt");  // empty
    std::ofstream(db + "/serial") << "01\n";
    std::ofstream(db + "/ca.cnf") << "[ca]\ndefault_ca = c\n[c]\ndatabase = " << db
                                  << "/index.txt\nserial = " << db
                                  << "/serial\nnew_certs_dir = " << db
                                  << "\ndefault_md = sha256\npolicy = p\n[p]\n"
                                  << "commonName = supplied\n";
    Run("openssl req -new -newkey rsa:2048 -nodes -subj /CN=127.0.0.1 -keyout " + dir +
        "/expired.key -out " + db + "/expired.csr");
    Run("openssl ca -batch -config " + db + "/ca.cnf -selfsign -keyfile " + dir +
        "/expired.key -in " + db + "/expired.csr -startdate 20200101000000Z -enddate " +
        "20200102000000Z -out " + dir + "/expired.crt");
}

TestCerts Make() {
    TestCerts c;
    char pattern[] = "/tmp/mz-certs-XXXXXX";
    if (!mkdtemp(pattern)) throw std::runtime_error("no temporary directory for certificates");
    c.dir = pattern;
    c.caCert = c.dir + "/ca.crt";
    const std::string caKey = c.dir + "/ca.key";
    Run("openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj /CN=MzTestCA -keyout " + caKey +
        " -out " + c.caCert + " -addext basicConstraints=critical,CA:TRUE" +
        " -addext keyUsage=critical,keyCertSign,cRLSign");
    MakeCert(c.dir, "server", "127.0.0.1", "IP:127.0.0.1,IP:::1,DNS:localhost", c.caCert, caKey);
    MakeCert(c.dir, "untrusted", "127.0.0.1", "IP:127.0.0.1,DNS:localhost", "", "");
    MakeCert(c.dir, "other", "game.example", "DNS:game.example", c.caCert, caKey);
    MakeExpiredCert(c.dir);
    c.expiredCert = c.dir + "/expired.crt";
    c.expiredKey = c.dir + "/expired.key";
    c.serverCert = c.dir + "/server.crt";
    c.serverKey = c.dir + "/server.key";
    c.untrustedCert = c.dir + "/untrusted.crt";
    c.untrustedKey = c.dir + "/untrusted.key";
    c.otherHostCert = c.dir + "/other.crt";
    c.otherHostKey = c.dir + "/other.key";
    return c;
}

}  // namespace

const TestCerts& TestCerts::Shared() {
    static const TestCerts certs = [] {
        TestCerts made = Make();
        // Removed when the test process ends (kept apart from `certs`, which may be gone by then).
        static const std::string* dir = new std::string(made.dir);
        // atexit takes a plain function pointer, so the lambda cannot capture; it reaches `dir`
        // because that is static.
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(*dir, ec);
        });
        return made;
    }();
    return certs;
}

}  // namespace mztest

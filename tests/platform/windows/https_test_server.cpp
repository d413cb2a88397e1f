#include "support/https_test_server.hpp"

#include <windows.h>
// After windows.h, which it needs.
#include <wincrypt.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "support/read_file.hpp"

namespace velmorant::testing {

namespace {

// Trusts the loopback server's certificate for the current user of this
// test's own Wine prefix, as an installed root would be.
bool trust_test_certificate(const char* pem_file) {
    const std::string pem = file_contents(std::string("Z:") + pem_file);
    DWORD size = 0;
    if (pem.empty() || !CryptStringToBinaryA(pem.c_str(), 0, CRYPT_STRING_BASE64HEADER, nullptr,
                                             &size, nullptr, nullptr)) {
        return false;
    }
    std::string der(size, '\0');
    CryptStringToBinaryA(pem.c_str(), 0, CRYPT_STRING_BASE64HEADER,
                         reinterpret_cast<BYTE*>(der.data()), &size, nullptr, nullptr);
    HCERTSTORE store =
        CertOpenStore(CERT_STORE_PROV_SYSTEM_W, 0, 0, CERT_SYSTEM_STORE_CURRENT_USER, L"ROOT");
    if (store == nullptr) {
        return false;
    }
    const BOOL added = CertAddEncodedCertificateToStore(
        store, X509_ASN_ENCODING, reinterpret_cast<const BYTE*>(der.data()), size,
        CERT_STORE_ADD_REPLACE_EXISTING, nullptr);
    CertCloseStore(store, 0);
    return added;
}

}  // namespace

HttpsTestServer::HttpsTestServer() {
    const char* port = std::getenv("VELMORANT_TEST_HTTPS_PORT");
    const char* silent = std::getenv("VELMORANT_TEST_SILENT_PORT");
    const char* folder = std::getenv("VELMORANT_TEST_HTTPS_FOLDER");
    const char* certificate = std::getenv("VELMORANT_TEST_HTTPS_CERT");
    if (port == nullptr || silent == nullptr || folder == nullptr || certificate == nullptr) {
        return;
    }
    // Once per process: the store keeps it for every server after.
    static const bool trusted = trust_test_certificate(certificate);
    EXPECT_TRUE(trusted);
    port_ = std::atoi(port);
    silent_port_ = std::atoi(silent);
    folder_ = std::string("Z:") + folder;
}

// The server and its folder belong to CTest's run.
HttpsTestServer::~HttpsTestServer() = default;

std::string HttpsTestServer::host() const {
    return "localhost:" + std::to_string(port_);
}

std::string HttpsTestServer::url(std::string_view path) const {
    return "https://" + host() + std::string(path);
}

void HttpsTestServer::put(const std::string& name, std::string_view bytes) const {
    std::ofstream(folder_ / name, std::ios::binary).write(bytes.data(), bytes.size());
}

std::optional<std::filesystem::path> HttpsTestServer::certificate() {
    return std::nullopt;
}

}  // namespace velmorant::testing

#include "ChainProbe.h"
#include "RequestProbe.h"
#include "TlsServer.h"
#include "support/HostSetup.h"
#include "support/TempFolder.h"

#include <BaseCommon/Text.h>

#include <gtest/gtest.h>
#include <openssl/err.h>

#include <cwchar>
#include <stdexcept>

namespace orlo::test {
namespace {

/// What the host's configuration says about the server's certificate decides.
class TlsTest : public testing::Test
{
protected:
    void trust(const std::string& pem, const std::string& name = "trusted.pem")
    {
        writeFile(host.folder().path(name), pem);
        trustFile(host.folder().wide(name));
    }

    void trustFile(const std::wstring& file)
    {
        host.change([&](OrloConfig& config) { config.caFile = file; });
    }

    void expectRefused(const TlsServer& server, const std::string& why)
    {
        try {
            get(server.url(), error);
            ADD_FAILURE() << "the certificate was accepted";
        }
        catch (const web::http::http_exception& e) {
            EXPECT_EQ(std::string(e.what()), "Error in SSL handshake (" + placeOf(server) + ": " + why + ")");
        }
        EXPECT_EQ(server.requestCount(), 0);
    }

    static std::string placeOf(const TlsServer& server) { return utils::toString(server.url().substr(std::wcslen(L"https://"))); }

    std::string whyNoClient() const
    {
        try {
            OrloWebService::CreateClient(L"https://127.0.0.1");
            return "a client";
        }
        catch (const std::runtime_error& e) {
            return e.what();
        }
    }

    HostSetup host{"http://127.0.0.1"};
    Identity identity{"IP:127.0.0.1"};
    ErrorCode error;
};

TEST_F(TlsTest, aCertificateOfTheConfiguredFileIsAccepted)
{
    const TlsServer server(identity);
    trust(identity.pem());
    EXPECT_EQ(get(server.url(), error).status_code(), 200);
    EXPECT_EQ(get(server.url(), error).status_code(), 200);
    EXPECT_EQ(server.requestCount(), 2);
}

TEST_F(TlsTest, anyCertificateOfTheConfiguredFileWillDo)
{
    const TlsServer server(identity);
    const Identity other("DNS:other.example");
    trust("# a comment\n" + other.pem() + identity.pem());
    EXPECT_EQ(get(server.url(), error).status_code(), 200);
}

TEST_F(TlsTest, theFileMayHaveAChineseName)
{
    const TlsServer server(identity);
    trust(identity.pem(), "证书.pem");
    EXPECT_EQ(get(server.url(), error).status_code(), 200);
}

TEST_F(TlsTest, withoutAConfiguredFileAnUnknownCertificateIsRefused)
{
    expectRefused(TlsServer(identity), "SSL certificate problem: self-signed certificate");
}

TEST_F(TlsTest, aCertificateThatTheConfiguredFileDoesNotHoldIsRefused)
{
    trust(Identity("IP:127.0.0.1").pem());
    expectRefused(TlsServer(identity), "SSL certificate problem: self-signed certificate");
}

TEST_F(TlsTest, aCertificateForAnotherHostIsRefused)
{
    const Identity elsewhere("DNS:elsewhere.example,IP:127.0.0.2");
    trust(elsewhere.pem());
    expectRefused(TlsServer(elsewhere), "SSL: no alternative certificate subject name matches target host name '127.0.0.1'");
}

TEST_F(TlsTest, aRefusedCertificateIsNotAskedForAgain)
{
    const RetryPolicyGuard policy({3, 0});
    const TlsServer server(identity);
    int attempts = 0;
    http::SendNormalRequestWithRetry(
        [&](ErrorCode& ec) {
            ++attempts;
            get(server.url(), ec);
            return true;
        },
        false, error);
    EXPECT_EQ(attempts, 1);
    EXPECT_EQ(utils::toString(error.GetErrorMessage()),
              "Error in SSL handshake (" + placeOf(server) + ": SSL certificate problem: self-signed certificate)");
}

TEST_F(TlsTest, anotherFileTakesEffectForTheNextClient)
{
    const TlsServer server(identity);
    trust(identity.pem());
    EXPECT_EQ(get(server.url(), error).status_code(), 200);
    trust(Identity("IP:127.0.0.1").pem(), "other.pem");
    EXPECT_THROW(get(server.url(), error), web::http::http_exception);
}

TEST_F(TlsTest, aFileThatIsMissingIsNamedAsTheReason)
{
    trustFile(host.folder().wide("missing.pem"));
    EXPECT_EQ(whyNoClient(), "the configured certificate file can't be read");
}

TEST_F(TlsTest, aFileWithoutACertificateIsNamedAsTheReason)
{
    for (const char* content : {"", "no certificate", "-----BEGIN PRIVATE KEY-----\nAAAA\n-----END PRIVATE KEY-----\n"}) {
        trust(content);
        EXPECT_EQ(whyNoClient(), "the configured certificate file holds no certificate, or a broken one") << content;
    }
}

TEST_F(TlsTest, aBrokenCertificateBehindASoundOneIsNotPassedOver)
{
    std::string broken = Identity("DNS:other.example").pem();
    broken.replace(100, 20, "AAAAAAAAAAAAAAAAAAAA");
    trust(identity.pem() + broken);
    EXPECT_EQ(whyNoClient(), "the configured certificate file holds no certificate, or a broken one");
    trust(identity.pem() + identity.pem().substr(0, 200));
    EXPECT_EQ(whyNoClient(), "the configured certificate file holds no certificate, or a broken one");
}

TEST_F(TlsTest, aFileThatWasMendedIsReadAnew)
{
    trust("broken");
    EXPECT_ANY_THROW(OrloWebService::CreateClient(L"https://127.0.0.1"));
    trust(identity.pem());
    EXPECT_NO_THROW(OrloWebService::CreateClient(L"https://127.0.0.1"));
}

TEST_F(TlsTest, readingTheFileLeavesNoErrorBehindForTheHost)
{
    ERR_clear_error();
    trust(identity.pem());
    OrloWebService::CreateClient(L"https://127.0.0.1");
    EXPECT_EQ(ERR_peek_error(), 0UL);
    trust("broken", "broken.pem");
    EXPECT_ANY_THROW(OrloWebService::CreateClient(L"https://127.0.0.1"));
    EXPECT_EQ(ERR_peek_error(), 0UL);
}

} // namespace
} // namespace orlo::test

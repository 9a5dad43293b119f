#include "EngineProbe.h"
#include "OrloNetwork/TlsServer.h"
#include "support/HostSetup.h"
#include "support/TempFolder.h"

#include <BaseCommon/Text.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <mutex>
#include <string>

namespace orlo::test {
namespace {

/// A variable of the environment, for as long as this lives.
class Variable
{
public:
    Variable(const char* name, const std::string& value) : m_name(name) { ::setenv(name, value.c_str(), 1); }
    ~Variable() { ::unsetenv(m_name); }
    Variable(const Variable&) = delete;
    Variable& operator=(const Variable&) = delete;

private:
    const char* m_name;
};

class EngineProxyTest : public testing::TestWithParam<Way>
{
protected:
    void useProxy(const std::string& proxy, const Identity* trusted = nullptr)
    {
        OrloConfig config = host.config();
        config.proxy = utils::toWstring(proxy);
        if (trusted) {
            writeFile(host.folder().path("trusted.pem"), trusted->pem());
            config.caFile = host.folder().wide("trusted.pem");
        }
        OrloConfigManager::Configure(config);
    }

    HostSetup host{"http://127.0.0.1"};
};

INSTANTIATE_TEST_SUITE_P(OnBothWays, EngineProxyTest, testing::Values(Way::here, Way::loop), testing::PrintToStringParamName());

TEST_P(EngineProxyTest, aPlainRequestGoesThroughIt)
{
    const WireServer proxy("HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\n{}");
    useProxy("http://" + proxy.place());
    EXPECT_EQ(outcomeOf(GetParam(), "http://platform.example", requestOf("GET", "/a?b=c")).body, "{}");
    EXPECT_EQ(proxy.wire(), "GET http://platform.example/a?b=c HTTP/1.1\r\nHost: platform.example\r\nProxy-Connection: "
                            "Keep-Alive\r\nUser-Agent: probe\r\n\r\n");
}

TEST_P(EngineProxyTest, itsUserAndPasswordAreSentWithAPlainRequest)
{
    const WireServer proxy("HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\n{}");
    useProxy("http://ana:p%40ss%3Aw%C3%B6rd@" + proxy.place());
    EXPECT_EQ(outcomeOf(GetParam(), "http://platform.example:8080", requestOf("GET", "/a")).body, "{}");
    EXPECT_EQ(proxy.wire(), "GET http://platform.example:8080/a HTTP/1.1\r\nHost: platform.example:8080\r\n"
                            "Proxy-Authorization: Basic YW5hOnBAc3M6d8O2cmQ=\r\nProxy-Connection: Keep-Alive\r\nUser-Agent: probe\r\n\r\n");
}

TEST_P(EngineProxyTest, aSecureRequestGoesThroughATunnel)
{
    const Identity identity("DNS:platform.example");
    std::mutex mutex;
    std::string connect;
    std::string inside;
    SocketServer proxy([&](Connection& connection) {
        std::string first = readWire(connection);
        connection.write("HTTP/1.1 200 Connection established\r\nX-Proxy: 1\r\n\r\n");
        TlsPeer peer(connection, identity);
        std::string second;
        while (peer.shakeHands() && second.find("\r\n\r\n") == std::string::npos && peer.read(second)) {
        }
        peer.write("HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\n{}");
        const std::lock_guard lock(mutex);
        connect = std::move(first);
        inside = std::move(second);
    });
    useProxy("http://ana:secret@127.0.0.1:" + std::to_string(proxy.port()), &identity);
    const Outcome outcome = outcomeOf(GetParam(), "https://platform.example", requestOf("GET", "/a?b=c"));
    EXPECT_EQ(outcome.text, "");
    EXPECT_EQ(outcome.body, "{}");
    EXPECT_EQ(outcome.header("X-Proxy"), "none");
    proxy.stop();
    EXPECT_EQ(connect, "CONNECT platform.example:443 HTTP/1.1\r\nHost: platform.example:443\r\n"
                       "Proxy-Authorization: Basic YW5hOnNlY3JldA==\r\nProxy-Connection: Keep-Alive\r\n\r\n");
    EXPECT_EQ(inside, "GET /a?b=c HTTP/1.1\r\nHost: platform.example\r\nUser-Agent: probe\r\n\r\n");
}

TEST_P(EngineProxyTest, theTokenIsNotShownToTheProxyOfATunnel)
{
    const WireServer proxy("HTTP/1.1 502 Bad Gateway\r\nContent-Length: 0\r\n\r\n");
    useProxy("http://" + proxy.place());
    auto request = requestOf("GET", "/a");
    request.headers().add("Authorization", "Bearer token-secret-1");
    request.headers().add("Cookie", "token-secret-1");
    EXPECT_TRUE(outcomeOf(GetParam(), "https://platform.example", request).hasFailed);
    EXPECT_EQ(proxy.wire(), "CONNECT platform.example:443 HTTP/1.1\r\nHost: platform.example:443\r\n"
                            "Proxy-Connection: Keep-Alive\r\n\r\n");
}

TEST_P(EngineProxyTest, aTunnelThatIsRefusedIsToldInWordsWithoutThePassword)
{
    const WireServer proxy(
        "HTTP/1.1 407 Proxy Authentication Required\r\nProxy-Authenticate: Basic realm=\"x\"\r\nContent-Length: 0\r\n\r\n");
    useProxy("http://ana:secret@" + proxy.place());
    const Outcome outcome = outcomeOf(GetParam(), "https://platform.example", requestOf("GET", "/a?signature=sig-1"));
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(outcome.text, "Failed to connect to any resolved endpoint (platform.example:443 through the proxy http://" + proxy.place() +
                                "/: CONNECT tunnel failed, response 407)");
    EXPECT_FALSE(isWorthAnotherAttempt(outcome));
}

TEST_P(EngineProxyTest, aPlainRequestThatItRefusesHasItsAnswer)
{
    const WireServer proxy("HTTP/1.1 407 Proxy Authentication Required\r\nContent-Length: 4\r\n\r\nwho?");
    useProxy("http://" + proxy.place());
    const Outcome outcome = outcomeOf(GetParam(), "http://platform.example");
    EXPECT_EQ(outcome.status, 407);
    EXPECT_EQ(outcome.body, "who?");
}

TEST_P(EngineProxyTest, oneThatIsNotThereIsNamed)
{
    std::string place;
    {
        place = WireServer().place();
    }
    useProxy("http://ana:secret@" + place);
    const Outcome outcome = outcomeOf(GetParam(), "http://platform.example");
    EXPECT_EQ(outcome.text, "Failed to connect to any resolved endpoint (platform.example:80 through the proxy http://" + place +
                                "/: Connection refused)");
    EXPECT_EQ(outcome.number, unreachableCode);
    EXPECT_TRUE(isWorthAnotherAttempt(outcome));
}

TEST_P(EngineProxyTest, thoseOfTheEnvironmentAreIgnored)
{
    const WireServer proxy;
    const Variable plain("http_proxy", proxy.url());
    const Variable secure("HTTPS_PROXY", proxy.url());
    const Variable all("ALL_PROXY", proxy.url());
    const WireServer server("HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\n{}");
    EXPECT_EQ(outcomeOf(GetParam(), server.url()).body, "{}");
    EXPECT_EQ(proxy.connectionCount(), 0U);
}

TEST_P(EngineProxyTest, theEnvironmentTakesNoHostAwayFromIt)
{
    const Variable none("no_proxy", "*");
    const WireServer proxy("HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\n{}");
    useProxy(proxy.url());
    EXPECT_EQ(outcomeOf(GetParam(), "http://127.0.0.1:9").body, "{}");
    EXPECT_EQ(proxy.connectionCount(), 1U);
}

TEST_P(EngineProxyTest, noSecretOfAnAddressIsToldWithAFailure)
{
    const std::string secret = "?signature=sig-secret-1";
    std::string nowhere;
    {
        nowhere = WireServer().place();
    }
    const auto textOf = [&](const std::string& scheme, const std::string& place) {
        return outcomeOf(GetParam(), scheme + "ana:word-secret-1@" + place, requestOf("GET", "/path-secret-1" + secret)).text;
    };
    EXPECT_EQ(textOf("http://", nowhere), "Failed to connect to any resolved endpoint (" + nowhere + ": Connection refused)");
    const WireServer closing("");
    EXPECT_EQ(textOf("http://", closing.place()), "Failed to read HTTP status line (" + closing.place() + ": Empty reply from server)");
    const WireServer cut("HTTP/1.1 200 OK\r\nContent-Length: 9\r\n\r\nx");
    EXPECT_EQ(textOf("http://", cut.place()),
              "Failed to read response body (" + cut.place() + ": transfer closed with 8 bytes remaining to read)");
    const WireServer garbage("nonsense\r\n\r\n");
    EXPECT_EQ(textOf("http://", garbage.place()), "Invalid HTTP status line (" + garbage.place() + ": Received HTTP/0.9 when not allowed)");
    EXPECT_EQ(textOf("http://", "no-such-host.invalid"),
              "Error resolving address (no-such-host.invalid:80: Could not resolve host: no-such-host.invalid)");
    Sending brief;
    brief.timeout = std::chrono::milliseconds(200);
    EXPECT_EQ(
        outcomeOf(GetParam(), "https://ana:word-secret-1@" + closing.place(), requestOf("GET", "/path-secret-1" + secret), brief).text,
        "Failed to connect to any resolved endpoint (" + closing.place() + ": nothing came or went in time)");
}

} // namespace
} // namespace orlo::test

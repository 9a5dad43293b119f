#include "support/HostSetup.h"
#include "support/Sockets.h"
#include "support/Waiting.h"

#include <BaseCommon/Interruption.h>
#include <BaseCommon/Text.h>
#include <OrloAuth/UserSession.h>
#include <OrloNetwork/Reachability.h>

#include <gtest/gtest.h>

namespace orlo::test {
namespace {

using http::isPlatformWithinReach;
using http::isSignedInAndOnline;
using std::chrono::milliseconds;

/// A platform that takes connections and says nothing.
class Reachability : public testing::Test
{
protected:
    SocketServer platform{[](Connection& connection) {
        std::string nothing;
        connection.read(nothing);
        EXPECT_EQ(nothing, "") << "nobody speaks";
    }};
    HostSetup host{platform.url()};
};

TEST_F(Reachability, aPlatformThatTakesConnectionsIsWithinReach)
{
    EXPECT_TRUE(isPlatformWithinReach());
    EXPECT_TRUE(waitUntil([&] { return platform.connectionCount() == 1; }));
}

TEST_F(Reachability, theAnswerIsRemembered)
{
    for (int i = 0; i < 20; ++i)
        EXPECT_TRUE(isPlatformWithinReach());
    EXPECT_TRUE(waitUntil([&] { return platform.connectionCount() >= 1; }));
    EXPECT_LE(platform.connectionCount(), 3u);
}

TEST_F(Reachability, anotherAddressIsAskedAnew)
{
    EXPECT_TRUE(isPlatformWithinReach());
    host.change([](OrloConfig& config) { config.serviceUrls[L"project"] = L"http://127.0.0.1:1/base"; });
    EXPECT_FALSE(isPlatformWithinReach());
    host.change([](OrloConfig&) {});
    EXPECT_TRUE(isPlatformWithinReach());
}

TEST_F(Reachability, withoutAnAddressNothingIs)
{
    OrloConfigManager::Configure({});
    EXPECT_FALSE(isPlatformWithinReach());
}

TEST_F(Reachability, whatIsNoAddressIsOutOfReach)
{
    for (const wchar_t* const address : {L"nonsense", L"http://", L"http://[", L"http://no such host.invalid"}) {
        host.change([&](OrloConfig& config) { config.serviceUrls[L"project"] = address; });
        EXPECT_FALSE(isPlatformWithinReach(milliseconds(500))) << utils::toString(address);
    }
}

TEST_F(Reachability, behindAProxyTheProxyCounts)
{
    host.change([&](OrloConfig& config) {
        config.serviceUrls[L"project"] = L"https://platform.invalid";
        config.proxy = L"http://user:secret@127.0.0.1:" + std::to_wstring(platform.port());
    });
    EXPECT_TRUE(isPlatformWithinReach());
    host.change([&](OrloConfig& config) { config.proxy = L"http://127.0.0.1:1"; });
    EXPECT_FALSE(isPlatformWithinReach());
}

TEST_F(Reachability, ofTlsTheConnectionAloneCounts)
{
    host.change([&](OrloConfig& config) { config.serviceUrls[L"project"] = L"https://127.0.0.1:" + std::to_wstring(platform.port()); });
    EXPECT_TRUE(isPlatformWithinReach());
}

TEST_F(Reachability, whatIsBrokenOffIsOutOfReachAndNotRemembered)
{
    const auto interruption = std::make_shared<Interruption>();
    interruption->request();
    {
        const Interruption::Scope scope(interruption);
        EXPECT_FALSE(isPlatformWithinReach());
    }
    EXPECT_TRUE(isPlatformWithinReach());
}

TEST_F(Reachability, aPlatformThatTakesNoConnectionIsGivenUpInTime)
{
    const Listener full(0);
    std::vector<std::unique_ptr<Connection>> waiting; // they fill its queue
    for (int i = 0; i < 4; ++i)
        waiting.push_back(beginToConnect(full.port()));
    host.change([&](OrloConfig& config) { config.serviceUrls[L"project"] = utils::toWstring(full.url()); });
    EXPECT_FALSE(isPlatformWithinReach(milliseconds(200)));
}

TEST_F(Reachability, withoutASignInNobodyIsOnline)
{
    EXPECT_TRUE(isSignedInAndOnline());
    UserSession::SignOut();
    EXPECT_FALSE(isSignedInAndOnline());
}

} // namespace
} // namespace orlo::test

#include "support/EnvironmentVariable.h"
#include "support/LogCapture.h"

#include <OrloNetwork/HostSettings.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <list>
#include <string>

namespace orlo::test {
namespace {

using testing::Pair;
using testing::SizeIs;

constexpr const char* variables[] = {"ORLO_URL", "ORLO_TOKEN", "ORLO_USER", "ORLO_ACCOUNT", "ORLO_CA", "ORLO_PROXY", "ORLO_TIMEOUT"};

/// Begins with an environment that says nothing.
class HostSettingsTest : public testing::Test
{
protected:
    HostSettingsTest()
    {
        for (const char* name : variables)
            set(name, nullptr);
    }

    void set(const char* name, const char* value) { m_environment.emplace_front(name, value); }

    LogCapture log;

private:
    std::list<EnvironmentVariable> m_environment; // the latest goes first
};

TEST_F(HostSettingsTest, takeEverythingThatTheEnvironmentSays)
{
    set("ORLO_URL", "https://platform.example:8443/base");
    set("ORLO_TOKEN", "token-of-ana");
    set("ORLO_USER", "安娜");
    set("ORLO_ACCOUNT", "account-7");
    set("ORLO_CA", "/etc/证书.pem");
    set("ORLO_PROXY", "http://ana:p%40ss@proxy.example:3128");
    set("ORLO_TIMEOUT", "45");
    const HostSettings settings = configFromEnvironment();
    EXPECT_THAT(settings.config.serviceUrls, testing::UnorderedElementsAre(Pair(L"project", L"https://platform.example:8443/base"),
                                                                           Pair(L"structure", L"https://platform.example:8443/base"),
                                                                           Pair(L"module", L"https://platform.example:8443/base"),
                                                                           Pair(L"message", L"https://platform.example:8443/base"),
                                                                           Pair(L"authorization", L"https://platform.example:8443/base"),
                                                                           Pair(L"slproxy", L"https://platform.example:8443/base")));
    EXPECT_EQ(settings.user.accessToken, L"token-of-ana");
    EXPECT_EQ(settings.user.userId, L"安娜");
    EXPECT_EQ(settings.user.accountId, L"account-7");
    EXPECT_EQ(settings.config.caFile, L"/etc/证书.pem");
    EXPECT_EQ(settings.config.proxy, L"http://ana:p%40ss@proxy.example:3128");
    EXPECT_EQ(settings.config.httpTimeoutSeconds, 45);
    EXPECT_THAT(log.lines(), testing::IsEmpty());
}

TEST_F(HostSettingsTest, areTheDefaultsOfTheConfigurationWhereItSaysNothing)
{
    const HostSettings settings = configFromEnvironment();
    EXPECT_THAT(settings.config.serviceUrls, testing::IsEmpty());
    EXPECT_EQ(settings.user.accessToken, L"");
    EXPECT_EQ(settings.user.userId, L"");
    EXPECT_EQ(settings.user.accountId, L"");
    EXPECT_EQ(settings.config.caFile, L"");
    EXPECT_EQ(settings.config.proxy, L"");
    EXPECT_EQ(settings.config.httpTimeoutSeconds, 30);
}

TEST_F(HostSettingsTest, keepTheHostsDefaultsWhereItSaysNothingOrAnEmptyText)
{
    HostSettings defaults;
    defaults.config.serviceUrls = {{L"project", L"http://one.example"}, {L"of my own", L"http://two.example"}};
    defaults.config.proxy = L"http://proxy.example:3128";
    defaults.config.httpTimeoutSeconds = 7;
    defaults.config.appVersion = L"1.0";
    defaults.user = {L"demo", L"demo-account", L"demo-token"};
    for (const char* name : variables)
        set(name, "");
    set("ORLO_USER", "ana");
    const HostSettings settings = configFromEnvironment(defaults);
    EXPECT_EQ(settings.config.serviceUrls, defaults.config.serviceUrls);
    EXPECT_EQ(settings.config.proxy, L"http://proxy.example:3128");
    EXPECT_EQ(settings.config.httpTimeoutSeconds, 7);
    EXPECT_EQ(settings.config.appVersion, L"1.0");
    EXPECT_EQ(settings.user.userId, L"ana");
    EXPECT_EQ(settings.user.accountId, L"demo-account");
    EXPECT_EQ(settings.user.accessToken, L"demo-token");
    EXPECT_THAT(log.lines(), testing::IsEmpty());
}

TEST_F(HostSettingsTest, replaceTheAddressesOfTheServicesAndLeaveOtherKeysAlone)
{
    HostSettings defaults;
    defaults.config.serviceUrls = {{L"project", L"http://one.example"}, {L"of my own", L"http://two.example"}};
    set("ORLO_URL", "http://three.example");
    const auto urls = configFromEnvironment(defaults).config.serviceUrls;
    EXPECT_THAT(urls, SizeIs(7));
    EXPECT_EQ(urls.at(L"project"), L"http://three.example");
    EXPECT_EQ(urls.at(L"of my own"), L"http://two.example");
}

TEST_F(HostSettingsTest, ignoreATimeOutThatIsNoWholeNumberAboveZeroAndWarnWithoutRepeatingIt)
{
    for (const char* text :
         {"0", "-5", "+5", "1.5", "30s", " 30", "1e3", "2147483648", "99999999999999999999", "token-in-the-wrong-place"}) {
        SCOPED_TRACE(text);
        log.clear();
        set("ORLO_TIMEOUT", text);
        EXPECT_EQ(configFromEnvironment().config.httpTimeoutSeconds, 30);
        EXPECT_THAT(log.lines(), testing::ElementsAre(L"W [ORLOSDK]configFromEnvironment - ORLO_TIMEOUT is not a whole number of seconds "
                                                      L"above 0, and is ignored"));
    }
}

TEST_F(HostSettingsTest, takeTheLargestTimeOutThereIs)
{
    set("ORLO_TIMEOUT", "2147483647");
    EXPECT_EQ(configFromEnvironment().config.httpTimeoutSeconds, 2147483647);
    set("ORLO_TIMEOUT", "007");
    EXPECT_EQ(configFromEnvironment().config.httpTimeoutSeconds, 7);
}

TEST_F(HostSettingsTest, maskTheTokenFromThenOn)
{
    set("ORLO_TOKEN", "quite an ordinary phrase");
    const HostSettings settings = configFromEnvironment();
    ILogManager::Get()->LogInfo(L"with " + settings.user.accessToken + L" as the token");
    EXPECT_TRUE(log.has(L"I with *** as the token"));
}

TEST_F(HostSettingsTest, takeBytesThatAreNoTextWithoutHarm)
{
    set("ORLO_USER", "a\xFFz");
    const std::wstring user = configFromEnvironment().user.userId;
    EXPECT_EQ(user.front(), L'a');
    EXPECT_EQ(user.back(), L'z');
}

TEST_F(HostSettingsTest, configureNothingAndSignNobodyIn)
{
    UserSession::SignOut();
    set("ORLO_URL", "http://platform.example");
    set("ORLO_TOKEN", "token-of-ana");
    EXPECT_EQ(configFromEnvironment().user.accessToken, L"token-of-ana");
    EXPECT_EQ(UserSession::GetInstance(), nullptr);
    EXPECT_EQ(OrloConfigManager::Get()->GetServiceUrl(L"project"), L"");
}

} // namespace
} // namespace orlo::test

#include <OrloLogging/Redaction.h>
#include <OrloLogging/SecretGuard.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace orlo::test {
namespace {

std::wstring clean(const std::wstring& text)
{
    return redact(text, {});
}

TEST(Redaction, leavesOrdinaryLinesAsTheyAre)
{
    for (const wchar_t* line : {
             L"",
             L"[ORLOSDK]OrloWebService::GetAllProjects - code:500",
             L"传入的ErrorCode，已有错误存在:unknown exception",
             L"[END_API_IMPLEMENTATION][A generic exception caught] message[Error resolving address]",
             L"infoId:{70F6DC40-AE5E-4168-AE5C-A6C7B5001777} - gzipPayloadSize:1024",
             L"GET /projects?scenario=DEFAULT at http://127.0.0.1:8080/api",
             L"{\"code\":10000,\"msg\":\"a token is missing\",\"data\":{\"name\":\"token\",\"design\":\"sign\"}}",
             L"a=b; name = value, x==y, tokens=3, \"key\" : 12",
             L"https://store.example/a/b.rvt, tried again: yes",
             L"C:\\token\\file.txt and D:\\x",
             L"no bearer",
             L"two\nlines\tand a tab",
         })
        EXPECT_EQ(clean(line), line);
}

TEST(Redaction, masksEveryOccurrenceOfASecret)
{
    EXPECT_EQ(redact(L"abcd1 and abcd1abcd1.", {L"abcd1"}), L"*** and ******.");
}

TEST(Redaction, masksTheLongerSecretFirst)
{
    EXPECT_EQ(redact(L"secret-longer secret", {L"secret", L"secret-longer"}), L"*** ***");
}

TEST(Redaction, ignoresAnEmptySecret)
{
    EXPECT_EQ(redact(L"text", {L""}), L"text");
}

TEST(Redaction, masksTheWholeQueryOfAnAbsoluteAddress)
{
    EXPECT_EQ(clean(L"PUT https://store.example/b/f.rvt?sv=2020&se=2031-01-01&anything=abc%2Fd"), L"PUT https://store.example/b/f.rvt?***");
    EXPECT_EQ(clean(L"HTTP://store.example?x=1 done"), L"HTTP://store.example?*** done");
}

TEST(Redaction, keepsWhatClosesTheSentenceAroundAnAddress)
{
    EXPECT_EQ(clean(L"message[https://s.example/f?a=b]"), L"message[https://s.example/f?***]");
    EXPECT_EQ(clean(L"(see https://s.example/f?a=b)."), L"(see https://s.example/f?***).");
    EXPECT_EQ(clean(L"<https://s.example/f?a=b>"), L"<https://s.example/f?***>");
}

TEST(Redaction, masksAddressesInsideJsonAtAnyDepthOfQuoting)
{
    EXPECT_EQ(clean(LR"({"url":"https://s.example/f?a=b&c=d","x":1})"), LR"({"url":"https://s.example/f?***","x":1})");
    EXPECT_EQ(clean(LR"({"url":"https:\/\/s.example\/f?a=b\u0026c=d","x":1})"), LR"({"url":"https:\/\/s.example\/f?***","x":1})");
    EXPECT_EQ(clean(LR"("{\"url\":\"https://s.example/f?a=b\",\"x\":1}")"), LR"("{\"url\":\"https://s.example/f?***\",\"x\":1}")");
}

TEST(Redaction, masksEachOfSeveralAddresses)
{
    EXPECT_EQ(clean(L"http://a.example/?x=1 http://b.example/?y=2 and /plain?z=3"),
              L"http://a.example/?*** http://b.example/?*** and /plain?z=3");
}

TEST(Redaction, masksTheUserOfAnAddress)
{
    EXPECT_EQ(clean(L"proxy http://user:pass@proxy.example:3128/ in use"), L"proxy http://***@proxy.example:3128/ in use");
    EXPECT_EQ(clean(L"http://host.example/a@b"), L"http://host.example/a@b");
}

TEST(Redaction, masksParametersThatAreNamedLikeSecrets)
{
    EXPECT_EQ(clean(L"/file/a b.rvt?sig=abc%3D&name=x"), L"/file/a b.rvt?sig=***&name=x");
    EXPECT_EQ(clean(L"?a=1&X-Amz-Signature=0f0f&b=2"), L"?a=1&X-Amz-Signature=***&b=2");
    EXPECT_EQ(clean(L"access_token=abc, other=1"), L"access_token=***, other=1");
    EXPECT_EQ(clean(L"token=\"two words\" left"), L"token=\"***\" left");
    EXPECT_EQ(clean(LR"(?a=1\u0026sig=abc)"), LR"(?a=1\u0026sig=***)");
}

// A signed address may hold blanks, which end an address in a line of text.
TEST(Redaction, masksTheSignatureOfAnAddressWithABlank)
{
    EXPECT_EQ(clean(L"https://s.example/my file.rvt?sv=1&Signature=abc+/="), L"https://s.example/my file.rvt?sv=1&Signature=***");
}

TEST(Redaction, masksJsonMembersThatAreNamedLikeSecrets)
{
    EXPECT_EQ(clean(LR"({"accessToken":"abc","id":"7"})"), LR"({"accessToken":"***","id":"7"})");
    EXPECT_EQ(clean(LR"({"permissionToken" : "abc"})"), LR"({"permissionToken" : "***"})");
    EXPECT_EQ(clean(LR"({"token":"a\"b","id":"7"})"), LR"({"token":"***","id":"7"})");
    EXPECT_EQ(clean(LR"({"token":"a\\","id":"7"})"), LR"({"token":"***","id":"7"})");
    EXPECT_EQ(clean(LR"({"TOKEN":12345,"id":7})"), LR"({"TOKEN":***,"id":7})");
    EXPECT_EQ(clean(LR"({"token":["a","b"],"id":7})"), LR"({"token":[***],"id":7})");
    EXPECT_EQ(clean(LR"({"fileUrlWithSAS":"https://s.example/my file?a=b"})"), LR"({"fileUrlWithSAS":"***"})");
    EXPECT_EQ(clean(LR"({"url_with_signature":"x"})"), LR"({"url_with_signature":"***"})");
}

TEST(Redaction, masksJsonMembersInsideJsonStrings)
{
    EXPECT_EQ(clean(LR"({"data":"{\"token\":\"abc\",\"id\":\"7\"}"})"), LR"({"data":"{\"token\":\"***\",\"id\":\"7\"}"})");
    EXPECT_EQ(clean(LR"("{\\\"token\\\":\\\"abc\\\",\\\"id\\\":7}")"), LR"("{\\\"token\\\":\\\"***\\\",\\\"id\\\":7}")");
}

TEST(Redaction, leavesTokensThatHoldNothing)
{
    EXPECT_EQ(clean(LR"({"token":null,"accessToken":"","x":{"token":true}})"), LR"({"token":null,"accessToken":"","x":{"token":true}})");
}

TEST(Redaction, masksATokenWhoseTextIsCutShort)
{
    EXPECT_EQ(clean(LR"({"token":"abc)"), LR"({"token":"***)");
    EXPECT_EQ(clean(LR"({"token":["abc)"), LR"({"token":[***)");
    EXPECT_EQ(clean(LR"({"token":)"), LR"({"token":)");
    EXPECT_EQ(clean(LR"({"token":")"), LR"({"token":")");
}

TEST(Redaction, masksBearerTokensAndAuthorizationHeaders)
{
    EXPECT_EQ(clean(L"sent Bearer abc.def-_~+/=, then"), L"sent Bearer ***, then");
    EXPECT_EQ(clean(L"bearer  xyz"), L"bearer  ***");
    EXPECT_EQ(clean(L"Authorization: Basic dXNlcg==\nHost: x"), L"Authorization: ***\nHost: x");
    EXPECT_EQ(clean(LR"({"Authorization":"Basic dXNlcg=="})"), LR"({"Authorization":"***"})");
}

TEST(Redaction, maskingTwiceChangesNothingMore)
{
    const std::wstring line = LR"(Bearer abc {"token":"abc","u":"https://u:p@s.example/f?a=b"} sig=abc)";
    const std::wstring once = clean(line);
    EXPECT_EQ(once, LR"(Bearer *** {"token":"***","u":"https://***@s.example/f?***"} sig=***)");
    EXPECT_EQ(clean(once), once);
}

TEST(Redaction, copesWithTriggersAtTheEdges)
{
    for (const wchar_t* line : {L":", L"=", L"?", L"\"", L"\":", L"\"\":", L"http:", L"http:/", L"http://", L"https://?", L"http://@",
                                L"bearer", L"Bearer ", L"token=", L"authorization:", L"\\\":", L"sig=\""})
        EXPECT_EQ(clean(line), line);
}

// A pattern matcher that calls itself for each character would overflow the stack here, a quadratic one would not come back.
TEST(Redaction, takesVeryLongLines)
{
    constexpr std::size_t length = 2u * 1024 * 1024;
    const std::wstring secret = L"\"token\":\"abc\"";
    for (const std::wstring unit : {L"a", L"\"", L"\\", L":", L"=", L"?", L"http://", L"\"k\": ", L"bearer", L" ", L"token=[\""}) {
        std::wstring line;
        line.reserve(length + secret.size());
        while (line.size() < length)
            line += unit;
        line += L"\n" + secret;
        const std::wstring cleaned = clean(line);
        EXPECT_EQ(cleaned.find(L"abc"), std::wstring::npos) << unit;
    }
}

TEST(SecretGuard, keepsTheLatestSecretsOnly)
{
    for (int i = 0; i < 40; ++i)
        SecretGuard::protect(L"secret number " + std::to_wstring(i));
    const auto kept = SecretGuard::secrets();
    ASSERT_EQ(kept.size(), 16u);
    EXPECT_EQ(kept.front(), L"secret number 39");
    EXPECT_EQ(kept.back(), L"secret number 24");
}

TEST(SecretGuard, keepsASecretOnceAndMovesItToTheFront)
{
    SecretGuard::protect(L"first secret");
    SecretGuard::protect(L"second secret");
    SecretGuard::protect(L"first secret");
    const auto kept = SecretGuard::secrets();
    ASSERT_GE(kept.size(), 2u);
    EXPECT_EQ(kept[0], L"first secret");
    EXPECT_EQ(kept[1], L"second secret");
    EXPECT_EQ(std::count(kept.begin(), kept.end(), L"first secret"), 1);
}

TEST(SecretGuard, ignoresTextsThatAreTooShortToBeSecrets)
{
    SecretGuard::protect(L"abc");
    SecretGuard::protect(L"");
    const auto kept = SecretGuard::secrets();
    EXPECT_EQ(std::count(kept.begin(), kept.end(), L"abc"), 0);
    EXPECT_EQ(std::count(kept.begin(), kept.end(), L""), 0);
}

} // namespace
} // namespace orlo::test

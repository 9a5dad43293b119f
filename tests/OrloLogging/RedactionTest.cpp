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
             L"Bearer Wall A",
             L"bearer wall, bearer W.01.3, Bearer WALL-17 and a load-bearer beam 200x300x4000",
             L"Bearer IfcWallStandardCase; Bearer WALL-EXT-NORTH-0017; Bearer +3.50",
             L"{\"name\":\"Bearer Wall A\",\"kind\":\"Basic Wall\"}",
             L"Basic Wall: Generic-200mm, basic geometry, Basic Roof 400",
             L"it's a 'quoted' word: 'Wall A', and 'key': 'value'",
             L"token == other, token != other, token: missing",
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

TEST(Redaction, masksBearerTokensInBareText)
{
    EXPECT_EQ(clean(L"sent Bearer abc.def-_~+/=, then"), L"sent Bearer ***, then");
    EXPECT_EQ(clean(L"bearer  abcdef0123456789."), L"bearer  ***.");
    EXPECT_EQ(clean(L"Bearer eyJhbGciOi.eyJzdWIiOi.c2ln refused"), L"Bearer *** refused");
    EXPECT_EQ(clean(L"Bearer 70f6dc40-ae5e-4168-ae5c-a6c7b5001777"), L"Bearer ***");
    EXPECT_EQ(clean(L"Bearer abcdefghijklmnopqrstuvwxyzabcdef"), L"Bearer ***");
    EXPECT_EQ(clean(L"Bearer%20abcdef0123456789 and bearer+abcdef0123456789"), L"Bearer%20*** and bearer+***");
    EXPECT_EQ(clean(LR"({"message":"Bearer abcdef\/0123456789abcdef\u002b0 refused"})"), LR"({"message":"Bearer *** refused"})");
}

TEST(Redaction, masksWhatIsLeftOfATokenThatHoldsASecret)
{
    EXPECT_EQ(redact(L"Bearer abcd1xyz", {L"abcd1"}), L"Bearer ***");
}

TEST(Redaction, masksLoginsInBareText)
{
    EXPECT_EQ(clean(L"Basic dXNlcjpwYXNzd29yZA== refused"), L"Basic *** refused");
    EXPECT_EQ(clean(L"basic dXNlcjpwYXNz."), L"basic ***."); // user:pass
    EXPECT_EQ(clean(L"basic YTpi"), L"basic ***");           // a:b
    EXPECT_EQ(clean(L"Basic abcdef0123456789"), L"Basic ***");
}

TEST(Redaction, masksAuthorizationsWhateverTheyHold)
{
    EXPECT_EQ(clean(L"Authorization: Basic dXNlcg==\nHost: x"), L"Authorization: ***\nHost: x");
    EXPECT_EQ(clean(L"authorization:\tBearer\ta\r\nHost: x"), L"authorization:\t***\r\nHost: x");
    EXPECT_EQ(clean(L"Authorization: \"Bearer a\" sent"), L"Authorization: \"***\" sent");
    EXPECT_EQ(clean(LR"({"Authorization":"Basic dXNlcg=="})"), LR"({"Authorization":"***"})");
    EXPECT_EQ(clean(L"{'authorization': 'Bearer a'}"), L"{'authorization': '***'}");
    EXPECT_EQ(clean(LR"("Authorization": Bearer a, "x": 1)"), LR"("Authorization": ***, "x": 1)");
    EXPECT_EQ(clean(L"Authorization=Bearer a&x=1"), L"Authorization=***&x=1");
}

TEST(Redaction, masksHeadersThatAreNamedLikeSecrets)
{
    EXPECT_EQ(clean(L"X-Access-Token: a\nHost: x"), L"X-Access-Token: ***\nHost: x");
    EXPECT_EQ(clean(L"x-api-key:a, x-other: b"), L"x-api-key:***, x-other: b");
}

// Where a credential stands nothing is too short to be one.
TEST(Redaction, masksValuesOfOneCharacter)
{
    EXPECT_EQ(clean(L"?sig=a&b=c"), L"?sig=***&b=c");
    EXPECT_EQ(clean(LR"({"accessToken":"a","token":7})"), LR"({"accessToken":"***","token":***})");
    EXPECT_EQ(clean(L"http://u@h.example/?a"), L"http://***@h.example/?***");
}

TEST(Redaction, masksAShortSecretWhereACredentialStandsOnly)
{
    EXPECT_EQ(redact(L"abc, Bearer abc, Basic abc; bearer abcd", {L"abc"}), L"abc, Bearer ***, Basic ***; bearer abcd");
    EXPECT_EQ(redact(LR"(Bearer a\/b and Bearer a%2Fb)", {L"a/b"}), L"Bearer *** and Bearer ***");
}

TEST(Redaction, masksValuesInSingleQuotes)
{
    EXPECT_EQ(clean(L"sig='two words' left"), L"sig='***' left");
    EXPECT_EQ(clean(L"{'accessToken': 'a b', 'id': '7'}"), L"{'accessToken': '***', 'id': '7'}");
    EXPECT_EQ(clean(LR"({'token':'a\'b','id':7})"), LR"({'token':'***','id':7})");
    EXPECT_EQ(clean(LR"({'token':"it's",'id':7})"), LR"({'token':"***",'id':7})");
    EXPECT_EQ(clean(L"'token'='a b' left"), L"'token'='***' left");
}

TEST(Redaction, masksValuesBehindASpacedSign)
{
    EXPECT_EQ(clean(L"token = 'a b' left"), L"token = '***' left");
    EXPECT_EQ(clean(L"token = a left"), L"token = *** left");
    EXPECT_EQ(clean(L"token = \"a b\" left"), L"token = \"***\" left");
}

TEST(Redaction, masksParametersInsideJsonStrings)
{
    EXPECT_EQ(clean(LR"({"message":"token=\"a b\" left"})"), LR"({"message":"token=\"***\" left"})");
    EXPECT_EQ(clean(LR"({"path":"/x?sig=ab\/cd\u002bef\u0026b=c"})"), LR"({"path":"/x?sig=***\u0026b=c"})");
}

TEST(Redaction, masksSecretsWhoseCharactersAreEscapedForJson)
{
    const std::vector<std::wstring> secrets{L"to/k\"e\\n-\u00e9-\U0001F600"};
    for (const wchar_t* form : {L"to/k\"e\\n-\u00e9-\U0001F600", LR"(to\/k\"e\\n-\u00e9-\ud83d\ude00)",
                                LR"(to\u002fk\u0022e\u005Cn-\u00E9-\uD83D\uDE00)", LR"(to\\\/k\\\"e\\\\n-\\u00e9-\\ud83d\\ude00)"})
        EXPECT_EQ(redact(std::wstring(L"{\"m\":\"") + form + L"\",\"n\":1}", secrets), L"{\"m\":\"***\",\"n\":1}") << form;
}

TEST(Redaction, masksSecretsInsideEscapedQuotes)
{
    EXPECT_EQ(redact(LR"({"data":"{\"a\":\"to\\\/ken\",\"b\":1}"})", {L"to/ken"}), LR"({"data":"{\"a\":\"***\",\"b\":1}"})");
}

TEST(Redaction, masksSecretsWhoseCharactersAreEncodedForAddresses)
{
    const std::vector<std::wstring> secrets{L"to/k+n=\u00e9\u56fe%41"};
    for (const wchar_t* form : {L"to/k+n=\u00e9\u56fe%41", L"to%2Fk%2Bn%3D%C3%A9%E5%9B%BE%2541", L"to%2fk%2bn%3d%c3%a9%e5%9b%be%2541",
                                L"to%252Fk%252Bn%253D%25C3%25A9%25E5%259B%25BE%252541", L"t%6F%2Fk+n=%E9%E5%9B%BE%2541"})
        EXPECT_EQ(redact(std::wstring(L"/path/") + form + L"/rest", secrets), L"/path/***/rest") << form;
}

// The head of a secret may look like the tail of an escape.
TEST(Redaction, masksSecretsBehindEscapeSigns)
{
    EXPECT_EQ(redact(L"%2Fabcd", {L"2Fabcd"}), L"%***");
    EXPECT_EQ(redact(LR"(\u0041bcd)", {L"u0041bcd"}), LR"(\***)");
    EXPECT_EQ(redact(LR"(C:\secret)", {L"secret"}), LR"(C:\***)");
}

TEST(Redaction, masksSecretsThatOverlap)
{
    EXPECT_EQ(redact(L"x-abcdefghij-x", {L"abcdef", L"defghij"}), L"x-***-x");
    EXPECT_EQ(redact(L"aaaaaa.", {L"aaaa"}), L"***.");
}

TEST(Redaction, maskingTwiceChangesNothingMore)
{
    const std::wstring line =
        LR"(Bearer abcdef0123456789 Basic dXNlcjpwYXNz {"token":"abc","u":"https://u:p@s.example/f?a=b"} sig=abc token = 'a')";
    const std::wstring once = clean(line);
    EXPECT_EQ(once, LR"(Bearer *** Basic *** {"token":"***","u":"https://***@s.example/f?***"} sig=*** token = '***')");
    EXPECT_EQ(clean(once), once);
}

TEST(Redaction, copesWithTriggersAtTheEdges)
{
    for (const wchar_t* line :
         {L":",         L"=",        L"?",      L"\"",      L"\":",   L"\"\":",  L"http:",  L"http:/",   L"http://",
          L"https://?", L"http://@", L"bearer", L"Bearer ", L"basic", L"Basic ", L"token=", L"token = ", L"authorization:",
          L"x-token: ", L"\\\":",    L"sig=\"", L"sig='",   L"'",     L"':",     L"sig=\\", L"sig=\\u",  L"sig=\\u00",
          L"%",         L"%2",       L"\\",     L"\\u12",   L"%25",   L"%C3"})
        EXPECT_EQ(clean(line), line);
}

// A pattern matcher that calls itself for each character would overflow the stack here, a quadratic one would not come back.
TEST(Redaction, takesVeryLongLines)
{
    constexpr std::size_t length = 2u * 1024 * 1024;
    const std::wstring secret = L"\"token\":\"abc\"";
    for (const std::wstring unit : {L"a",       L"\"",      L"\\",        L":",   L"=",        L"?",           L"http://", L"\"k\": ",
                                    L"bearer",  L" ",       L"token=[\"", L"'",   L"basic ",   L"Bearer abc ", L"basic+",  L"token = ",
                                    L"\\u0041", L"sig=\\/", L"%25",       L"%C3", L"x-token:", L"\\ud83d"}) {
        std::wstring line;
        line.reserve(length + secret.size());
        while (line.size() < length)
            line += unit;
        line += L"\n" + secret;
        const std::wstring cleaned = redact(line, {L"to/ken", L"aaaaaaaaaaaaaaab"});
        EXPECT_EQ(cleaned.find(secret), std::wstring::npos) << unit;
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

TEST(SecretGuard, keepsSecretsOfOneCharacterAndNoEmptyOnes)
{
    SecretGuard::protect(L"x");
    SecretGuard::protect(L"");
    const auto kept = SecretGuard::secrets();
    EXPECT_EQ(std::count(kept.begin(), kept.end(), L"x"), 1);
    EXPECT_EQ(std::count(kept.begin(), kept.end(), L""), 0);
}

} // namespace
} // namespace orlo::test

#pragma once

#include <string>

namespace orlo::http {

/// Where a proxy is, and who wants to go through it. UTF-8.
struct ProxyAddress
{
    std::string url; ///< without the login, fit to be shown
    std::string user;
    std::string password;
};

/// text: "http://user:password@host:port". What stands before the last '@' is the login, so that no part of a password is ever taken for
/// the address; its percent signs are decoded where they can be. Without a scheme it is taken for "http://". Throws std::invalid_argument,
/// whose words don't hold the text, for what names no host.
ProxyAddress readProxyAddress(const std::wstring& text);

} // namespace orlo::http

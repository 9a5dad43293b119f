#pragma once

#include <OrloCommon/Export.h>

#include <map>
#include <memory>
#include <string>

namespace orlo {

/// What the host tells the libraries about the platform before the first call.
struct OrloConfig
{
    std::map<std::wstring, std::wstring> serviceUrls; ///< base address by service key
    int httpTimeoutSeconds = 30;
    std::wstring appVersion;
    std::wstring defaultRemoteFolder;
    std::wstring caFile; ///< certificates to trust instead of the system's; empty: the system's
    std::wstring proxy;  ///< "http://user:password@host:port", the user where the proxy wants one; empty: none
    /// Whether a connection is kept for the next request that only reads (GET), which saves the time of connecting, above all over TLS.
    /// What changes anything has a connection of its own in any case, so that nothing is ever carried out twice.
    bool keepConnections = false;
    /// How large a file may become, in bytes, whose download comes packed; in any case no larger than its disk has room.
    unsigned long long largestUnpackedFile = 64ULL << 30;
    /// How long a transfer of a file may go without a byte; 0: httpTimeoutSeconds, as it was when a transfer first asked for it.
    int stallTimeoutSeconds = 0;
    /// How long a transfer of a file may take in all, each of its attempts; 0: as long as it makes headway.
    int transferTimeoutSeconds = 0;
};

/// The configuration of the process. It may be replaced at any time; every reader then sees the old one whole or the new one whole.
class ORLO_COMMON_API OrloConfigManager
{
public:
    OrloConfigManager(const OrloConfigManager&) = delete;
    OrloConfigManager& operator=(const OrloConfigManager&) = delete;

    /// Never null; valid until the process is gone.   Threads: any, for all operations.
    static OrloConfigManager* Get() noexcept;

    /// Replaces the whole configuration.
    static void Configure(const OrloConfig& config);

    virtual ~OrloConfigManager();

    /// Returns: the base address of a service; empty for an unknown key.
    virtual std::wstring GetServiceUrl(const std::wstring& key) const;

    /// Seconds; 30 where the host configured 0 or less.
    virtual int httpTimeout() const;

    /// The configuration as it stands now. Never null.
    std::shared_ptr<const OrloConfig> snapshot() const;

private:
    OrloConfigManager();
};

} // namespace orlo

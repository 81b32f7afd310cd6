#pragma once
#include <cstdint>
#include <string>

#include "launcher/form_services.h"

struct sDOWNLOAD_LIMITS {
    long connectTimeoutSeconds = 5;
    long totalTimeoutSeconds = 15;
    long maxRedirects = 5;
    int64_t maxBytes = 64 * 1024;  // a larger file fails the download
};

// Downloader over libcurl: http and https only, redirects included; a status of 400 or above
// fails. The data goes to a temporary file beside `fileName` that replaces it only after a
// complete transfer. The caller runs curl_global_init once before the first download.
class cCURL_DOWNLOADER : public cDOWNLOADER {
public:
    explicit cCURL_DOWNLOADER(sDOWNLOAD_LIMITS limits = {}) : limits(limits) {}
    bool DownloadFile(const std::string& url, const std::string& fileName) override;

private:
    sDOWNLOAD_LIMITS limits;
};

/*
 * Fetches a URL with libcurl into a temporary file created beside the target, and renames it over
 * the target only when every step succeeded. DownloadFile creates and opens that file. Transfer
 * sets up one easy handle and runs it. For each chunk received, libcurl calls WriteChunk, which
 * appends to the file and counts bytes in an sTRANSFER shared through CURLOPT_WRITEDATA. The byte
 * cap is checked twice: libcurl refuses an announced size above it, and WriteChunk stops a body
 * that grows past it.
 */
#include "launcher/curl_downloader.h"

#include <curl/curl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>

namespace {

// Destination of the transfer: a temporary file that counts its bytes against the cap.
struct sTRANSFER {
    FILE* file = nullptr;
    int64_t written = 0;
    int64_t maxBytes = 0;
};

size_t WriteChunk(char* data, size_t size, size_t count, void* user) {
    auto* transfer = static_cast<sTRANSFER*>(user);
    const size_t bytes = size * count;
    // Returning fewer bytes than offered makes libcurl end the transfer with a write error. With
    // the default cap of 65536, a chunk that brings the total to 65537 fails the whole download.
    if (transfer->written + int64_t(bytes) > transfer->maxBytes) return 0;  // aborts the transfer
    transfer->written += int64_t(bytes);
    return std::fwrite(data, 1, bytes, transfer->file);
}

bool Transfer(const std::string& url, const sDOWNLOAD_LIMITS& limits, sTRANSFER& transfer) {
    CURL* curl = curl_easy_init();
    if (!curl) return false;
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, limits.maxRedirects);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, limits.connectTimeoutSeconds);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, limits.totalTimeoutSeconds);
    curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(limits.maxBytes));
    curl_easy_setopt(curl, CURLOPT_FAILONERROR, 1L);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, WriteChunk);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
    const bool ok = curl_easy_perform(curl) == CURLE_OK;
    curl_easy_cleanup(curl);
    return ok;
}

}  // namespace

bool cCURL_DOWNLOADER::DownloadFile(const std::string& url, const std::string& fileName) {
    std::string temporary = fileName + ".XXXXXX";
    const int descriptor = mkstemp(temporary.data());
    if (descriptor < 0) return false;
    sTRANSFER transfer;
    transfer.maxBytes = limits.maxBytes;
    transfer.file = fdopen(descriptor, "wb");
    if (!transfer.file) {
        close(descriptor);
        unlink(temporary.c_str());
        return false;
    }
    bool ok = Transfer(url, limits, transfer);
    // Each step runs even after an earlier failure, so the file is always closed; ok stays true
    // only when the transfer and every one of these steps succeeded.
    ok = (std::fflush(transfer.file) == 0) && ok;
    ok = (fsync(descriptor) == 0) && ok;
    ok = (std::fclose(transfer.file) == 0) && ok;
    // The older file stays until a complete copy can take its place.
    if (ok && std::rename(temporary.c_str(), fileName.c_str()) == 0) return true;
    unlink(temporary.c_str());
    return false;
}

/*
 * Tests cCURL_DOWNLOADER against a local HTTP test server. Each test starts with OLD in
 * "lumgame.ini" and the server answering NEW for "/games/lumgame.ini". A complete download must
 * replace the file. An error status, an oversized body, a bad or endless redirect, a timeout, a
 * non-http address, an unreachable server or a missing target folder must each leave the older
 * file and no temporary file behind.
 */
#include "launcher/curl_downloader.h"

#include <curl/curl.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "tests/launcher/http_test_server.h"
#include "tests/launcher/scratch_folder.h"

namespace {

class LauncherCurlDownloader : public testing::Test {
protected:
    // libcurl's global state is set up once per suite, before any downloader is built, and torn
    // down after the last test.
    static void SetUpTestSuite() { curl_global_init(CURL_GLOBAL_DEFAULT); }
    static void TearDownTestSuite() { curl_global_cleanup(); }

    void SetUp() override {
        folder.Write("lumgame.ini", OLD);
        server.Answer("/games/lumgame.ini", cHTTP_TEST_SERVER::Page(NEW));
    }

    // Files in the folder besides "lumgame.ini": a temporary file left behind.
    int StrayFiles() const {
        int count = 0;
        for (const auto& entry : std::filesystem::directory_iterator(folder.Path()))
            count += entry.path().filename() != "lumgame.ini";
        return count;
    }

    static constexpr const char* OLD = "[Init]\nTime=1\n";
    static constexpr const char* NEW = "[Init]\nTime=2\n";
    cHTTP_TEST_SERVER server;
    cSCRATCH_FOLDER folder;
    // One limit set shared by every downloader here; its maxRedirects also sets how many requests
    // the redirect-loop case expects.
    sDOWNLOAD_LIMITS limits{1, 2, 5, 1024};
};

TEST_F(LauncherCurlDownloader, CompleteDownloadReplacesTheFile) {
    cCURL_DOWNLOADER downloader(limits);
    EXPECT_TRUE(downloader.DownloadFile(server.Url("/games/lumgame.ini"), folder.File("lumgame.ini")));
    EXPECT_EQ(folder.Read("lumgame.ini"), NEW);
    // The replacement leaves nothing but the target in the folder.
    EXPECT_EQ(StrayFiles(), 0);
}

TEST_F(LauncherCurlDownloader, DownloadIntoAnEmptyFolder) {
    cCURL_DOWNLOADER downloader(limits);
    // The target did not exist before, so nothing needs replacing.
    EXPECT_TRUE(downloader.DownloadFile(server.Url("/games/lumgame.ini"), folder.File("fresh.ini")));
    EXPECT_EQ(folder.Read("fresh.ini"), NEW);
}

struct sFAILURE_CASE {
    const char* name;
    const char* path;  // requested on the test server
    cHTTP_TEST_SERVER::sANSWER answer;
};

TEST_F(LauncherCurlDownloader, FailuresKeepTheOlderFile) {
    using SERVER = cHTTP_TEST_SERVER;
    SERVER::sANSWER slow = SERVER::Page(NEW);
    // A 4000 ms delay for the case named "no answer in time", which expects the downloader to give
    // up first.
    slow.delayMs = 4000;
    const sFAILURE_CASE cases[] = {
        {"not found", "/missing", SERVER::Status(404)},
        {"server error", "/error", SERVER::Status(500)},
        {"larger than the cap", "/big", SERVER::Page(std::string(2048, 'x'))},
        {"redirect to a file", "/to-file", SERVER::Redirect("file:///etc/passwd")},
        {"redirect to ftp", "/to-ftp", SERVER::Redirect("ftp://127.0.0.1/x")},
        {"redirect loop", "/loop", SERVER::Redirect("/loop")},
        {"no answer in time", "/slow", slow},
    };
    // A single downloader serves every case, so a failed download must not spoil the next one.
    cCURL_DOWNLOADER downloader(limits);
    for (const sFAILURE_CASE& c : cases) {
        server.Answer(c.path, c.answer);
        EXPECT_FALSE(downloader.DownloadFile(server.Url(c.path), folder.File("lumgame.ini"))) << c.name;
        EXPECT_EQ(folder.Read("lumgame.ini"), OLD) << c.name;
        EXPECT_EQ(StrayFiles(), 0) << c.name;
    }
    // The loop is requested once, then once more for each redirect followed up to the limit,
    // before the download fails.
    EXPECT_EQ(server.Requests("/loop"), 1 + int(limits.maxRedirects));
}

TEST_F(LauncherCurlDownloader, RedirectsWithinTheLimitAreFollowed) {
    server.Answer("/hop1", cHTTP_TEST_SERVER::Redirect("/hop2"));
    // The first hop is relative and the second absolute, and both are expected to be followed.
    server.Answer("/hop2", cHTTP_TEST_SERVER::Redirect(server.Url("/games/lumgame.ini")));
    cCURL_DOWNLOADER downloader(limits);
    EXPECT_TRUE(downloader.DownloadFile(server.Url("/hop1"), folder.File("lumgame.ini")));
    EXPECT_EQ(folder.Read("lumgame.ini"), NEW);
}

TEST_F(LauncherCurlDownloader, OnlyHttpAddressesAreFetched) {
    folder.Write("source.ini", NEW);
    cCURL_DOWNLOADER downloader(limits);
    // The file address points at an existing file holding NEW, so following it would change the
    // target; the expectation is that OLD stays.
    for (const std::string& url : {"file://" + folder.File("source.ini"), std::string("ftp://127.0.0.1/x"),
                                   std::string("gopher://127.0.0.1/x"), std::string("not an address")}) {
        EXPECT_FALSE(downloader.DownloadFile(url, folder.File("lumgame.ini"))) << url;
        EXPECT_EQ(folder.Read("lumgame.ini"), OLD) << url;
    }
}

TEST_F(LauncherCurlDownloader, ServerDownFailsQuickly) {
    cCURL_DOWNLOADER downloader(limits);
    const auto start = std::chrono::steady_clock::now();
    const std::string url =
        "http://127.0.0.1:" + std::to_string(cHTTP_TEST_SERVER::UnusedPort()) + "/games/lumgame.ini";
    EXPECT_FALSE(downloader.DownloadFile(url, folder.File("lumgame.ini")));
    // The failure has to come well inside the fixture's timeouts, under 3 s.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
    EXPECT_EQ(folder.Read("lumgame.ini"), OLD);
}

TEST_F(LauncherCurlDownloader, UnwritableFolderFails) {
    cCURL_DOWNLOADER downloader(limits);
    EXPECT_FALSE(downloader.DownloadFile(server.Url("/games/lumgame.ini"), folder.File("no/such/folder/lumgame.ini")));
    // The missing folder is detected before any request reaches the server.
    EXPECT_EQ(server.Requests("/games/lumgame.ini"), 0);
}

}  // namespace

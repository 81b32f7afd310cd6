#pragma once
#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// A small HTTP server on 127.0.0.1 for the launcher's tests: fixed answers by path, one thread
// per connection, every requested path logged. Unknown paths get 404.
class cHTTP_TEST_SERVER {
public:
    struct sANSWER {
        int status = 200;
        std::string body;
        std::string contentType = "text/plain";
        std::string extraHeaders;  // whole header lines, each ending in "\r\n"
        int delayMs = 0;           // wait before answering
    };

    static sANSWER Page(std::string body, std::string contentType = "text/plain");
    static sANSWER Status(int status);
    static sANSWER Redirect(const std::string& location);

    cHTTP_TEST_SERVER();  // listens on a free port at once
    ~cHTTP_TEST_SERVER();
    cHTTP_TEST_SERVER(const cHTTP_TEST_SERVER&) = delete;
    cHTTP_TEST_SERVER& operator=(const cHTTP_TEST_SERVER&) = delete;

    void Answer(const std::string& path, sANSWER answer);
    int Port() const { return port; }
    std::string Host() const { return "127.0.0.1:" + std::to_string(port); }  // host and port
    std::string Url(const std::string& path) const { return "http://" + Host() + path; }
    // How often `path` was requested so far.
    int Requests(const std::string& path) const;

    // A port on 127.0.0.1 that nothing listens on, for a server that is down.
    static int UnusedPort();

private:
    void AcceptLoop();
    void Serve(int connection);
    sANSWER Find(const std::string& path) const;

    int listener = -1;
    int port = 0;
    std::atomic<bool> stopping{false};
    mutable std::mutex mutex;  // guards answers, log and workers
    std::map<std::string, sANSWER> answers;
    std::vector<std::string> log;
    std::vector<std::thread> workers;
    std::thread acceptor;
};

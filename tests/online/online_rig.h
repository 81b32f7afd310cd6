#pragma once
// A score client wired to the scripted test server through an in-memory socket on virtual time.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "foundation/base/errors.h"
#include "online/hs_client.h"
#include "platform/net/memory_socket.h"
#include "platform/net/net_clock.h"
#include "tests/online/scripted_peer.h"
#include "tests/online/scripted_score_server.h"

// tCLIENT: cHS_CLIENT or a class derived from it for the test.
template <class tCLIENT>
struct tOnlineRig {
    explicit tOnlineRig(sServerScript script = {}) : server(script), peer(server) {
        auto memorySocket = std::make_unique<platform::cMemorySocket>(peer, clock);
        socket = memorySocket.get();
        client = std::make_unique<tCLIENT>(HS_CLIENT_KIND_GAME, std::move(memorySocket), clock);
        server.AddUser("alice", "secret");
        server.AddUser("bob", "hunter2", true);
    }
    int ConnectLocal() { return client->Connect("127.0.0.1", 7000); }

    platform::cVirtualClock clock;
    cScriptedScoreServer server;
    cScriptedPeer peer;
    platform::cMemorySocket* socket;
    std::unique_ptr<tCLIENT> client;
};
using cOnlineRig = tOnlineRig<cHS_CLIENT>;

// The score record of the golden bytes: alice / secret, stat w,i = 100 w + i (50 less for i = 9).
inline sHS_SCORE_RECORD MakeRecord() {
    sHS_SCORE_RECORD record{};
    std::snprintf(record.userName, sizeof record.userName, "alice");
    std::snprintf(record.password, sizeof record.password, "secret");
    for (int world = 0; world < 8; ++world) {
        for (int i = 0; i < 10; ++i) {
            record.stats[world][i] = world * 100 + i - (i == 9 ? 50 : 0);
        }
    }
    record.walkAcceleration = 150.0f;
    record.turnAcceleration = 3000.0f;
    record.language = 1;
    return record;
}

// Logging into a file of the test's own; the text logged so far.
class cLogCapture {
public:
    cLogCapture() : name(std::string(testing::UnitTest::GetInstance()->current_test_info()->name()) + ".log") {
        std::remove(name.c_str());
        SetLogFileName(name.c_str());
    }
    ~cLogCapture() { SetLogFileName(nullptr); }
    std::string Text() const {
        std::ifstream file(name, std::ios::binary);
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }

private:
    std::string name;
};

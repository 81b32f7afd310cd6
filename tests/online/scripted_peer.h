/*
 * Connects the scripted score server to the in-memory socket. Connects and received bytes are
 * passed to the script, and its actions are queued on the link at delays that add up along the
 * list. Two connect faults are answered here without asking the script, and connects and closes
 * are counted for the tests.
 */
#pragma once
// The test score server behind an in-memory socket, answering on the socket's (virtual) clock.
#include "platform/net/memory_socket.h"
#include "tests/online/scripted_score_server.h"

class cScriptedPeer : public platform::iMemoryPeer {
public:
    explicit cScriptedPeer(cScriptedScoreServer& server_) : server(server_) {}

    int OnConnect(int, const char*, platform::cMemorySocket& link) override {
        ++connects;
        // Both faults fail the connect before the script sees it, so its connection count does not
        // rise.
        if (server.GetScript().fault == eFAULT::REFUSE_CONNECT) {
            return platform::SOCKET_CONNECT_FAILED;
        }
        if (server.GetScript().fault == eFAULT::CONNECT_TIMEOUT) {
            return platform::SOCKET_TIMEOUT;
        }
        Play(server.OnConnect(), link);
        return platform::SOCKET_OK;
    }
    void OnReceive(const uint8_t* data, size_t size, platform::cMemorySocket& link) override {
        Play(server.OnBytes(data, size), link);
    }
    void OnClose() override { ++closes; }

    int connects = 0;
    int closes = 0;

private:
    void Play(const tActions& actions, platform::cMemorySocket& link) {
        uint32_t delay = 0;
        for (const sServerAction& action : actions) {
            // Delays accumulate, so actions with 10 and 20 ms arrive at 10 and 30 ms, like the
            // thread server sleeping each delay in turn. A close arrives together with its
            // action's bytes.
            delay += action.delayMs;
            link.Deliver(action.bytes.data(), action.bytes.size(), delay);
            if (action.close) {
                link.DeliverClose(delay);
            }
        }
    }

    cScriptedScoreServer& server;
};

// Score server answers recorded from the scripted test server while the score client runs the
// fuzz target's session, in the score-client target's layout (see score_client_fuzz.cpp).
#include <cstdint>
#include <memory>
#include <string>

#include "online/hs_client.h"
#include "platform/net/memory_socket.h"
#include "platform/net/net_clock.h"
#include "tests/fuzz/score_session.h"
#include "tests/fuzz/seeds/seed_folder.h"
#include "tests/online/scripted_score_server.h"

namespace {

// Passes the server's answers on at once and records each as one answer of the layout.
class cRecordingPeer : public platform::iMemoryPeer {
public:
    explicit cRecordingPeer(cScriptedScoreServer& server) : server(server) {}

    int OnConnect(int, const char*, platform::cMemorySocket& link) override {
        Play(server.OnConnect(), link);
        return platform::SOCKET_OK;
    }
    void OnReceive(const uint8_t* data, size_t size, platform::cMemorySocket& link) override {
        Play(server.OnBytes(data, size), link);
    }
    // S = 1 (pieces cut by its draws), bit 7 when the server hung up.
    std::string Recording() const { return std::string(1, char(hungUp ? 0x81 : 0x01)) + answers; }

private:
    void Play(const tActions& actions, platform::cMemorySocket& link) {
        std::string answer;
        for (const sServerAction& action : actions) {
            answer.append(action.bytes.begin(), action.bytes.end());
            link.Deliver(action.bytes.data(), action.bytes.size());
            if (action.close) {
                link.DeliverClose();
                hungUp = true;
            }
        }
        answers.push_back(char(answer.size()));
        answers.push_back(char(answer.size() >> 8));
        answers += answer;
    }

    cScriptedScoreServer& server;
    std::string answers;
    bool hungUp = false;
};

std::string RecordSession(const sServerScript& script) {
    platform::cVirtualClock clock;
    cScriptedScoreServer server(script);
    server.AddUser("alice", "secret");
    cRecordingPeer peer(server);
    {
        cHS_CLIENT client(HS_CLIENT_KIND_GAME, std::make_unique<platform::cMemorySocket>(peer, clock), clock);
        fuzz::RunScoreSession(client);
    }
    return peer.Recording();
}

}  // namespace

void WriteScoreSeeds(const std::filesystem::path& root) {
    const struct {
        const char* name;
        sServerScript script;
    } sessions[] = {
        {"good", {}},
        {"split_packet", {eFAULT::SPLIT_PACKET}},
        {"confirm_reply", {eFAULT::CONFIRM_REPLY}},
        {"reply_before_ack", {eFAULT::REPLY_BEFORE_ACK}},
        {"wrong_sequence", {eFAULT::WRONG_SEQUENCE}},
        {"short_reply", {eFAULT::SHORT_REPLY}},
        {"close_after_login", {eFAULT::CLOSE_AFTER_PACKETS, 2}},
    };
    cSeedFolder folder(root, "score_client");
    for (const auto& session : sessions) folder.Write(session.name, RecordSession(session.script));
}

// Any byte stream from the score server through the score client: connect, login, a score and a
// short record, on an in-memory socket and virtual time.
// Input: one byte S, then answers, each a 2-byte little-endian length and that many bytes (a
// short last answer takes what is left). Answer 0 comes on connecting, answer i on the client's
// i-th send; each arrives in pieces cut at points drawn from S, a few virtual milliseconds apart.
// Bit 7 of S: the server hangs up after its last answer; otherwise it falls silent.
#include <cstdint>
#include <algorithm>
#include <memory>

#include "online/hs_client.h"
#include "platform/net/memory_socket.h"
#include "platform/net/net_clock.h"
#include "tests/fuzz/fuzz_capture.h"
#include "tests/fuzz/score_session.h"

namespace {

class cFuzzedServer : public platform::iMemoryPeer {
public:
    cFuzzedServer(const uint8_t* data, size_t size) : rest(data + 1), left(size - 1), random(data[0] | 1u) {
        hangUp = (data[0] & 0x80) != 0;
    }

    int OnConnect(int, const char*, platform::cMemorySocket& link) override {
        Answer(link);
        return platform::SOCKET_OK;
    }
    void OnReceive(const uint8_t*, size_t, platform::cMemorySocket& link) override { Answer(link); }

private:
    // The next answer, in pieces; the hang-up after the last one.
    void Answer(platform::cMemorySocket& link) {
        if (left == 0) return;
        size_t length = left >= 2 ? size_t(rest[0] | (rest[1] << 8)) : 0;
        const size_t header = std::min<size_t>(left, 2);
        rest += header;
        left -= header;
        length = std::min(length, left);
        uint32_t delay = 0;
        for (size_t done = 0; done < length;) {
            const size_t piece = std::min<size_t>(length - done, 1 + NextRandom() % 64);
            link.Deliver(rest + done, piece, delay);
            done += piece;
            delay += NextRandom() % 40;
        }
        rest += length;
        left -= length;
        if (left == 0 && hangUp) link.DeliverClose(delay);
    }
    uint32_t NextRandom() {
        random = random * 1103515245u + 12345u;
        return random >> 16;
    }

    const uint8_t* rest;
    size_t left;
    uint32_t random;
    bool hangUp;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    platform::cVirtualClock clock;
    cFuzzedServer server(data, size);
    fuzz::RunCaptured([&] {
        cHS_CLIENT client(HS_CLIENT_KIND_GAME, std::make_unique<platform::cMemorySocket>(server, clock), clock);
        fuzz::RunScoreSession(client);
    });
    return 0;
}

// Real sockets on 127.0.0.1: the POSIX socket layer, and the client against the test server.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/net/posix_socket.h"
#include "platform/system/clock.h"
#include "tests/online/loopback_score_server.h"
#include "tests/online/online_rig.h"

namespace {

TEST(PosixSocket, AddressesAndResolution) {
    // Only four dotted numbers count as an address; a host name and null are rejected.
    EXPECT_TRUE(platform::IsDottedAddress("192.168.0.1"));
    EXPECT_FALSE(platform::IsDottedAddress("192.168.0"));
    EXPECT_FALSE(platform::IsDottedAddress("localhost"));
    EXPECT_FALSE(platform::IsDottedAddress(nullptr));
    platform::cPosixSocket socket;
    char address[64];
    ASSERT_EQ(socket.ResolveHostName("localhost", address, sizeof address), 0);
    EXPECT_STREQ(address, "127.0.0.1");
    char tiny[4];
    EXPECT_NE(socket.ResolveHostName("localhost", tiny, sizeof tiny), 0);
    // .invalid is a reserved top-level name, so this lookup cannot succeed.
    EXPECT_NE(socket.ResolveHostName("no-such-host.invalid", address, sizeof address), 0);
}

TEST(PosixSocket, ConnectResultCodes) {
    platform::cPosixSocket socket;
    // Address text that is not dotted is rejected before any connect; a port nobody listens on is
    // refused, and a failed Connect leaves the socket unconnected.
    EXPECT_EQ(socket.Connect(7000, "not an address", 1), platform::SOCKET_BAD_ADDRESS);
    EXPECT_EQ(socket.Connect(UnusedLoopbackPort(), "127.0.0.1", 1), platform::SOCKET_CONNECT_FAILED);
    EXPECT_FALSE(socket.IsConnected());
}

TEST(PosixSocket, ConnectCloseReconnectAndPeerHangUp) {
    // SILENCE makes the script ignore every packet, so the server accepts but never sends, and no
    // data ever waits on the client side.
    cScriptedScoreServer script({eFAULT::SILENCE});
    cLoopbackScoreServer server(script, 5000);
    ASSERT_NE(server.GetPort(), 0);
    platform::cPosixSocket socket;
    ASSERT_EQ(socket.Connect(server.GetPort(), "127.0.0.1", 2), platform::SOCKET_OK);
    EXPECT_TRUE(socket.IsConnected());
    // A second Connect on an open socket returns SOCKET_IN_USE instead of replacing the
    // connection.
    EXPECT_EQ(socket.Connect(server.GetPort(), "127.0.0.1", 2), platform::SOCKET_IN_USE);
    EXPECT_FALSE(socket.IsDataWaiting());
    EXPECT_FALSE(socket.WaitForData(50));
    socket.Close();
    EXPECT_FALSE(socket.IsConnected());
    ASSERT_EQ(socket.Connect(server.GetPort(), "127.0.0.1", 2), platform::SOCKET_OK);
    // Stop makes Serve return, and Run then closes the accepted connection; the client learns of
    // it only when it checks, so the loop polls IsConnected for up to 2 seconds.
    server.Stop();  // the server's end goes away
    const double start = platform::MonotonicSeconds();
    while (socket.IsConnected() && platform::MonotonicSeconds() - start < 2.0) {
        platform::SleepMs(10);
    }
    EXPECT_FALSE(socket.IsConnected());
    EXPECT_TRUE(socket.HasPeerFinished());
    const uint8_t bytes[64] = {};
    // Writes just after the peer closed can still succeed locally; after these, the connection is
    // expected to be reset, so the final send must write fewer than the 64 bytes.
    for (int i = 0; i < 3; ++i) {
        socket.Send(bytes, sizeof bytes);  // a reset peer must not raise SIGPIPE
    }
    EXPECT_LT(socket.Send(bytes, sizeof bytes), sizeof bytes);
}

// Full path over real TCP: connect by host name, log in, then upload the record from MakeRecord.
// Reply value 3 echoes stats[7][3], the total's fourth statistic. Value 11 is the rank slot at odd
// position 1, which the script fills with -1.
TEST(LoopbackUpload, ConnectLoginAndScore) {
    cScriptedScoreServer script;
    script.AddUser("alice", "secret");
    cLoopbackScoreServer server(script);
    ASSERT_NE(server.GetPort(), 0);
    cHS_CLIENT client(HS_CLIENT_KIND_GAME);
    ASSERT_EQ(client.Connect("localhost", server.GetPort()), RESULT_OK);
    ASSERT_EQ(client.Login("alice", "secret"), RESULT_OK);
    const sHS_SCORE_RECORD record = MakeRecord();
    int32_t reply[HS_REPLY_VALUES] = {};
    ASSERT_TRUE(client.SendScore(&record, reply));
    EXPECT_EQ(reply[3], record.stats[7][3]);
    EXPECT_EQ(reply[11], -1);
    client.CloseConnection();
    server.Stop();
    // The counters are read only after Stop has joined the server thread, so nothing is still
    // writing them.
    EXPECT_EQ(script.scoresHandled, 1);
    EXPECT_EQ(script.badPackets, 0);
}

TEST(LoopbackUpload, SplitResultAndBadMagic) {
    // With the login type as target, only the login reply goes through EmitFaulty; SPLIT_PACKET
    // sends its first 10 bytes and the rest later, and the client must join them.
    cScriptedScoreServer split({eFAULT::SPLIT_PACKET, 0, MSG_LOGIN});
    split.AddUser("alice", "secret");
    cLoopbackScoreServer splitServer(split);
    cHS_CLIENT client(HS_CLIENT_KIND_GAME);
    ASSERT_EQ(client.Connect("127.0.0.1", splitServer.GetPort()), RESULT_OK);
    EXPECT_EQ(client.Login("alice", "secret"), RESULT_OK);
    client.CloseConnection();

    // BAD_MAGIC corrupts the reply header, so the client counts one bad packet, reports a failed
    // connection and drops the link.
    cScriptedScoreServer badMagic({eFAULT::BAD_MAGIC, 0, MSG_LOGIN});
    cLoopbackScoreServer badServer(badMagic);
    ASSERT_EQ(client.Connect("127.0.0.1", badServer.GetPort()), RESULT_OK);
    EXPECT_EQ(client.Login("alice", "secret"), RESULT_CONNECTION_FAILED);
    EXPECT_EQ(client.GetStat(cVEK_CLIENT::STAT_BAD_PACKETS), 1u);
    EXPECT_FALSE(client.IsConnected());
}

}  // namespace

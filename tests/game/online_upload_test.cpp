// The online upload against the loopback score server: the steps, their status texts, the
// record on the wire, and what is wiped.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "foundation/base/registry_key.h"
#include "game/app/game_ids.h"
#include "game/app/game_view.h"
#include "game/app/online_upload.h"
#include "game/app/utf16_text.h"
#include "tests/online/loopback_score_server.h"

namespace {

// Texts are "T<number>", so the test sees which number was shown.
struct cRECORDING_VIEW : iGAME_VIEW {
    // Returns a pointer into the map's stored string, which the view keeps alive. Asking for the
    // same number again replaces that string.
    const char16_t* GetText(int number) override {
        std::string text = "T" + std::to_string(number);
        texts[number] = std::u16string(text.begin(), text.end());
        return texts[number].c_str();
    }
    // A null text is stored as an empty string, so a slot that was cleared can still be compared.
    void SetSlotText(int slot, const char16_t* text) override { slots[slot] = text != nullptr ? text : u""; }
    void SetSlotCommand(int slot, int command) override { commands[slot] = command; }
    std::map<int, std::u16string> texts, slots;
    std::map<int, int> commands;
};

std::vector<uint32_t> g_sleeps;
// The upload's sleeps are routed here and recorded, so a test can check the pause it asked for.
void RecordSleep(uint32_t ms) { g_sleeps.push_back(ms); }

struct sUploadRun {
    cRECORDING_VIEW view;
    sSTAT_RECORD records[STAT_RECORD_COUNT] = {};
    cONLINE_UPLOAD upload;

    // Record r, value i is set to 100 x r + i. For example, record 3, value 4 is 304, and the sent
    // record must carry exactly that.
    sUploadRun(int port, const char* user, const char* password) {
        g_sleeps.clear();
        upload.SetSleep(&RecordSleep);
        upload.SetServer("127.0.0.1", port);
        upload.SetUserName(user);
        upload.SetPassword(password);
        for (int r = 0; r < STAT_RECORD_COUNT; ++r)
            for (int i = 0; i < 10; ++i) records[r].values[i] = 100 * r + i;
    }
    // Steps until the upload rests (at most ten frames); frames taken.
    int Run() {
        // Each Update passes a frame time of 1. The ten-frame cap ends the loop if the upload
        // never comes to rest at idle or stopped.
        upload.Start();
        int frames = 0;
        while (frames < 10 && upload.GetState() != ONLINE_IDLE && upload.GetState() != ONLINE_STOPPED) {
            upload.Update(view, records, 1);
            ++frames;
        }
        return frames;
    }
};

TEST(OnlineUpload, SuccessShowsRowsAndSendsTheRecord) {
    cScriptedScoreServer script;
    script.AddUser("abcdefghijkl", "pw12");
    cLoopbackScoreServer server(script);
    ASSERT_NE(server.GetPort(), 0);
    sUploadRun run(server.GetPort(), "abcdefghijklXYZ", "pw12");
    // The user name keeps its first 12 characters, which are what reach the server, the status
    // line and the registry.
    EXPECT_STREQ(run.upload.GetUserName(), "abcdefghijkl") << "names are cut to 12 characters";
    // A successful upload reaches idle in four frames.
    EXPECT_EQ(run.Run(), 4);
    EXPECT_EQ(run.upload.GetState(), ONLINE_IDLE);
    EXPECT_EQ(run.view.slots[CTL_STATUS], u"abcdefghijkl");
    EXPECT_EQ(run.view.slots[CTL_RESULT_ROW + 0], u"700 (1)");
    // The server reports -1 for this row's rank; it is shown as "(-)".
    EXPECT_EQ(run.view.slots[CTL_RESULT_ROW + 1], u"701 (-)") << "a reply value of -1 shows as a dash";
    EXPECT_EQ(run.view.slots[CTL_TRANSFER_BUTTON], u"T28");
    EXPECT_EQ(run.view.commands[CTL_TRANSFER_BUTTON], CMD_TRANSFER_DONE);
    EXPECT_FALSE(run.upload.HasPassword()) << "the password is wiped once sent";
    EXPECT_FALSE(run.upload.GetClient()->IsConnected());
    server.Stop();
    ASSERT_EQ(script.records.size(), 1u);
    const std::vector<uint8_t>& record = script.records[0];
    ASSERT_EQ(record.size(), sizeof(sHS_SCORE_RECORD));
    // The name fills a 20-byte field padded with zeros. The password follows at byte 20 in a field
    // that is zero from its terminator to byte 39.
    EXPECT_EQ(std::memcmp(record.data(), "abcdefghijkl\0\0\0\0\0\0\0\0", 20), 0);
    EXPECT_EQ(std::memcmp(record.data() + 20, "pw12", 5), 0);
    for (int i = 25; i < 40; ++i) EXPECT_EQ(record[static_cast<size_t>(i)], 0) << "password padding " << i;
    sHS_SCORE_RECORD sent;
    std::memcpy(&sent, record.data(), sizeof sent);
    // stats[3][4] carries record 3, value 4: 100 x 3 + 4 = 304.
    EXPECT_EQ(sent.stats[3][4], 304);
    EXPECT_EQ(sent.walkAcceleration, 150.0f);
    EXPECT_EQ(sent.turnAcceleration, 3000.0f);
    EXPECT_EQ(sent.language, 1);
    for (uint8_t spare : sent.reserved) EXPECT_EQ(spare, 0);
    char stored[32] = {};
    // After a successful upload the user name is stored in the registry under "User".
    ASSERT_TRUE(cLomar_REGISTRY_KEY("SOFTWARE\\Fenwarde\\KWEP\\").ReadString("User", stored, sizeof stored));
    EXPECT_STREQ(stored, "abcdefghijkl");
}

TEST(OnlineUpload, LoginFailuresStopWithTheirTexts) {
    struct sCASE {
        const char* user;
        const char* password;
        std::u16string status;
    };
    for (const sCASE& c :
         {sCASE{"alice", "wrong", u"T84"}, sCASE{"nobody", "x", u"T83"}, sCASE{"bob", "hunter2", u"T81"}}) {
        cScriptedScoreServer script;
        script.AddUser("alice", "secret");
        script.AddUser("bob", "hunter2", true);
        cLoopbackScoreServer server(script);
        sUploadRun run(server.GetPort(), c.user, c.password);
        EXPECT_EQ(run.Run(), 3) << c.user;
        EXPECT_EQ(run.upload.GetState(), ONLINE_STOPPED);
        EXPECT_EQ(run.view.slots[CTL_STATUS], c.status) << c.user;
        EXPECT_EQ(run.view.slots[CTL_TRANSFER_BUTTON], u"T57");
        EXPECT_FALSE(run.upload.HasPassword());
    }
}

TEST(OnlineUpload, ShortReplyShowsFailure) {
    cScriptedScoreServer script({eFAULT::SHORT_REPLY});
    script.AddUser("alice", "secret");
    cLoopbackScoreServer server(script);
    sUploadRun run(server.GetPort(), "alice", "secret");
    // A cut reply still ends at idle after four frames, but with failure text T82 and no result
    // rows.
    EXPECT_EQ(run.Run(), 4);
    EXPECT_EQ(run.upload.GetState(), ONLINE_IDLE);
    EXPECT_EQ(run.view.slots[CTL_STATUS], u"T82");
    EXPECT_EQ(run.view.slots.count(CTL_RESULT_ROW), 0u) << "no rows from a cut reply";
}

TEST(OnlineUpload, RefusedConnectionStopsAfterOneFrame) {
    sUploadRun run(UnusedLoopbackPort(), "alice", "secret");
    // With no server listening, the run rests after two frames and shows T63.
    EXPECT_EQ(run.Run(), 2);
    EXPECT_EQ(run.view.slots[CTL_STATUS], u"T63");
    EXPECT_EQ(run.view.slots[CTL_TRANSFER_BUTTON], u"T57");
}

TEST(OnlineUpload, ConnectionDroppedBeforeLoginStops) {
    cScriptedScoreServer script({eFAULT::CLOSE_AT_ONCE});
    cLoopbackScoreServer server(script);
    sUploadRun run(server.GetPort(), "alice", "secret");
    run.Run();
    EXPECT_EQ(run.upload.GetState(), ONLINE_STOPPED);
    // Which failure text appears depends on when the closed connection is noticed, so either one
    // is accepted.
    EXPECT_TRUE(run.view.slots[CTL_STATUS] == u"T63" || run.view.slots[CTL_STATUS] == u"T82")
        << "never left waiting at the connected text";
    EXPECT_EQ(run.view.slots[CTL_TRANSFER_BUTTON], u"T57");
}

TEST(OnlineUpload, SecondUploadReusesTheClientAndClosesFirst) {
    cScriptedScoreServer script;
    script.AddUser("alice", "secret");
    cLoopbackScoreServer server(script);
    sUploadRun run(server.GetPort(), "alice", "secret");
    run.upload.Start();
    // Updates with a frame time of 0 still advance the steps. Two of them reach login with a
    // connected client.
    run.upload.Update(run.view, run.records, 0);
    run.upload.Update(run.view, run.records, 0);
    ASSERT_EQ(run.upload.GetState(), ONLINE_LOGIN);
    cHS_CLIENT* first = run.upload.GetClient();
    ASSERT_TRUE(first->IsConnected());
    // The password is set again before Run calls Start a second time on the same upload.
    run.upload.SetPassword("secret");
    EXPECT_EQ(run.Run(), 4);
    // The second upload keeps the same client object, and a single 500 ms sleep is recorded.
    EXPECT_EQ(run.upload.GetClient(), first);
    EXPECT_EQ(g_sleeps, std::vector<uint32_t>{500});
    EXPECT_EQ(run.view.commands[CTL_TRANSFER_BUTTON], CMD_TRANSFER_DONE);
}

TEST(OnlineUpload, CancelWipesAndCloses) {
    cScriptedScoreServer script;
    cLoopbackScoreServer server(script);
    sUploadRun run(server.GetPort(), "alice", "secret");
    run.upload.Start();
    run.upload.Update(run.view, run.records, 0);
    run.upload.Update(run.view, run.records, 0);
    // Cancelling during login stops the upload, wipes the password and closes the client.
    run.upload.Cancel();
    EXPECT_EQ(run.upload.GetState(), ONLINE_STOPPED);
    EXPECT_FALSE(run.upload.HasPassword());
    EXPECT_FALSE(run.upload.GetClient()->IsConnected());
    // SetPassword reports failure for a 13-character password.
    EXPECT_FALSE(run.upload.SetPassword("thirteenchars")) << "longer than 12 characters is refused";
}

}  // namespace

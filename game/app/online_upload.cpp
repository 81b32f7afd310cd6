/*
 * Drives a score upload as a state machine that moves at most one state per Update call. Start
 * sets ONLINE_START. CONNECT creates or reuses the client and connects. LOGIN sends the stored
 * name and password. UPLOAD builds and sends the record, shows the reply and returns to IDLE.
 * Every failure goes through Fail, which stops the machine, wipes the password, shows a status
 * text and relabels the transfer button. The password is also wiped after sending and in Cancel
 * and Release. The sleep function used for the connection pauses can be replaced through SetSleep.
 */
#include "game/app/online_upload.h"

#include <cstdlib>
#include <cstring>

#include "foundation/base/registry_key.h"
#include "game/app/game_constants.h"
#include "game/app/game_ids.h"
#include "game/app/game_view.h"
#include "game/app/utf16_text.h"
#include "online/result_codes.h"
#include "online/score_server.h"
#include "platform/system/clock.h"

namespace {

constexpr const char* REGISTRY_KEY = "SOFTWARE\\Fenwarde\\KWEP\\";
constexpr const char* REGISTRY_USER = "User";
constexpr uint32_t RECONNECT_PAUSE_MS = 500;
constexpr uint32_t SHUTDOWN_PAUSE_MS = 400;
constexpr const char* PORT_VARIABLE = "SCORE_SERVER_PORT";  // overrides the port 7000 (tests)

// Status texts of the text library.
constexpr int TEXT_BACK = 57;
constexpr int TEXT_DONE = 28;
constexpr int TEXT_LOGGED_IN = 60;
constexpr int TEXT_CONNECTION_FAILED = 63;
constexpr int TEXT_ACCOUNT_LOCKED = 81;
constexpr int TEXT_FAILED = 82;
constexpr int TEXT_UNKNOWN_USER = 83;
constexpr int TEXT_WRONG_PASSWORD = 84;
constexpr int TEXT_CONNECTED = 85;

// Maps a login result to a status text; any code not listed shows the generic failure text.
int LoginStatusText(int result) {
    switch (result) {
    case RESULT_OK:
        return TEXT_LOGGED_IN;
    case RESULT_CONNECTION_FAILED:
        return TEXT_CONNECTION_FAILED;
    case RESULT_INVALID_USERNAME:
        return TEXT_UNKNOWN_USER;
    case RESULT_INVALID_PASSWORD:
        return TEXT_WRONG_PASSWORD;
    case RESULT_ACCOUNT_LOCKED:
        return TEXT_ACCOUNT_LOCKED;
    default:
        return TEXT_FAILED;
    }
}

// A value of -1 marks a reply value the server did not fill, and it shows as "-".
void AppendReplyValue(char16_t* out, int capacity, int32_t value) {
    if (value == -1) {
        FormatText(out, capacity, "-");
    } else {
        FormatText(out, capacity, "%d", value);
    }
}

}  // namespace

cONLINE_UPLOAD::cONLINE_UPLOAD() : host(ScoreServerHost()), port(SCORE_SERVER_PORT), sleep(&platform::SleepMs) {
    const char* portText = std::getenv(PORT_VARIABLE);
    // Only a value from 1 to 65535 replaces the port. A missing, non-numeric or out-of-range
    // variable, such as "abc" or "70000", keeps the default.
    const long value = portText != nullptr ? std::strtol(portText, nullptr, 10) : 0;
    if (value > 0 && value < 65536) port = static_cast<int>(value);
}

cONLINE_UPLOAD::~cONLINE_UPLOAD() { Release(); }

void cONLINE_UPLOAD::Release() {
    WipePassword();
    state = ONLINE_IDLE;
    // Without a client there is nothing to close and no pause.
    if (client != nullptr) {
        client->CloseConnection();
        sleep(SHUTDOWN_PAUSE_MS);
        client.reset();
    }
}

void cONLINE_UPLOAD::SetServer(const char* newHost, int newPort) {
    host = newHost != nullptr ? newHost : "";
    port = newPort;
}

void cONLINE_UPLOAD::SetUserName(const char* name) {
    // Zeroing first keeps the last byte zero, so a name cut at 12 characters is still terminated.
    std::memset(userName, 0, sizeof userName);
    if (name != nullptr) {
        std::strncpy(userName, name, NAME_SIZE - 1);
    }
}

void cONLINE_UPLOAD::SetUserName(const char16_t* name) { NarrowText(userName, NAME_SIZE, name, NAME_SIZE - 1); }

bool cONLINE_UPLOAD::SetPassword(const char* text) {
    // Wiping first means a refused password leaves none stored, so HasPassword is false
    // afterwards.
    WipePassword();
    if (text == nullptr || std::strlen(text) >= NAME_SIZE) {
        return false;
    }
    // No terminator is copied. The wipe above leaves the byte after the text zero, so a
    // 12-character password ends at password[12].
    std::memcpy(password, text, std::strlen(text));
    return true;
}

void cONLINE_UPLOAD::ReadRegistryUser() {
    char stored[NAME_SIZE] = {};
    // When the read fails, the current user name is left unchanged.
    if (cLomar_REGISTRY_KEY(REGISTRY_KEY).ReadString(REGISTRY_USER, stored, NAME_SIZE)) {
        SetUserName(stored);
    }
}

void cONLINE_UPLOAD::WipePassword() { explicit_bzero(password, sizeof password); }

void cONLINE_UPLOAD::Start() {
    state = ONLINE_START;
    // The name is written even when it is empty.
    cLomar_REGISTRY_KEY(REGISTRY_KEY).WriteString(REGISTRY_USER, userName);
}

void cONLINE_UPLOAD::Cancel() {
    state = ONLINE_STOPPED;
    WipePassword();
    // The client object is kept, and a later StepConnect reuses it and reconnects.
    if (client != nullptr) {
        client->CloseConnection();
    }
}

void cONLINE_UPLOAD::Update(iGAME_VIEW& view, const sSTAT_RECORD records[STAT_RECORD_COUNT], int language) {
    switch (state) {
    // START only moves to CONNECT, so the first network call happens on the following Update. IDLE
    // and STOPPED do nothing.
    case ONLINE_START:
        state = ONLINE_CONNECT;
        break;
    case ONLINE_CONNECT:
        StepConnect(view);
        break;
    case ONLINE_LOGIN:
        StepLogin(view);
        break;
    case ONLINE_UPLOAD:
        StepUpload(view, records, language);
        break;
    default:
        break;
    }
}

void cONLINE_UPLOAD::StepConnect(iGAME_VIEW& view) {
    if (client == nullptr) {
        client = std::make_unique<cHS_CLIENT>(HS_CLIENT_KIND_GAME);
    }
    // A client still connected from an earlier run is closed and given 500 ms before the new
    // connection.
    if (client->IsConnected()) {
        client->CloseConnection();
        sleep(RECONNECT_PAUSE_MS);
    }
    if (client->Connect(host.c_str(), port) != RESULT_OK) {
        Fail(view, TEXT_CONNECTION_FAILED);
        return;
    }
    state = ONLINE_LOGIN;
    ShowStatus(view, TEXT_CONNECTED);
}

// A connection the server dropped before the login ends the upload, so the dialog never waits
// on a connection that no longer exists.
void cONLINE_UPLOAD::StepLogin(iGAME_VIEW& view) {
    if (!client->IsConnected()) {
        Fail(view, TEXT_CONNECTION_FAILED);
        return;
    }
    // The state is already STOPPED while the login call runs, so only a successful login moves on
    // to UPLOAD.
    state = ONLINE_STOPPED;
    const int result = client->Login(userName, password);
    if (result != RESULT_OK) {
        Fail(view, LoginStatusText(result));
        return;
    }
    state = ONLINE_UPLOAD;
    ShowStatus(view, TEXT_LOGGED_IN);
}

void cONLINE_UPLOAD::StepUpload(iGAME_VIEW& view, const sSTAT_RECORD records[STAT_RECORD_COUNT], int language) {
    sHS_SCORE_RECORD record;
    BuildRecord(record, records, language);
    int32_t reply[HS_REPLY_VALUES];
    // Every reply value starts as -1, so values the server leaves unset show as "-".
    for (int32_t& value : reply) {
        value = -1;
    }
    const bool sent = client->SendScore(&record, reply);
    // The record holds the password, so it is wiped right after sending, before either outcome is
    // shown.
    explicit_bzero(&record, sizeof record);
    WipePassword();
    if (sent) {
        ShowReply(view, reply);
    } else {
        ShowStatus(view, TEXT_FAILED);
    }
    // The connection is closed whatever the outcome, while the client object stays for reuse.
    state = ONLINE_IDLE;
    client->CloseConnection();
}

void cONLINE_UPLOAD::ShowReply(iGAME_VIEW& view, const int32_t reply[HS_REPLY_VALUES]) {
    // Each of the ten rows shows reply[row] with reply[row + 10] in parentheses; for example, 5
    // and -1 give "5 (-)".
    for (int row = 0; row < 10; ++row) {
        char16_t first[16], second[16];
        AppendReplyValue(first, 16, reply[row]);
        AppendReplyValue(second, 16, reply[row + 10]);
        tTEXT<48> line;
        FormatText(line.units, 48, "%s (%s)", first, second);
        view.SetSlotText(CTL_RESULT_ROW + row, line.c_str());
    }
    tTEXT<201> name;
    WidenText(name.units, 201, userName);
    view.SetSlotText(CTL_STATUS, name.c_str());
    // The transfer button becomes the done button and gets the done command.
    view.SetSlotText(CTL_TRANSFER_BUTTON, view.GetText(TEXT_DONE));
    view.SetSlotCommand(CTL_TRANSFER_BUTTON, CMD_TRANSFER_DONE);
}

void cONLINE_UPLOAD::BuildRecord(sHS_SCORE_RECORD& record, const sSTAT_RECORD records[STAT_RECORD_COUNT],
                                 int language) const {
    // Zeroing first terminates the name and password, whose copies below include no terminator.
    std::memset(&record, 0, sizeof record);
    std::memcpy(record.userName, userName, std::strlen(userName));
    std::memcpy(record.password, password, std::strlen(password));
    for (int r = 0; r < STAT_RECORD_COUNT; ++r) {
        // Each stat record's values are copied with the size of the record's stats field.
        std::memcpy(record.stats[r], records[r].values, sizeof record.stats[r]);
    }
    record.walkAcceleration = WALK_ACCELERATION;
    record.turnAcceleration = TURN_ACCELERATION;
    record.language = static_cast<uint16_t>(language);
    std::memset(record.reserved, SCORE_RECORD_SPARE_BYTE, sizeof record.reserved);
}

// Every failure ends here: the machine stops, the password is wiped, the status is shown and the
// button is relabelled as back.
void cONLINE_UPLOAD::Fail(iGAME_VIEW& view, int statusText) {
    state = ONLINE_STOPPED;
    WipePassword();
    ShowStatus(view, statusText);
    view.SetSlotText(CTL_TRANSFER_BUTTON, view.GetText(TEXT_BACK));
}

void cONLINE_UPLOAD::ShowStatus(iGAME_VIEW& view, int textNumber) {
    view.SetSlotText(CTL_STATUS, view.GetText(textNumber));
}

#pragma once
// Uploads the game's result to the score server: connect, log in, send the score record, show
// the reply; one step per frame while the transfer dialog is open. Each step blocks the frame as
// long as its network operation takes (bounded by the client).
#include <cstdint>
#include <memory>
#include <string>

#include "game/app/level_rules.h"
#include "online/hs_client.h"

class iGAME_VIEW;

enum eONLINE_STATE : int {
    ONLINE_IDLE = 0,
    ONLINE_STOPPED = 1,
    ONLINE_START = 2,
    ONLINE_CONNECT = 3,
    ONLINE_LOGIN = 4,
    ONLINE_UPLOAD = 5,
};

class cONLINE_UPLOAD {
public:
    static constexpr int NAME_SIZE = 13;  // 12 characters and the terminator
    static constexpr float WALK_ACCELERATION = 150.0f;
    static constexpr float TURN_ACCELERATION = 3000.0f;
    using tSLEEP = void (*)(uint32_t milliseconds);

    cONLINE_UPLOAD();
    ~cONLINE_UPLOAD();  // Release
    // Wipes the password; a client's connection is closed and, 400 ms later, the client deleted.
    void Release();
    cONLINE_UPLOAD(const cONLINE_UPLOAD&) = delete;
    cONLINE_UPLOAD& operator=(const cONLINE_UPLOAD&) = delete;

    void SetServer(const char* host, int port);
    void SetSleep(tSLEEP sleepFunction) { sleep = sleepFunction; }
    // At most 12 characters are kept (the rest is cut); the result is always terminated.
    void SetUserName(const char* name);
    void SetUserName(const char16_t* name);
    // At most 12 characters; longer passwords are refused (false, nothing kept).
    bool SetPassword(const char* password);
    const char* GetUserName() const { return userName; }
    bool HasPassword() const { return password[0] != 0; }
    // The "User" registry value into the user name; a missing value leaves it empty.
    void ReadRegistryUser();

    // Starts from ONLINE_START and stores the user name in the registry.
    void Start();
    // Stops at any state; closes an open connection and wipes the password.
    void Cancel();
    // One step; records are the eight stat records, language the language index in use.
    void Update(iGAME_VIEW& view, const sSTAT_RECORD records[STAT_RECORD_COUNT], int language);

    int GetState() const { return state; }
    cHS_CLIENT* GetClient() const { return client.get(); }
    // The record as it would be sent (zeroed, then filled). The caller wipes it.
    void BuildRecord(sHS_SCORE_RECORD& record, const sSTAT_RECORD records[STAT_RECORD_COUNT], int language) const;

private:
    void StepConnect(iGAME_VIEW& view);
    void StepLogin(iGAME_VIEW& view);
    void StepUpload(iGAME_VIEW& view, const sSTAT_RECORD records[STAT_RECORD_COUNT], int language);
    void ShowReply(iGAME_VIEW& view, const int32_t reply[HS_REPLY_VALUES]);
    void Fail(iGAME_VIEW& view, int statusText);
    void ShowStatus(iGAME_VIEW& view, int textNumber);
    void WipePassword();

    int state = ONLINE_IDLE;
    std::unique_ptr<cHS_CLIENT> client;
    std::string host;
    int port;
    char userName[NAME_SIZE] = {};
    char password[NAME_SIZE] = {};
    tSLEEP sleep;
};

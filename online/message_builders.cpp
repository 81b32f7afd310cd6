/*
 * Fill a cMESSAGE_DATA with the payload layouts of the ack, login, three-string and
 * value-flag-text messages. Each builder resets the data first and returns 0 or 1 rather than a
 * result code.
 */
#include "online/message_data.h"

int BuildAckData(cMESSAGE_DATA& data, uint32_t sequence) {
    data.Reset();
    return data.PutU32(sequence) ? 0 : 1;
}

int BuildLoginData(cMESSAGE_DATA& data, const char* user, const char* password) {
    data.Reset();
    return data.PutString(user) && data.PutString(password) ? 0 : 1;
}

int BuildStringTripleData(cMESSAGE_DATA& data, const char* a, const char* b, const char* c) {
    data.Reset();
    return data.PutString(a) && data.PutString(b) && data.PutString(c) ? 0 : 1;
}

int BuildValueFlagTextData(cMESSAGE_DATA& data, uint32_t value, uint8_t flag, const char* text) {
    data.Reset();
    // Only this builder accepts a null string; in the others, a null makes PutString fail, and the
    // builder returns 1.
    return data.PutU32(value) && data.PutU8(flag) && data.PutString(text != nullptr ? text : "nt") ? 0 : 1;
}

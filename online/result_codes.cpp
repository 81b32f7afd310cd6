/*
 * Maps result codes to report texts by a linear search of a fixed table.
 */
#include "online/result_codes.h"

namespace {

// text is a fixed array, so each entry owns its string, and ResultText returns a pointer into this
// static table.
struct sRESULT_TEXT {
    int code;
    char text[200];
};

// Searched in this order; the search ends at the entry for RESULT_UNKNOWN.
const sRESULT_TEXT RESULT_TEXTS[] = {
    {RESULT_OK, "OK"},
    {RESULT_INVALID_MESSAGE, "Invalid message"},
    {RESULT_INVALID_IDENTIFIER, "Invalid identifier"},
    {RESULT_FAILED, "Failed"},
    {RESULT_INVALID_SIZE, "Invalid size"},
    {RESULT_TIMEOUT, "Timeout"},
    {RESULT_INVALID_ADDRESS, "Invalid adress"},
    {RESULT_CONNECTION_FAILED, "Connection failed"},
    {RESULT_SOCKET_IN_USE, "Socket already in use"},
    {RESULT_SOCKET_CREATION_FAILED, "Socket creation failed"},
    {RESULT_USERNAME_TAKEN, "Username already taken"},
    {RESULT_EMAIL_TAKEN, "Email already taken"},
    {RESULT_INVALID_MESSAGE_DATA, "Invalid message data"},
    {RESULT_INVALID_USERNAME, "Invalid username"},
    {RESULT_INVALID_PASSWORD, "Invalid password"},
    {RESULT_ACCOUNT_LOCKED, "Account locked by administration"},
    {RESULT_USER_ONLINE, "User already online"},
    {RESULT_TOO_MANY_USERS, "Too many user online"},
    {RESULT_UNKNOWN, "unknown return code"},
};

}  // namespace

// The RESULT_UNKNOWN entry stops the search, so it must stay last; any entry placed after it would
// never be found. Codes 5 and 13, negative codes, and 20 itself all give "unknown return code".
const char* ResultText(int code) {
    const sRESULT_TEXT* entry = RESULT_TEXTS;
    while (entry->code != code && entry->code != RESULT_UNKNOWN) {
        ++entry;
    }
    return entry->text;
}

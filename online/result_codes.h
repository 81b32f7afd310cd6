#pragma once

// Result codes shared by the server's MSG_RESULT and the client's own operations.
enum eRESULT_CODE : int {
    RESULT_OK = 0,
    RESULT_FAILED = 1,
    RESULT_INVALID_MESSAGE = 2,
    RESULT_INVALID_IDENTIFIER = 3,
    RESULT_INVALID_SIZE = 4,
    RESULT_TIMEOUT = 6,
    RESULT_INVALID_ADDRESS = 7,
    RESULT_CONNECTION_FAILED = 8,
    RESULT_SOCKET_IN_USE = 9,
    RESULT_SOCKET_CREATION_FAILED = 10,
    RESULT_USERNAME_TAKEN = 11,
    RESULT_EMAIL_TAKEN = 12,
    RESULT_INVALID_MESSAGE_DATA = 14,
    RESULT_INVALID_USERNAME = 15,
    RESULT_INVALID_PASSWORD = 16,
    RESULT_ACCOUNT_LOCKED = 17,
    RESULT_USER_ONLINE = 18,
    RESULT_TOO_MANY_USERS = 19,
    RESULT_UNKNOWN = 20,
};

// Text of a result code; codes without an entry of their own give "unknown return code".
const char* ResultText(int code);

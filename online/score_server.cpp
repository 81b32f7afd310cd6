/*
 * Chooses the score server's host name from the environment, falling back to the default.
 */
#include "online/score_server.h"

#include <cstdlib>

const char* ScoreServerHost() {
    const char* host = std::getenv(SCORE_SERVER_HOST_VARIABLE);
    return host != nullptr && host[0] != '\0' ? host : SCORE_SERVER_DEFAULT_HOST;
}

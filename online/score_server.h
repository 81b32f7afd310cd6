#pragma once

// Where the game's online upload finds the score server.
constexpr int SCORE_SERVER_PORT = 7000;
constexpr const char* SCORE_SERVER_DEFAULT_HOST = "localhost";
constexpr const char* SCORE_SERVER_HOST_VARIABLE = "SCORE_SERVER_HOST";  // environment override

// The score server's host name: $SCORE_SERVER_HOST when set and not empty, else the default.
const char* ScoreServerHost();

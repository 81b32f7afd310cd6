#pragma once

struct SDL_Window;

// The four message levels of the system. Every message is a printf format and its arguments;
// text from outside (file names, packet contents) is only ever passed as an argument.
// sourceFile and line give a source position; callers pass "" and 0 when they have none.
//
// FatalError and ErrorBox format the message into 1000 bytes and frame it as
// "[%s(%i)]: %s\n" (source name after its last backslash or slash, line, message) into 1600 bytes;
// DebugOutput and LogToFile format into one shared 2000-byte buffer. Longer text is cut.

// Owner window of the message boxes; null (no owner) until the framework sets its main window.
void SetErrorWindow(SDL_Window* window);

// System-modal box captioned "FATAL ERROR", then the program ends with exit code -1.
[[noreturn]] void FatalError(const char* sourceFile, int line, const char* format, ...)
    __attribute__((format(printf, 3, 4)));

// Box captioned "ERROR"; returns when the user has closed it.
void ErrorBox(const char* sourceFile, int line, const char* format, ...) __attribute__((format(printf, 3, 4)));

// Text to the debugger's console, framed like the boxes but with the source name whole.
void DebugOutput(const char* sourceFile, int line, const char* format, ...) __attribute__((format(printf, 3, 4)));

// Name of the log file that LogToFile appends to; null or "" turns logging off (the start state).
// At most 511 characters are kept.
void SetLogFileName(const char* fileName);

// Appends the message and "\r\n" to the log file. False when no log file is named or the
// write failed.
bool LogToFile(const char* format, ...) __attribute__((format(printf, 1, 2)));

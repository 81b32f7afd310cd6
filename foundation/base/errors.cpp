#include "foundation/base/errors.h"

#include <cstdarg>
#include <cstdio>

#include "foundation/base/file.h"
#include "platform/system/debug_output.h"
#include "platform/system/message_box.h"
#include "platform/system/process.h"

// Messages longer than their buffers are cut on purpose.
#pragma GCC diagnostic ignored "-Wformat-truncation"

namespace {

constexpr size_t BOX_MESSAGE_SIZE = 1000;   // formatted message of a box
constexpr size_t BOX_FRAMED_SIZE = 1600;    // framed text of a box
constexpr size_t DEBUG_FRAMED_SIZE = 2000;  // framed text for the debugger
constexpr size_t LOG_MESSAGE_SIZE = 2000;   // formatted message of DebugOutput and LogToFile

SDL_Window* ownerWindow = nullptr;
char boxMessage[BOX_MESSAGE_SIZE];
char boxFramed[BOX_FRAMED_SIZE];
char debugFramed[DEBUG_FRAMED_SIZE];
char logMessage[LOG_MESSAGE_SIZE];                   // shared by DebugOutput and LogToFile
char logFileName[cLomar_FILE::MAX_PATH_LENGTH + 1];  // empty: no logging

// The part of a source name after its last backslash or slash: the base name, never the
// build's absolute path that __FILE__ holds.
const char* ShortSourceName(const char* sourceFile) {
    const char* base = sourceFile;
    for (const char* c = sourceFile; *c != '\0'; ++c)
        if (*c == '\\' || *c == '/') base = c + 1;
    return base;
}

// Formats the message and frames it as "[source(line)]: message\n" into boxFramed.
void FrameBoxMessage(const char* sourceFile, int line, const char* format, va_list arguments) {
    std::vsnprintf(boxMessage, sizeof boxMessage, format, arguments);
    std::snprintf(boxFramed, sizeof boxFramed, "[%s(%i)]: %s\n", ShortSourceName(sourceFile), line, boxMessage);
}

}  // namespace

void SetErrorWindow(SDL_Window* window) { ownerWindow = window; }

void FatalError(const char* sourceFile, int line, const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    FrameBoxMessage(sourceFile, line, format, arguments);
    va_end(arguments);
    platform::ShowMessageBox(ownerWindow, boxFramed, "FATAL ERROR", true);
    platform::ExitProgram(-1);
}

void ErrorBox(const char* sourceFile, int line, const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    FrameBoxMessage(sourceFile, line, format, arguments);
    va_end(arguments);
    platform::ShowMessageBox(ownerWindow, boxFramed, "ERROR", false);
}

void DebugOutput(const char* sourceFile, int line, const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(logMessage, sizeof logMessage, format, arguments);
    va_end(arguments);
    std::snprintf(debugFramed, sizeof debugFramed, "[%s(%i)]: %s\n", sourceFile, line, logMessage);
    platform::WriteDebugString(debugFramed);
}

void SetLogFileName(const char* fileName) {
    std::snprintf(logFileName, sizeof logFileName, "%s", fileName != nullptr ? fileName : "");
}

bool LogToFile(const char* format, ...) {
    if (logFileName[0] == '\0') {
        return false;
    }
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(logMessage, sizeof logMessage, format, arguments);
    va_end(arguments);
    cLomar_FILE file(logFileName, FileExists(logFileName) ? FILE_APPEND : FILE_WRITE);
    return file.WriteLine(logMessage);
}

#pragma once
#include <string>
#include <vector>

// The program the launcher starts and how.
struct sGAME_COMMAND {
    std::string program;                 // absolute path of the program file
    std::vector<std::string> arguments;  // without the program itself
    std::string folder;                  // working directory: the launcher's folder
};

inline constexpr const char* DEFAULT_GAME_PROGRAM = "game";

// Turns the "Exe" value into the command to start. The program part is the text up to the first
// blank, or the text inside leading double quotes; the rest is split into arguments the way the
// original platform splits a command line (blanks separate; double quotes group and are removed;
// backslashes are literal except before a double quote, where 2n of them give n and 2n + 1 give
// n and a literal quote; nothing else is special, and no shell is involved). The program part is
// used only when it is a bare file name (no drive, no path separator, not "." or "..") of a
// regular, executable file in `folder` that is not the launcher itself (`launcherPath`);
// otherwise the default program is started without arguments.
sGAME_COMMAND ResolveGameCommand(const std::string& exeValue, const std::string& folder,
                                 const std::string& launcherPath);

// True when `name` is a file name without drive or directory part.
bool IsBareFileName(const std::string& name);

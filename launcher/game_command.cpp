#include "launcher/game_command.h"

#include <sys/stat.h>
#include <unistd.h>

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

struct sSPLIT_VALUE {
    std::string program;
    std::string rest;
};

// Program part up to the first blank, or inside leading double quotes (an unclosed quote runs
// to the end); the rest without its leading blanks.
sSPLIT_VALUE SplitProgram(const std::string& value) {
    size_t start = 0;
    while (start < value.size() && IsBlank(value[start])) ++start;
    sSPLIT_VALUE split;
    size_t next;
    if (start < value.size() && value[start] == '"') {
        size_t close = value.find('"', start + 1);
        split.program = value.substr(start + 1, close == std::string::npos ? std::string::npos : close - start - 1);
        next = close == std::string::npos ? value.size() : close + 1;
    } else {
        next = start;
        while (next < value.size() && !IsBlank(value[next])) ++next;
        split.program = value.substr(start, next - start);
    }
    while (next < value.size() && IsBlank(value[next])) ++next;
    split.rest = value.substr(next);
    return split;
}

// Arguments split the way the original platform splits a command line: blanks separate, double
// quotes group and are removed (an unclosed quote runs to the end), 2n backslashes before a
// double quote give n backslashes and the quote groups, 2n + 1 give n backslashes and a literal
// quote, other backslashes are literal; nothing else is special.
std::vector<std::string> SplitArguments(const std::string& rest) {
    std::vector<std::string> arguments;
    std::string current;
    bool inArgument = false, quoted = false;
    for (size_t i = 0; i < rest.size(); ++i) {
        const char c = rest[i];
        if (c == '\\') {
            size_t end = i;
            while (end < rest.size() && rest[end] == '\\') ++end;
            const size_t count = end - i;
            inArgument = true;
            if (end < rest.size() && rest[end] == '"') {
                current.append(count / 2, '\\');
                if (count % 2 == 1) {
                    current += '"';
                    i = end;  // the quote is taken
                    continue;
                }
            } else {
                current.append(count, '\\');
            }
            i = end - 1;
        } else if (c == '"') {
            quoted = !quoted;
            inArgument = true;
        } else if (IsBlank(c) && !quoted) {
            if (inArgument) arguments.push_back(current);
            current.clear();
            inArgument = false;
        } else {
            current += c;
            inArgument = true;
        }
    }
    if (inArgument) arguments.push_back(current);
    return arguments;
}

bool IsLauncherItself(const struct stat& file, const std::string& launcherPath) {
    struct stat launcher;
    return stat(launcherPath.c_str(), &launcher) == 0 && launcher.st_dev == file.st_dev &&
           launcher.st_ino == file.st_ino;
}

bool IsStartableProgram(const std::string& path, const std::string& launcherPath) {
    struct stat file;
    return stat(path.c_str(), &file) == 0 && S_ISREG(file.st_mode) && access(path.c_str(), X_OK) == 0 &&
           !IsLauncherItself(file, launcherPath);
}

}  // namespace

bool IsBareFileName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find_first_of("/\\:") == std::string::npos;
}

sGAME_COMMAND ResolveGameCommand(const std::string& exeValue, const std::string& folder,
                                 const std::string& launcherPath) {
    const sSPLIT_VALUE split = SplitProgram(exeValue);
    if (IsBareFileName(split.program) && IsStartableProgram(folder + "/" + split.program, launcherPath))
        return {folder + "/" + split.program, SplitArguments(split.rest), folder};
    return {folder + "/" + DEFAULT_GAME_PROGRAM, {}, folder};
}

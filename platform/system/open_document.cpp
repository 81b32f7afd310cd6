#include "platform/system/open_document.h"

#include <spawn.h>
#include <strings.h>
#include <sys/wait.h>

#include <string>
#include <vector>

extern char** environ;

namespace platform {
namespace {

std::vector<pid_t> startedOpeners;  // children not yet reaped; the opener exits on its own

// Collects openers that have ended, so none lingers as a zombie.
void ReapFinishedOpeners() {
    std::erase_if(startedOpeners, [](pid_t pid) { return waitpid(pid, nullptr, WNOHANG) != 0; });
}

}  // namespace

bool IsWebAddress(const char* address) {
    if (address == nullptr) {
        return false;
    }
    if (strncasecmp(address, "http://", 7) != 0 && strncasecmp(address, "https://", 8) != 0) {
        return false;
    }
    for (const char* c = address; *c != '\0'; ++c) {
        if (static_cast<unsigned char>(*c) < 0x20 || *c == 0x7F) {
            return false;
        }
    }
    return true;
}

bool OpenWebAddress(const char* address) {
    ReapFinishedOpeners();
    if (!IsWebAddress(address)) {
        return false;
    }
    std::string program = "xdg-open";
    std::string argument = address;
    char* arguments[] = {program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, arguments, environ) != 0) {
        return false;
    }
    startedOpeners.push_back(pid);
    return true;
}

}  // namespace platform

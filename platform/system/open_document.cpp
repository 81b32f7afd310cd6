#include "platform/system/open_document.h"

#include <spawn.h>
#include <strings.h>
#include <sys/wait.h>

#include <string>
#include <system_error>
#include <thread>

extern char** environ;

namespace platform {
namespace {

// Waits for the opener on a thread of its own, so it is reaped as soon as it ends, whatever its
// exit status, without holding up the caller (an opener may run as long as the browser it starts).
void ReapWhenFinished(pid_t pid) {
    try {
        std::thread([pid] { waitpid(pid, nullptr, 0); }).detach();
    } catch (const std::system_error&) {
        // No thread to spare: the opener still runs, and stays behind as a defunct child.
    }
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
    ReapWhenFinished(pid);
    return true;
}

}  // namespace platform

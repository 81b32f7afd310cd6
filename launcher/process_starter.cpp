/*
 * Starts processes with g_spawn_async from an argument vector built on the caller's strings, which
 * must outlive the call. The game gets the launcher's folder as its working directory, and
 * addresses go to xdg-open.
 */
#include "launcher/process_starter.h"

#include <glib.h>
#include <unistd.h>

#include <vector>

namespace {

// Spawns argv without a shell; GLib reaps the intermediate child, so nothing waits on it.
bool Spawn(const char* workingDirectory, std::vector<char*> argv, GSpawnFlags flags) {
    // g_spawn_async needs a null-terminated vector, so the terminator is added here rather than by
    // the callers.
    argv.push_back(nullptr);
    GError* error = nullptr;
    const bool started =
        g_spawn_async(workingDirectory, argv.data(), nullptr, flags, nullptr, nullptr, nullptr, &error);
    if (error) g_error_free(error);
    return started;
}

}  // namespace

bool cSPAWN_STARTER::Start(const sGAME_COMMAND& command) {
    if (chdir(command.folder.c_str()) != 0) return false;
    std::vector<char*> argv{const_cast<char*>(command.program.c_str())};
    for (const std::string& argument : command.arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    return Spawn(command.folder.c_str(), std::move(argv), G_SPAWN_DEFAULT);
}

bool cXDG_URI_OPENER::Open(const std::string& uri) {
    return Spawn(nullptr, {const_cast<char*>("xdg-open"), const_cast<char*>(uri.c_str())}, G_SPAWN_SEARCH_PATH);
}

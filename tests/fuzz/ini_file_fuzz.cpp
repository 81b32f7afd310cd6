// Any bytes as the launcher's "lumgame.ini": the values the launcher reads, and the game command
// made of its "Exe" value, which must stay a program file of the launcher's folder.
#include <cstdint>
#include <filesystem>
#include <string>

#include "launcher/form_main.h"
#include "launcher/game_command.h"
#include "launcher/ini_file.h"
#include "tests/fuzz/fuzz_files.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // One program the "Exe" value may name.
    fuzz::WriteInputFile("game", reinterpret_cast<const uint8_t*>("#!/bin/sh\n"), 10);
    std::filesystem::permissions("game", std::filesystem::perms::owner_all);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::WriteInputFile(TFormMain::CONFIG_FILE_NAME, data, size);
    const TIniFile ini(TFormMain::CONFIG_FILE_NAME);
    TimerIntervalMs(ini.ReadInteger(TFormMain::CONFIG_SECTION, "Time", 10));
    IsWebAddress(ini.ReadString(TFormMain::CONFIG_SECTION, "Web", "http://localhost/"));
    ini.ReadString("Portal", "Host", "");
    const std::string folder = std::filesystem::current_path().string();
    const sGAME_COMMAND command = ResolveGameCommand(
        ini.ReadString(TFormMain::CONFIG_SECTION, "Exe", DEFAULT_GAME_PROGRAM), folder, "/none/Orvik");
    if (command.program.rfind(folder + "/", 0) != 0 || !IsBareFileName(command.program.substr(folder.size() + 1)))
        __builtin_trap();
    return 0;
}

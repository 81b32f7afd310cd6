#pragma once
// Runs one fuzz case with the system's message boxes recorded and its fatal exit turned into a
// throw, so a file the reader refuses through FatalError ends the case cleanly.
#include "platform/system/message_capture.h"

namespace fuzz {

template <class Case>
void RunCaptured(Case&& runCase) {
    platform::cMessageCapture capture;
    try {
        runCase();
    } catch (const platform::sProgramExit&) {
    }
}

}  // namespace fuzz

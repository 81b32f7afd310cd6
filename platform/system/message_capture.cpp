/*
 * Installs hooks so message boxes append to this object's list and exits throw; the destructor
 * empties both hooks again.
 */
#include "platform/system/message_capture.h"

#include "platform/system/process.h"

namespace platform {

cMessageCapture::cMessageCapture() {
    SetMessageBoxHook([this](const sMessageBox& box) { boxes.push_back(box); });
    SetExitHook([](int code) { throw sProgramExit{code}; });
}

cMessageCapture::~cMessageCapture() {
    SetMessageBoxHook({});
    SetExitHook({});
}

}  // namespace platform

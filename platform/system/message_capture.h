#pragma once
#include <vector>

#include "platform/system/message_box.h"

namespace platform {

// Thrown by the exit hook of cMessageCapture in place of ending the program.
struct sProgramExit {
    int code;
};

// Test helper: while alive, records every message box instead of showing it and turns
// ExitProgram into a thrown sProgramExit. Code under test must not be left through a
// destructor or a noexcept function by that throw.
class cMessageCapture {
public:
    cMessageCapture();
    ~cMessageCapture();
    cMessageCapture(const cMessageCapture&) = delete;
    cMessageCapture& operator=(const cMessageCapture&) = delete;

    const std::vector<sMessageBox>& GetBoxes() const { return boxes; }
    void Clear() { boxes.clear(); }

private:
    std::vector<sMessageBox> boxes;
};

}  // namespace platform

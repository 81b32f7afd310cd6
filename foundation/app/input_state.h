#pragma once
#include <cstdint>

// Module state of the input module, shared by its poll and its static accessors (private).
int32_t* InputStateTable();  // INPUT_CODE_COUNT entries
void ClearKeyQueues();

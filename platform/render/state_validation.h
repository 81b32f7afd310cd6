#pragma once
#include <cstdint>

#include "platform/render/constants.h"

// Which render-state and stage-state numbers exist and which values they accept.
namespace render {

bool IsValidRenderState(RenderState state, uint32_t value);
bool IsValidStageState(StageState state, uint32_t value);

}  // namespace render

#pragma once
#include <cstdint>

// Textures the terrain, the sky and the water load by name. The engine gives one texture per
// name, so each load here counts a use of it, and a release frees the texture only when its last
// user lets go.
namespace environment {

int LoadSharedTexture(const char* name, uint32_t flags);  // -1 when it cannot be loaded
void ReleaseSharedTexture(int texture);                   // -1 is ignored

}  // namespace environment

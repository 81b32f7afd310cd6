/*
 * Counts, in one function-local static map, how many loads of each texture index are still held,
 * and passes the real release to the engine only when that count reaches zero.
 */
#include "environment/shared_textures.h"

#include <map>

#include "graphics/engine/engine.h"

namespace environment {

namespace {

std::map<int, int>& UseCounts() {
    static std::map<int, int> counts;  // texture index -> users
    return counts;
}

}  // namespace

int LoadSharedTexture(const char* name, uint32_t flags) {
    const int texture = cTavik_ENGINE::Get()->LoadTexture(name, flags);
    if (texture >= 0) ++UseCounts()[texture];
    return texture;
}

void ReleaseSharedTexture(int texture) {
    if (texture < 0) return;
    auto found = UseCounts().find(texture);
    if (found != UseCounts().end() && --found->second > 0) return;
    // A texture that was never counted here is still released to the engine.
    if (found != UseCounts().end()) UseCounts().erase(found);
    cTavik_ENGINE::Get()->ReleaseTexture(texture);
}

}  // namespace environment

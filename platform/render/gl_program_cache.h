#pragma once
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/render/program_key.h"

// Linked GL programs by key, with their uniform locations and the last values uploaded to them
// (so an unchanged uniform costs a compare, not a GL call).
namespace render {

struct GlProgram {
    uint32_t name = 0;
    // Uniform locations, -1 when the program does not use one.
    int worldView = -1, projection = -1, normalMatrix = -1, viewport = -1, clipFixup = -1;
    int matDiffuse = -1, matAmbient = -1, matSpecular = -1, matEmissive = -1, matPower = -1, globalAmbient = -1;
    int lightDiffuse = -1, lightSpecular = -1, lightAmbient = -1, lightPosition = -1, lightDirection = -1;
    int lightAttenuation = -1, lightSpot = -1;
    int fogParams = -1, texMatrix = -1, textureFactor = -1, bumpMatrix = -1, bumpLuminance = -1;
    int alphaRef = -1, fogColor = -1, constants = -1;
    int firstConstant = 0, constantCount = 0;  // shader programs: the registers they read
    std::vector<std::string> uploaded;         // by location: the bytes last sent

    // Sends `bytes` to `location` through `send` unless they equal what was sent last.
    template <typename Send>
    void Upload(int location, const void* bytes, size_t size, Send send) {
        if (location < 0) return;
        if (size_t(location) >= uploaded.size()) uploaded.resize(size_t(location) + 1);
        std::string& last = uploaded[size_t(location)];
        if (last.size() == size && last.compare(0, size, static_cast<const char*>(bytes), size) == 0) return;
        last.assign(static_cast<const char*>(bytes), size);
        send();
    }
};

struct ProgramStats {
    uint64_t lookups = 0;   // draws that needed a program
    uint64_t compiles = 0;  // programs built
};

class GlProgramCache {
public:
    GlProgramCache() = default;
    GlProgramCache(const GlProgramCache&) = delete;
    GlProgramCache& operator=(const GlProgramCache&) = delete;
    ~GlProgramCache();

    // The program for a key; vertexSource is asked for only on a miss. Null when it does not
    // compile or link (the reason goes to stderr in debug builds).
    template <typename VertexSource>
    GlProgram* Find(const ProgramKey& key, VertexSource vertexSource, int firstConstant, int constantCount) {
        ++stats_.lookups;
        if (lastProgram_ != nullptr && key == lastKey_) return lastProgram_;
        auto it = programs_.find(key);
        if (it == programs_.end()) {
            ++stats_.compiles;
            it = programs_.emplace(key, Build(vertexSource(), FragmentGlsl(key.fragment), firstConstant, constantCount))
                     .first;
        }
        lastKey_ = key;
        lastProgram_ = it->second.name != 0 ? &it->second : nullptr;
        return lastProgram_;
    }
    void ForgetShader(uint32_t handle);  // drops the programs of a deleted vertex shader
    const ProgramStats& stats() const { return stats_; }

private:
    static GlProgram Build(const std::string& vertex, const std::string& fragment, int firstConstant,
                           int constantCount);

    std::unordered_map<ProgramKey, GlProgram, ProgramKeyHash> programs_;
    ProgramKey lastKey_{};
    GlProgram* lastProgram_ = nullptr;
    ProgramStats stats_;
};

// Compiles one shader stage; 0 on failure.
uint32_t CompileGlShader(uint32_t type, const std::string& source);

}  // namespace render

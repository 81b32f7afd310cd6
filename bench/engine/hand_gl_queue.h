#pragma once
#include <cstdint>
#include <vector>

#include "graphics/engine/vertex_buffer.h"

struct SDL_Window;

// The render queue's draws written straight in OpenGL 3.3, as the yardstick of the device: on a
// hidden window and context of its own, one small texture and the blend, depth-write and
// alpha-cut states of the engine's default looks per material, one draw per object whose three
// screen-space vertices stream through an unsynchronised ring buffer.
class cHAND_GL_QUEUE {
public:
    cHAND_GL_QUEUE(int width, int height, int materials);
    cHAND_GL_QUEUE(const cHAND_GL_QUEUE&) = delete;
    cHAND_GL_QUEUE& operator=(const cHAND_GL_QUEUE&) = delete;
    ~cHAND_GL_QUEUE();

    // One frame: clear, then for each material its texture and the objects i = material,
    // material + materials, ... (the three vertices `triangles[i]` points at, read where the
    // objects keep them, as the device's draws read them), then swap. The caller's GL context is
    // current again afterwards.
    void DrawFrame(const std::vector<const sTavik_SCREEN_VERTEX*>& triangles);

private:
    void MakeProgram();
    void ApplyMaterial(int material);
    void WriteVertices(const sTavik_SCREEN_VERTEX* vertices, int count, int* first);

    SDL_Window* window = nullptr;
    void* context = nullptr;
    int width, height;
    uint32_t program = 0, vertexArray = 0, ring = 0;
    int factorLocation = -1, alphaRefLocation = -1;
    int ringVertices = 0, ringUsed = 0;
    std::vector<uint32_t> textures;
};

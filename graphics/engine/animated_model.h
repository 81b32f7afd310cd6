#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "graphics/engine/animation_key.h"
#include "platform/d3dx/skin_mesh.h"

// One mesh of a frame: skinned (a skin mesh drawn through a software-skinned copy) or plain.
struct sTavik_MESH_CONTAINER {
    std::unique_ptr<d3dx::Mesh> mesh;  // drawn: the skinned copy or the plain mesh; null when
                                       // the skin conversion failed (then never drawn or measured)
    std::vector<int32_t> materials;    // engine material per .x material
    uint32_t subsetCount = 0;          // plain meshes: materials to draw
    std::string name;
    std::unique_ptr<d3dx::SkinMesh> skinMesh;          // null for a plain mesh
    std::vector<d3dx::AttributeRange> attributeTable;  // of the skinned copy
    std::vector<const d3dx::Matrix*> bonePointers;     // combined matrix of each bone's frame
    std::vector<d3dx::Matrix> boneOffsets;             // mesh space to bone space, per bone
    std::vector<uint32_t> adjacency;                   // 3 per triangle
    uint32_t maxInfluences = 0;                        // bones on one face at most
};

// A node of the model's frame tree.
struct sTavik_FRAME {
    ~sTavik_FRAME();  // frees its children and its sibling chain without deep recursion

    // This frame when its name equals `text` (case-sensitive; an unnamed frame never matches),
    // else depth first through the children, then the siblings.
    sTavik_FRAME* FindFrame(const std::string& text);
    // The first child when there is none, otherwise right after the first child.
    void AddChild(std::unique_ptr<sTavik_FRAME> child);
    void AddMeshContainer(std::unique_ptr<sTavik_MESH_CONTAINER> container);  // at the head

    std::vector<std::unique_ptr<sTavik_MESH_CONTAINER>> containers;  // head first
    d3dx::Matrix local = d3dx::MatrixIdentity();                     // relative to the parent
    d3dx::Matrix post = d3dx::MatrixIdentity();                      // root: the instance's scale and position
    d3dx::Matrix combined = d3dx::MatrixIdentity();                  // local x parent x post, per draw
    std::vector<sTavik_ANIMATION_KEY> keys;                          // animation-track frames: the file's keys
    sTavik_FRAME* nextAnimated = nullptr;                            // animation-track frames
    sTavik_FRAME* target = nullptr;                                  // the frame a track frame drives
    std::unique_ptr<sTavik_FRAME> sibling;
    std::unique_ptr<sTavik_FRAME> firstChild;
    std::string name;  // "" = unnamed
};

// One loaded .x file.
struct sTavik_MODEL {
    sTavik_FRAME* FindFrame(const std::string& text) { return root->FindFrame(text); }
    void PushFrame(sTavik_FRAME* trackFrame);  // at the head of the animated frames

    std::string name;  // the path given to the loader
    std::unique_ptr<sTavik_FRAME> root = std::make_unique<sTavik_FRAME>();
    float radius = 1.0f;                     // about the model origin
    sTavik_FRAME* animatedFrames = nullptr;  // newest first
};

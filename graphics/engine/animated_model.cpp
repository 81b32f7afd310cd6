/*
 * Keeps the frame tree: each frame owns its first child and its next sibling, frames are found by
 * a depth-first name search, and track frames are also linked through the model's animated list.
 */
#include "graphics/engine/animated_model.h"

// Frees the sibling chain in a loop, so a long chain does not nest one destructor call per
// sibling. Children are still freed through firstChild.
sTavik_FRAME::~sTavik_FRAME() {
    while (sibling != nullptr) {
        std::unique_ptr<sTavik_FRAME> next = std::move(sibling->sibling);
        sibling = std::move(next);
    }
}

// Checks the frame, then its subtree, then the next sibling. Unnamed frames such as animation
// tracks never match, and neither does empty text.
sTavik_FRAME* sTavik_FRAME::FindFrame(const std::string& text) {
    for (sTavik_FRAME* frame = this; frame != nullptr; frame = frame->sibling.get()) {
        if (!frame->name.empty() && frame->name == text) {
            return frame;
        }
        if (frame->firstChild != nullptr) {
            if (sTavik_FRAME* found = frame->firstChild->FindFrame(text)) {
                return found;
            }
        }
    }
    return nullptr;
}

// A new child goes in right after the first child. Example: adding A, B and C gives the order A,
// C, B.
void sTavik_FRAME::AddChild(std::unique_ptr<sTavik_FRAME> child) {
    if (firstChild == nullptr) {
        firstChild = std::move(child);
        return;
    }
    child->sibling = std::move(firstChild->sibling);
    firstChild->sibling = std::move(child);
}

void sTavik_FRAME::AddMeshContainer(std::unique_ptr<sTavik_MESH_CONTAINER> container) {
    // New containers go in front, so a frame's containers are kept newest first.
    containers.insert(containers.begin(), std::move(container));
}

// The list is pushed at the front, so tracks are kept in reverse load order.
void sTavik_MODEL::PushFrame(sTavik_FRAME* trackFrame) {
    trackFrame->nextAnimated = animatedFrames;
    animatedFrames = trackFrame;
}

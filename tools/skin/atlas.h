#pragma once
#include <map>

#include "tools/art2d/canvas.h"

namespace skin {

// A texel rectangle of the style texture.
struct FrameRect {
    int x = 0, y = 0, w = 0, h = 0;
};

// One style texture and the frame rectangles drawn on it.
struct Atlas {
    explicit Atlas(int size) : canvas(size, size), size(size) {}

    void AddFrame(int frame, int x, int y, int w, int h) { frames[frame] = {x, y, w, h}; }
    // A rectangle the program sets itself: drawn, but not named in the style file.
    void AddProgramFrame(int frame, int x, int y, int w, int h) { programFrames[frame] = {x, y, w, h}; }
    const FrameRect& Find(int frame) const {
        const auto found = frames.find(frame);
        return found != frames.end() ? found->second : programFrames.at(frame);
    }

    art2d::Canvas canvas;
    int size;                                // texels along each side (the style's material size)
    std::map<int, FrameRect> frames;         // by frame number
    std::map<int, FrameRect> programFrames;  // by frame number
};

}  // namespace skin

#pragma once
#include <cstdint>

class cTavik_FONT;

constexpr int GUI_STYLE_COUNT = 20;
constexpr int GUI_COLOR_COUNT = 15;
constexpr int GUI_FRAME_COUNT = 38;

// Colour numbers the toolkit reads; the others are free for applications.
enum eTavik_GUI_COLOR {
    GUI_COLOR_IMAGE = 0,  // image button and scroll thumb, normal
    GUI_COLOR_IMAGE_HOVER = 2,
    GUI_COLOR_IMAGE_PRESSED = 3,
    GUI_COLOR_TEXT = 5,           // text and framed buttons normal, edit-box text
    GUI_COLOR_TEXT_SELECTED = 6,  // also the image button's selected colour
    GUI_COLOR_TEXT_PRESSED = 7,
    GUI_COLOR_TEXT_HOVER = 8,
    GUI_COLOR_CAPTION = 13,
};

// Frame numbers the toolkit reads (texture rectangles of the style's material).
enum eTavik_GUI_FRAME {
    GUI_FRAME_CAPTION_LEFT = 0,
    GUI_FRAME_CAPTION_RIGHT = 1,
    GUI_FRAME_CAPTION_MIDDLE = 2,
    GUI_FRAME_TOP_LEFT = 3,
    GUI_FRAME_TOP_RIGHT = 4,
    GUI_FRAME_BOTTOM_LEFT = 5,
    GUI_FRAME_BOTTOM_RIGHT = 6,
    GUI_FRAME_TOP = 7,
    GUI_FRAME_BOTTOM = 8,
    GUI_FRAME_LEFT = 9,
    GUI_FRAME_RIGHT = 10,
    GUI_FRAME_BODY = 11,
    GUI_FRAME_CLOSE = 12,
    GUI_FRAME_BAR_LEFT = 13,
    GUI_FRAME_BAR_MIDDLE = 14,
    GUI_FRAME_BAR_RIGHT = 15,
    GUI_FRAME_TRACK_TOP = 17,
    GUI_FRAME_TRACK_MIDDLE = 18,
    GUI_FRAME_TRACK_BOTTOM = 19,
    GUI_FRAME_BOX_TOP_LEFT = 20,
    GUI_FRAME_BOX_TOP = 21,
    GUI_FRAME_BOX_TOP_RIGHT = 22,
    GUI_FRAME_BOX_LEFT = 23,
    GUI_FRAME_BOX_BOTTOM_LEFT = 24,
    GUI_FRAME_BOX_BOTTOM = 25,
    GUI_FRAME_BOX_BOTTOM_RIGHT = 26,
    GUI_FRAME_BOX_RIGHT = 27,
    GUI_FRAME_BOX_CENTRE = 28,
    GUI_FRAME_THUMB_TOP = 30,
    GUI_FRAME_THUMB_MIDDLE = 31,
    GUI_FRAME_THUMB_BOTTOM = 32,
    GUI_FRAME_CARET = 33,
};

// A texture rectangle in texture coordinates.
struct sTavik_GUI_FRAME {
    float u0, v0, u1, v1;
};

// One visual style of the GUI manager.
struct sTavik_GUI_STYLE {
    cTavik_FONT* font;                 // null for none
    float textSize;                    // pixels
    uint32_t colors[GUI_COLOR_COUNT];  // ARGB
    sTavik_GUI_FRAME frames[GUI_FRAME_COUNT];
    float captionHeight, captionTextSize;                    // pixels
    int32_t material;                                        // -1 until set
    float materialSize;                                      // texels of the style's texture
    float closeRightMargin, closeTop;                        // pixels
    float borderLeft, borderRight, borderTop, borderBottom;  // client border, pixels

    // Size of a frame piece in pixels (texels of the material).
    float FrameWidth(int frame) const { return (frames[frame].u1 - frames[frame].u0) * materialSize; }
    float FrameHeight(int frame) const { return (frames[frame].v1 - frames[frame].v0) * materialSize; }
};

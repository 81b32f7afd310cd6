#pragma once
#include <string>

namespace skin {

constexpr int COLOR_COUNT = 15;
constexpr int FRAME_COUNT = 38;

// The names the style files give the GUI's colour and frame numbers; index = number.
extern const char* const COLOR_NAMES[COLOR_COUNT];
extern const char* const FRAME_NAMES[FRAME_COUNT];

// Frame numbers the skin draws.
enum Frame {
    CAPTION_LEFT = 0,
    CAPTION_RIGHT = 1,
    CAPTION_MIDDLE = 2,
    TOP_LEFT = 3,
    TOP_RIGHT = 4,
    BOTTOM_LEFT = 5,
    BOTTOM_RIGHT = 6,
    TOP = 7,
    BOTTOM = 8,
    LEFT = 9,
    RIGHT = 10,
    BODY = 11,
    CLOSE = 12,
    BAR_LEFT = 13,
    BAR_MIDDLE = 14,
    BAR_RIGHT = 15,
    TRACK_TOP = 17,
    TRACK_MIDDLE = 18,
    TRACK_BOTTOM = 19,
    BOX_TOP_LEFT = 20,
    BOX_TOP = 21,
    BOX_TOP_RIGHT = 22,
    BOX_LEFT = 23,
    BOX_BOTTOM_LEFT = 24,
    BOX_BOTTOM = 25,
    BOX_BOTTOM_RIGHT = 26,
    BOX_RIGHT = 27,
    BOX_CENTER = 28,
    THUMB_TOP = 30,
    THUMB_MIDDLE = 31,
    THUMB_BOTTOM = 32,
    CARET = 33,
    SLIDER_SEGMENT = 34,
    EMBLEM = 35,
};

// "Tavik_Public.hpp": the two enums, one member per line with its decimal value.
std::string FormatPublicHeader();

}  // namespace skin

#pragma once
#include "platform/render/adapter.h"

struct SDL_Window;

// The OpenGL adapter and the presentation of its back buffer in the window.
namespace render {

// Lists the modes of the display the video driver reports (the desktop mode alone when it lists
// none); null when SDL video is not initialised.
Adapter* CreateGlAdapter();

// Maps a window position (pixels from the window's top-left) to back-buffer pixels, through the
// scaling of the current GL device's presentation. Positions outside the shown picture are
// clamped to its edge. Without a GL device the position is passed through.
void WindowToBackBuffer(int windowX, int windowY, int* backBufferX, int* backBufferY);

// Where a back buffer of bbWidth x bbHeight appears in a window of windowWidth x windowHeight:
// as large as fits with the aspect kept, centred.
Rect FitBackBuffer(int windowWidth, int windowHeight, int bbWidth, int bbHeight);

}  // namespace render

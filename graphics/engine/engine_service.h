#pragma once

// Hands the graphics engine to the application framework: after this call the framework creates
// the engine on its window, drives its frames and releases it. Call once before the framework's
// Execute (the game's main does).
void RegisterGraphicsEngine();

#pragma once
// Flying over the demo world: a fixed path with PNGs of each view, or interactive flight.
#include <string>

class cTavik_ENGINE;

namespace envview {

// Renders the fixed views and writes "envview_*.png" into out; 0 when every PNG was written.
int FlyAndShoot(cTavik_ENGINE* engine, const std::string& out);
// Runs until the window closes or Escape; 0.
int FlyInteractively(cTavik_ENGINE* engine);

}  // namespace envview

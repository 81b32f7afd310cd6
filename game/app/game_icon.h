#pragma once
// Draws the window icon (a rabbit's head in a green disc) and registers it under iconId.
void RegisterGameIcon(int iconId);

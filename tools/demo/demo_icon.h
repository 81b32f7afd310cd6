#pragma once

// Registers the demo's window icon (a small generated picture) under the given number.
void RegisterDemoIcon(int iconId);

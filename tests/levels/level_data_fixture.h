#pragma once
#include "tools/levelc/element_catalog.h"
#include "tools/levelc/level_data.h"

#include <map>
#include <string>

// The game's element definitions and built-in levels, compiled from their sources in data/ the way
// the data step compiles them, and read back from the level files' bytes.
struct BuiltInData {
    levelc::ElementCatalog catalog;
    std::map<int, levelc::LevelData> levels;  // by level number
    std::string error;                        // empty when everything compiled
};

// Compiled once per test program.
const BuiltInData& GetBuiltInData();

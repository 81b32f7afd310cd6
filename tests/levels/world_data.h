#pragma once
#include <string>

// The world's whole data set in the test's scratch folder, made by the same generators as the
// data step: the art from data/world and the element definitions and levels from data/levels.
// Made again only when its sources or the test program changed; false with `error` when a
// generator fails.
bool MakeWorldData(std::string& error);

/*
 * Builds the world link on whatever engine cTavik_ENGINE::Get returns at call time.
 */
#include "game/app/game_world_link.h"

#include "graphics/engine/engine.h"

std::unique_ptr<iGAME_WORLD> MakeGameWorld() { return std::make_unique<cWORLD_LINK>(cTavik_ENGINE::Get()); }

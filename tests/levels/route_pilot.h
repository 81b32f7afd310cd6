#pragma once
#include "tools/levelstats/route_script.h"

#include <vector>

class cWORLD;
struct sELEMENT_INSTANCE;

// Plays a route through the world the way a player would: each frame it chooses the control
// flags and the analog turn (degrees) that the game's update would pass to the world. It steers
// by facing its target and walking forward, backing off when it would overshoot.
class cROUTE_PILOT {
public:
    cROUTE_PILOT(cWORLD& world, std::vector<route::sCOMMAND> commands);

    // Controls for the next world update.
    void Steer(float dt, int& flags, float& analogTurn);
    // Every command has finished.
    bool Finished() const { return next >= commands.size(); }
    // The command being played, for messages; null once finished.
    const route::sCOMMAND* Current() const { return Finished() ? nullptr : &commands[next]; }

private:
    // One frame of the current command; false once it has finished (no controls chosen).
    bool Play(const route::sCOMMAND& command, float dt, int& flags, float& analogTurn);
    bool PlayJump(const route::sCOMMAND& command, float dt, int& flags, float& analogTurn);
    bool PlayBoarding(const route::sCOMMAND& command, int& flags, float& analogTurn);
    void SteerTo(float x, float z, int& flags, float& analogTurn) const;
    bool Landed();
    sELEMENT_INSTANCE* NearestOfType(const route::sCOMMAND& command) const;
    void Advance();

    cWORLD& world;
    std::vector<route::sCOMMAND> commands;
    size_t next = 0;
    // State of the current command.
    bool pressed = false;        // its jump was pressed
    bool secondPressed = false;  // its second jump was pressed
    bool airborne = false;       // the hero left the ground since the jump
    float clock = 0.0f;          // seconds since the command began
    sELEMENT_INSTANCE* boarded = nullptr;
};

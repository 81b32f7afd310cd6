#pragma once

// Signed difference b - a in degrees, reduced to (-180, 180].
float AngleDifference(float a, float b);

// Moves value toward target by step (non-negative) without passing it.
void Approach(float& value, float target, float step);

#include "foundation/base/rect.h"

bool cLomar_RECT::IsInside(float px, float py) const
{
    return px >= x && px <= x + width - 1.0f && py >= y && py <= y + height - 1.0f;
}

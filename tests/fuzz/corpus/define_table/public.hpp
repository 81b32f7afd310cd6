// Constants shared by the game and its data.
#define MAX_LEVELS 7
#define START_LIVES +3
#define HEX 0x20 /* not a number */

enum eWORLD {
  WORLD_MEADOW,
  WORLD_CAVE = 4,
  WORLD_CASTLE
};

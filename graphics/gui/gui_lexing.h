#pragma once
#include "foundation/base/parser.h"

// The word at the cursor, or else the one right after a single stray character. The readers step
// back one character before each word; without this, a stray character there would be met again
// and again and the reading would never end.
inline bool ReadWordOrSkip(cLomar_PARSER& lexer, char* word, int size) {
    if (lexer.ReadWord(word, size)) return true;
    lexer.Advance(1);
    return lexer.ReadWord(word, size);
}

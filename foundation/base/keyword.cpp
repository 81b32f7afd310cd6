/*
 * Linear lookups in both directions over a table ended by a KEYWORD_END record; names match
 * without regard to case, codes match exactly, and the first matching record wins.
 */
#include "foundation/base/keyword.h"

#include <strings.h>

int32_t FindKeyword(const char* word, const sLomar_KEYWORD* table) {
    for (; table->code != KEYWORD_END; ++table) {
        if (strcasecmp(table->name, word) == 0) {
            return table->code;
        }
    }
    return KEYWORD_END;
}

const char* GetKeywordName(int32_t code, const sLomar_KEYWORD* table) {
    for (; table->code != KEYWORD_END; ++table) {
        if (table->code == code) {
            return table->name;
        }
    }
    return nullptr;
}

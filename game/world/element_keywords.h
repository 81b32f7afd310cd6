#pragma once
#include <cstdint>

#include "foundation/base/keyword.h"

// The keyword table of "data\elements.txt": 46 records in file order, ended by KEYWORD_END. The
// TYPE words share it.
const sLomar_KEYWORD* ElementKeywordTable();

constexpr int32_t ELEMENT_KEYWORD = KeywordCode("elmt");

#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "tools/levelc/element_catalog.h"

// The level file's name form, which the level editor reads and writes: the index form with each
// element record's type index replaced by the type's name, zero-filled to 32 bytes.
namespace editorlevels {

constexpr size_t TYPE_NAME_BYTES = 32;

// Converts a whole index-form file. False with `error` for a file the level reader refuses or a
// record whose type index is outside the catalog.
bool ToNameForm(const std::vector<uint8_t>& indexForm, const levelc::ElementCatalog& catalog,
                std::vector<uint8_t>& nameForm, std::string& error);

}  // namespace editorlevels

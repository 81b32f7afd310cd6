/*
 * Rewrites an index-form level into the name form. ReadLevelFile first parses the input to get the
 * element count and each type index. The bytes are then copied through, with each record's 4-byte
 * index replaced by the type's name, zero-filled to 32 bytes.
 */
#include "tools/editorlevels/name_form.h"

#include "tools/levelc/level_data.h"

namespace editorlevels {
namespace {

constexpr size_t COUNT_BYTES = 4;
constexpr size_t INDEX_RECORD_BYTES = 36;  // type index, two positions, quarter turns, path slot

}  // namespace

bool ToNameForm(const std::vector<uint8_t>& indexForm, const levelc::ElementCatalog& catalog,
                std::vector<uint8_t>& nameForm, std::string& error) {
    levelc::LevelData level;
    if (!levelc::ReadLevelFile(indexForm, level, error)) return false;
    const std::vector<levelc::ElementDef>& types = catalog.Types();
    // The 4-byte element count at the head is copied unchanged.
    nameForm.assign(indexForm.begin(), indexForm.begin() + COUNT_BYTES);
    for (size_t i = 0; i < level.elements.size(); ++i) {
        const int32_t type = level.elements[i].type;
        if (type < 0 || static_cast<size_t>(type) >= types.size()) {
            error = "element " + std::to_string(i) + " has type index " + std::to_string(type) + " outside the catalog";
            return false;
        }
        const std::string& name = types[static_cast<size_t>(type)].name;
        if (name.size() > TYPE_NAME_BYTES) {
            error = "type name " + name + " is longer than 32 bytes";
            return false;
        }
        nameForm.insert(nameForm.end(), name.begin(), name.end());
        // A 5-byte name is followed by 27 zero bytes, and a 32-byte name gets no terminator.
        nameForm.resize(nameForm.size() + TYPE_NAME_BYTES - name.size(), 0);
        // The rest of the record (positions, quarter turns, path slot) is the same in both forms.
        const auto record = indexForm.begin() + static_cast<std::ptrdiff_t>(COUNT_BYTES + i * INDEX_RECORD_BYTES);
        // Skipping the first 4 bytes drops the type index and keeps the other 32, so each record
        // grows from 36 to 64 bytes.
        nameForm.insert(nameForm.end(), record + 4, record + INDEX_RECORD_BYTES);
    }
    // The paths follow the records unchanged.
    nameForm.insert(
        nameForm.end(),
        indexForm.begin() + static_cast<std::ptrdiff_t>(COUNT_BYTES + level.elements.size() * INDEX_RECORD_BYTES),
        indexForm.end());
    return true;
}

}  // namespace editorlevels

/*
 * A text entry box that builds its text from the keys pressed in each update. OnHotkey drains the
 * input's pressed-key queue, and TypeKey turns each key into a character through the GUI manager's
 * key map as the filter bits allow. AppendChar and RemoveChar rebuild the text in a new terminated
 * buffer that is handed to SetText. Draw rebuilds every quad list: the nine-piece box, the text
 * (starred for passwords) and a caret placed by the alignment.
 */
#include "graphics/gui/edit_box.h"

#include <string>
#include <vector>

#include "foundation/app/input.h"
#include "foundation/app/key_map.h"
#include "graphics/gui/font.h"
#include "graphics/gui/gui_manager.h"
#include "graphics/gui/gui_text.h"
#include "graphics/gui/quad_writer.h"

namespace {
constexpr float kTextInset = 0.2f;  // of the text size, on each side
constexpr int kLastLetterOrDigit = 35;
}  // namespace

cTavik_EDIT_BOX::cTavik_EDIT_BOX(const cLomar_RECT& area, int commandId, int styleNumber, float size, uint32_t maximum)
    : cTavik_LABEL(area, commandId, styleNumber, size), maximumLength(maximum) {
    flags = (flags & ~CTRL_PASSIVE) | CTRL_HOTKEY;
    SetAlignment(GUI_ALIGN_LEFT, true);
}

void cTavik_EDIT_BOX::SetFilter(uint32_t bits, bool on) {
    if (on) {
        filter |= bits;
    } else {
        filter &= ~bits;
    }
}

// The new buffer holds the old characters, the new one and a zero terminator: "ab" plus 'c'
// becomes {a, b, c, 0}. At the maximum length nothing changes.
bool cTavik_EDIT_BOX::AppendChar(char16_t character) {
    const size_t length = Utf16Length(text);
    if (length >= maximumLength) return false;
    std::vector<char16_t> longer(length + 2, 0);
    for (size_t i = 0; i < length; ++i) longer[i] = text[i];
    longer[length] = character;
    SetText(longer.data());
    return true;
}

void cTavik_EDIT_BOX::RemoveChar() {
    const size_t length = Utf16Length(text);
    if (length == 0) return;
    // The copy has no room for a terminator, so zeroing its last character both drops that
    // character and ends the string: "abc" becomes {a, b, 0}.
    std::vector<char16_t> shorter(text, text + length);
    shorter[length - 1] = 0;
    SetText(shorter.data());
}

int cTavik_EDIT_BOX::ShiftState() const {
    // Bit 1 is shift (or the always-shift filter), 2 is left Alt and 4 is right Alt, so shift with
    // right Alt gives 5.
    int shift =
        (filter & EDIT_ALWAYS_SHIFT) != 0 || cOrlen_INPUT::IsHeld(KEY_LSHIFT) || cOrlen_INPUT::IsHeld(KEY_RSHIFT) ? 1
                                                                                                                  : 0;
    if (cOrlen_INPUT::IsHeld(KEY_LALT)) shift += 2;
    if (cOrlen_INPUT::IsHeld(KEY_RALT)) shift += 4;
    return shift;
}

// One key of the pressed queue; true when it typed (or tried to type) a character.
bool cTavik_EDIT_BOX::TypeKey(int key, int shift) {
    bool typed = false;
    cTavik_GUI_MANAGER* manager = cTavik_GUI_MANAGER::Get();
    const cLomar_KEY_MAP* keyMap = manager != nullptr ? manager->GetKeyMap() : nullptr;
    const bool mappable =
        (filter & EDIT_LETTERS_DIGITS) != 0 && (key <= kLastLetterOrDigit || (filter & EDIT_OTHER_KEYS) != 0);
    char16_t character = 0;
    if (mappable && keyMap != nullptr && keyMap->GetChar(key, &character, shift)) {
        AppendChar(character);
        typed = true;
    }
    // Space and backspace are handled apart from the key map. A space blocked by the filter counts
    // as not typed, but typed is still set when AppendChar refuses at the maximum length.
    if (key == KEY_SPACE) {
        if ((filter & EDIT_NO_SPACE) == 0) {
            AppendChar(u' ');
            typed = true;
        }
    } else if (key == KEY_BACK) {
        RemoveChar();
        typed = true;
    }
    return typed;
}

bool cTavik_EDIT_BOX::OnHotkey(intptr_t&, intptr_t&) {
    const int shift = ShiftState();
    bool typed = false;
    for (int32_t key = cOrlen_INPUT::GetPressedKey(); key != -1; key = cOrlen_INPUT::GetPressedKey()) {
        // TypeKey sits before the ||, so it runs for every key even after one has typed. Each key
        // is consumed whether or not it typed.
        typed = TypeKey(key, shift) || typed;
        cOrlen_INPUT::ConsumePressedKey(key);
    }
    return typed;
}

void cTavik_EDIT_BOX::Draw() {
    FreeQuads();
    const cLomar_RECT batchRect = GetBatchRect();
    BuildBox(batchRect, 0xFFFFFFFF, -1);
    const sTavik_GUI_STYLE* s = GetStyle();
    if (s == nullptr) return;
    std::u16string shown(text != nullptr ? text : u"");
    if ((filter & EDIT_PASSWORD) != 0) shown.assign(shown.size(), u'*');
    cLomar_RECT area = batchRect;
    area.Deflate(kTextInset * textSize, 0.0f);
    const float textWidth = s->font != nullptr ? s->font->GetTextWidth(shown.c_str(), textSize) : 0.0f;
    const float caretY = verticalCentre ? area.y + area.height / 2.0f - textSize / 2.0f : area.y;
    float caretX = area.x + textWidth;
    if (alignment == GUI_ALIGN_RIGHT) caretX = area.x + area.width - 1.0f;
    // The caret sits at the right end of the centred text: an area width of 100 and a text width
    // of 40 give area.x + 70.
    if (alignment == GUI_ALIGN_CENTRE) caretX = area.x + (textWidth + area.width) / 2.0f;
    if (s->font != nullptr && text != nullptr)
        s->font->DrawText(this, area, shown.c_str(), textSize, s->colors[GUI_COLOR_TEXT], alignment, verticalCentre);
    int32_t caretKey = AllocQuads(s->material, 4, 6);
    if (cTavik_QUAD_WRITER* writer = LockQuadList(caretKey)) {
        const sTavik_GUI_FRAME& caret = s->frames[GUI_FRAME_CARET];
        writer->AddQuad(caretX, caretY, s->FrameWidth(GUI_FRAME_CARET), s->FrameHeight(GUI_FRAME_CARET), caret.u0,
                        caret.v0, caret.u1, caret.v1, color);
        UnlockQuads();
    }
}

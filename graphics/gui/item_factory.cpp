/*
 * Builds the control of one list-box row through the virtual CreateItem, keeps a pointer to it and
 * gives it the factory's id. SetItem then records the row's key and passes the text on, and only
 * the text factory forwards that text to its button.
 */
#include "graphics/gui/item_factory.h"

#include "graphics/gui/text_button.h"

cTavik_CONTROL* cTavik_ITEM_FACTORY::CreateItem(const cLomar_RECT& rect, int style) {
    return new cTavik_CONTROL(rect, style);
}

void cTavik_ITEM_FACTORY::SetItem(const char16_t* text, int key) {
    itemKey = key;
    SetText(text);
}

cTavik_CONTROL* cTavik_ITEM_FACTORY::Create(const cLomar_RECT& rect, int style) {
    control = CreateItem(rect, style);
    if (control != nullptr) control->SetId(id);
    return control;
}

void cTavik_TEXT_ITEM_FACTORY::SetText(const char16_t* text) {
    if (button != nullptr) button->SetText(text);
}

cTavik_CONTROL* cTavik_TEXT_ITEM_FACTORY::CreateItem(const cLomar_RECT& rect, int style) {
    // The button starts with no text; SetItem supplies it later through SetText.
    button = new cTavik_TEXT_BUTTON(rect, nullptr, id, style, 12.0f);
    button->SetAlignment(GUI_ALIGN_LEFT, true);
    return button;
}

void cTavik_TEXT_ITEM_FACTORY::SetTextSize(float size) {
    if (button != nullptr) button->SetTextSize(size);
}

#pragma once
#include <cstdint>

#include "foundation/base/rect.h"

class cTavik_CONTROL;
class cTavik_TEXT_BUTTON;

// Makes the control of one list-box row and gives it the id of the factory; the control belongs
// to the window it is added to.
class cTavik_ITEM_FACTORY {
public:
    explicit cTavik_ITEM_FACTORY(int factoryId) : id(factoryId) {}
    virtual ~cTavik_ITEM_FACTORY() = default;
    cTavik_ITEM_FACTORY(const cTavik_ITEM_FACTORY&) = delete;
    cTavik_ITEM_FACTORY& operator=(const cTavik_ITEM_FACTORY&) = delete;

    virtual void SetText(const char16_t*) {}
    virtual cTavik_CONTROL* CreateItem(const cLomar_RECT& rect, int style);  // a passive control

    void SetItem(const char16_t* text, int key);
    cTavik_CONTROL* Create(const cLomar_RECT& rect, int style);
    int GetItemKey() const { return itemKey; }
    cTavik_CONTROL* GetControl() const { return control; }

protected:
    int32_t id;
    int32_t itemKey = -1;
    cTavik_CONTROL* control = nullptr;  // not owned
};

// Rows of text: a left-aligned, vertically centred text button of size 12 until SetTextSize.
class cTavik_TEXT_ITEM_FACTORY : public cTavik_ITEM_FACTORY {
public:
    explicit cTavik_TEXT_ITEM_FACTORY(int factoryId) : cTavik_ITEM_FACTORY(factoryId) {}
    void SetText(const char16_t* text) override;
    cTavik_CONTROL* CreateItem(const cLomar_RECT& rect, int style) override;
    void SetTextSize(float size);
    cTavik_TEXT_BUTTON* GetButton() const { return button; }

private:
    cTavik_TEXT_BUTTON* button = nullptr;  // not owned
};

#pragma once
#include <cstdint>

#include "foundation/base/list.h"
#include "graphics/gui/window.h"

class cTavik_CONTROL;
class cTavik_SCROLLBAR;
class cTavik_TEXT_ITEM_FACTORY;

// Sizes of a list box, pixels.
struct sTavik_LIST_BOX_METRICS {
    float buttonWidth = 20.0f;
    float buttonHeight = 20.0f;
    float unused = 20.0f;  // a third value that the list box does not read
    float gap = 0.0f;      // between the rows and the slider
    float rowHeight = 14.0f;
    float rowTextSize = 18.0f;
    float rowInsetX = 4.0f;
    float rowInsetY = 3.0f;
};

constexpr int LIST_BOX_MAX_ROWS = 100;
constexpr int LIST_BOX_ID_UP = 3;
constexpr int LIST_BOX_ID_DOWN = 4;
constexpr int LIST_BOX_ID_SLIDER = 5;
constexpr int LIST_BOX_ID_FIRST_ROW = 6;

// An embedded window with a scrolling list of text items in rows of text buttons, up and down
// buttons and a slider. A click on a row selects its item and posts (notify id, the item's key,
// -1) to the parent. Add it to its parent with AddPopup.
class cTavik_LIST_BOX : public cTavik_WINDOW {
public:
    cTavik_LIST_BOX(const cLomar_RECT& rect, int style, int notifyId, const sTavik_LIST_BOX_METRICS* metrics);
    ~cTavik_LIST_BOX() override;

    bool OnEvent(int id, intptr_t code, intptr_t param) override;
    void CreateDecorations() override;
    virtual void AddItem(const char16_t* text, int key, bool atEnd);
    virtual cTavik_CONTROL* CreateUpButton(int id);
    virtual cTavik_CONTROL* CreateDownButton(int id);
    virtual cTavik_CONTROL* CreateScrollBar(int id);
    virtual cTavik_CONTROL* CreateRow(int index, int id);
    virtual cTavik_CONTROL* CreateBackground();

    void Clear();              // no items, no selection, scrolled to the top
    int GetItemId(int index);  // -1 when there is no such item
    const char16_t* FindItem(int key);
    const char16_t* GetSelectedItem();
    void SelectById(int key);
    void RefreshRows();
    void UpdateScrollBar();

    int GetRowCount() const { return rowCount; }
    int GetItemCount() const { return itemCount; }
    int GetFirstVisible() const { return firstVisible; }
    int GetSelectedIndex() const { return selected; }
    cTavik_SCROLLBAR* GetSlider() const { return slider; }
    cTavik_TEXT_ITEM_FACTORY* GetRow(int i) const { return i >= 0 && i < rowCount ? rows[i] : nullptr; }

private:
    sTavik_LIST_BOX_METRICS metrics;
    cTavik_CONTROL* upButton = nullptr;
    cTavik_CONTROL* downButton = nullptr;
    cTavik_SCROLLBAR* slider = nullptr;
    cTavik_CONTROL* background = nullptr;
    cTavik_TEXT_ITEM_FACTORY* rows[LIST_BOX_MAX_ROWS] = {};
    int32_t rowCount = 0;
    int32_t firstVisible = 0;
    int32_t itemCount = 0;
    int32_t selected = -1;
    cLomar_LIST items;  // key: the item's key; data: owned char16_t[] text (or null)
    int32_t notifyId;
};

/*
 * An embedded window that keeps every item as an owned text copy in a keyed list and shows
 * rowCount of them, starting at firstVisible, in text rows. The constructor fixes the row count
 * from the metrics. CreateDecorations must then build the buttons, slider, background and rows
 * before anything can show. Every change of items, scroll position or selection ends in
 * RefreshRows, which hides all rows and refills the visible ones. Adding items and Clear also
 * reset the slider's range. Clicks on the children arrive as events in OnEvent.
 */
#include "graphics/gui/list_box.h"

#include "graphics/gui/gui_text.h"
#include "graphics/gui/item_factory.h"
#include "graphics/gui/panel.h"
#include "graphics/gui/scrollbar.h"
#include "graphics/gui/text_button.h"

cTavik_LIST_BOX::cTavik_LIST_BOX(const cLomar_RECT& area, int styleNumber, int notify,
                                 const sTavik_LIST_BOX_METRICS* given)
    : cTavik_WINDOW(area, WND_FLAG_1 | WND_EMBEDDED, styleNumber), notifyId(notify) {
    // A null metrics pointer keeps the defaults.
    if (given != nullptr) metrics = *given;
    const int rowHeight = int(metrics.rowHeight);
    if (rowHeight > 0) {  // rows of less than a pixel make no list
        // The height becomes whole rows plus one inset. For example, an area 100 high with rows of
        // 14 and an inset of 3 gives 7 * 14 + 3 = 101. The row count below uses the original 100:
        // int(94 / 14) = 6 rows.
        rect.height = float(rowHeight * int(area.height / metrics.rowHeight) + int(metrics.rowInsetY));
        const int fitting = int((area.height - 2.0f * metrics.rowInsetY) / metrics.rowHeight);
        // Clamped to 0..LIST_BOX_MAX_ROWS because rows is a fixed array of that size.
        rowCount = fitting < 0 ? 0 : (fitting > LIST_BOX_MAX_ROWS ? LIST_BOX_MAX_ROWS : fitting);
    }
}

cTavik_LIST_BOX::~cTavik_LIST_BOX() {
    // Each item's data is an owned text copy, freed before the list forgets it.
    for (bool more = items.First(); more; more = items.Next()) delete[] static_cast<char16_t*>(items.GetCurrent());
    items.RemoveAll();
    // The factory does not own its control, so each row's control goes through DeleteControl
    // before the factory itself is deleted.
    for (int i = 0; i < rowCount; ++i) {
        if (rows[i] == nullptr) continue;
        DeleteControl(rows[i]->GetControl());
        delete rows[i];
    }
}

void cTavik_LIST_BOX::CreateDecorations() {
    upButton = CreateUpButton(LIST_BOX_ID_UP);
    downButton = CreateDownButton(LIST_BOX_ID_DOWN);
    cTavik_CONTROL* bar = CreateScrollBar(LIST_BOX_ID_SLIDER);
    // An overriding CreateScrollBar may return some other control. Then slider stays null and
    // scroll syncing is skipped, although the control is still added.
    slider = dynamic_cast<cTavik_SCROLLBAR*>(bar);
    background = CreateBackground();
    // Null pieces are skipped, so an override can return null to leave a decoration out.
    for (cTavik_CONTROL* control : {upButton, downButton, bar, background})
        if (control != nullptr) AddControl(control);
    for (int i = 0; i < rowCount; ++i)
        if (cTavik_CONTROL* row = CreateRow(i, LIST_BOX_ID_FIRST_ROW + i)) AddControl(row);
    // With no items yet this only hides the rows.
    RefreshRows();
    UpdateScrollBar();
}

cTavik_CONTROL* cTavik_LIST_BOX::CreateUpButton(int id) {
    auto* button =
        new cTavik_FRAMED_BUTTON({rect.width - metrics.buttonWidth, 0.0f, metrics.buttonWidth, metrics.buttonHeight},
                                 u"U", id, style, metrics.buttonHeight);
    button->SetColor(0xFF000000);
    return button;
}

cTavik_CONTROL* cTavik_LIST_BOX::CreateDownButton(int id) {
    auto* button = new cTavik_FRAMED_BUTTON({rect.width - metrics.buttonWidth, rect.height - metrics.buttonHeight,
                                             metrics.buttonWidth, metrics.buttonHeight},
                                            u"D", id, style, metrics.buttonHeight);
    button->SetColor(0xFF000000);
    return button;
}

cTavik_CONTROL* cTavik_LIST_BOX::CreateScrollBar(int id) {
    // The slider fills the column between the two buttons, with the gap above and below. For
    // example, a height of 101, buttons 20 high and a gap of 0 give y 20 and height 61.
    cLomar_RECT area(rect.width - metrics.buttonWidth, metrics.buttonHeight + metrics.gap, metrics.buttonWidth,
                     rect.height - 2.0f * metrics.buttonHeight - 2.0f * metrics.gap);
    area.Deflate(2.0f, 0.0f);
    return new cTavik_SCROLLBAR(area, id, style, metrics.buttonWidth, false);
}

cTavik_CONTROL* cTavik_LIST_BOX::CreateRow(int index, int id) {
    auto* factory = new cTavik_TEXT_ITEM_FACTORY(id);
    rows[index] = factory;
    cTavik_CONTROL* control =
        factory->Create({metrics.rowInsetX, float(index) * metrics.rowHeight + metrics.rowInsetY,
                         rect.width - metrics.buttonWidth - metrics.gap - 2.0f * metrics.rowInsetX, metrics.rowHeight},
                        style);
    // The text size is set after Create because the button exists only once CreateItem has run.
    factory->SetTextSize(metrics.rowTextSize);
    return control;
}

cTavik_CONTROL* cTavik_LIST_BOX::CreateBackground() {
    // Covers the rows plus an inset above and below; for example, 6 rows of 14 with an inset of 3
    // give 90.
    return new cTavik_PANEL({0.0f, 0.0f, rect.width - metrics.buttonWidth - metrics.gap,
                             float(rowCount) * metrics.rowHeight + 2.0f * metrics.rowInsetY},
                            style);
}

void cTavik_LIST_BOX::AddItem(const char16_t* text, int key, bool atEnd) {
    char16_t* copy = Utf16Duplicate(text);
    // When the list refuses the item, the copy is freed and the count stays unchanged.
    if (!items.Add(key, copy, atEnd)) {
        delete[] copy;
        return;
    }
    ++itemCount;
    RefreshRows();
    UpdateScrollBar();
}

void cTavik_LIST_BOX::Clear() {
    for (bool more = items.First(); more; more = items.Next()) delete[] static_cast<char16_t*>(items.GetCurrent());
    items.RemoveAll();
    itemCount = 0;
    selected = -1;
    firstVisible = 0;
    UpdateScrollBar();
    RefreshRows();
}

int cTavik_LIST_BOX::GetItemId(int index) {
    // Walks from the head one step per index, so the cost grows with the index.
    if (index < 0 || !items.First()) return -1;
    for (int n = 0; n < index; ++n)
        if (!items.Next()) return -1;
    return items.GetCurrentKey();
}

const char16_t* cTavik_LIST_BOX::FindItem(int key) { return static_cast<const char16_t*>(items.GetByKey(key)); }

const char16_t* cTavik_LIST_BOX::GetSelectedItem() {
    if (selected < 0 || !items.First()) return nullptr;
    for (int n = 0; n < selected; ++n)
        if (!items.Next()) return nullptr;
    return static_cast<const char16_t*>(items.GetCurrent());
}

void cTavik_LIST_BOX::SelectById(int key) {
    int n = 0;
    // n tracks the position. The first item with the key becomes selected without scrolling to it,
    // and an unknown key leaves the selection as it was.
    for (bool more = items.First(); more; more = items.Next(), ++n) {
        if (items.GetCurrentKey() != key) continue;
        selected = n;
        RefreshRows();
        return;
    }
}

void cTavik_LIST_BOX::RefreshRows() {
    // Everything is hidden first, so rows past the last item stay hidden.
    for (int i = 0; i < rowCount; ++i)
        if (rows[i] != nullptr && rows[i]->GetControl() != nullptr) rows[i]->GetControl()->Show(false);
    int n = 0;
    // Item n goes to row n - firstVisible. For example, with firstVisible 2 and 6 rows, items 2..7
    // fill rows 0..5.
    for (bool more = items.First(); more && n < firstVisible + rowCount; more = items.Next(), ++n) {
        if (n < firstVisible) continue;
        cTavik_TEXT_ITEM_FACTORY* row = rows[n - firstVisible];
        if (row == nullptr || row->GetControl() == nullptr) continue;
        row->SetItem(static_cast<const char16_t*>(items.GetCurrent()), items.GetCurrentKey());
        row->GetControl()->Show(true);
        // selected is an item index, not a row index, so it is compared with n.
        row->GetControl()->SetFlags(CTRL_SELECTED, n == selected);
    }
}

void cTavik_LIST_BOX::UpdateScrollBar() {
    // SetRange also resets the slider's value to 0.
    if (slider != nullptr) slider->SetRange(itemCount, rowCount);
}

bool cTavik_LIST_BOX::OnEvent(int id, intptr_t code, intptr_t param) {
    if (id == LIST_BOX_ID_UP) {
        if (firstVisible > 0) {
            --firstVisible;
            if (slider != nullptr) slider->StepUp();
            RefreshRows();
        }
    } else if (id == LIST_BOX_ID_DOWN) {
        // Stops once the last item is in the last row. For example, 10 items in 6 rows let
        // firstVisible reach 4.
        if (firstVisible + rowCount < itemCount) {
            ++firstVisible;
            if (slider != nullptr) slider->StepDown();
            RefreshRows();
        }
    } else if (id == LIST_BOX_ID_SLIDER) {
        // The slider's value is taken directly as the first visible item.
        if (slider != nullptr) firstVisible = slider->GetValue();
        RefreshRows();
    } else if (id >= LIST_BOX_ID_FIRST_ROW && id < LIST_BOX_ID_FIRST_ROW + rowCount) {
        // The row's offset from the first row id is added to the scroll position to give the item
        // index.
        selected = firstVisible + (id - LIST_BOX_ID_FIRST_ROW);
        RefreshRows();
        if (GetParent() != nullptr) GetParent()->PostEvent(notifyId, GetItemId(selected), -1);
    } else {
        cTavik_WINDOW::OnEvent(id, code, param);
    }
    // Every event reports handled, including those passed to the base window.
    return true;
}

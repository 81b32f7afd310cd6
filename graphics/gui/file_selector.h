#pragma once
#include <cstddef>
#include <cstdint>

#include "graphics/gui/list_box.h"
#include "graphics/gui/window.h"

class cTavik_EDIT_BOX;

constexpr int FILE_SELECTOR_PATH_LENGTH = 512;  // characters, terminator included
constexpr int FILE_SELECTOR_FILTER_LENGTH = 128;
constexpr int FILE_SELECTOR_ID_LIST = 107;
constexpr int FILE_SELECTOR_ID_OK = 108;
constexpr int FILE_SELECTOR_ID_CANCEL = 109;
constexpr int FILE_SELECTOR_ID_EDIT = 110;

// Optional set-up of a file selector.
struct sTavik_FILE_SELECTOR_OPTIONS {
    const sTavik_LIST_BOX_METRICS* metrics = nullptr;       // null for the defaults
    char initialDirectory[FILE_SELECTOR_PATH_LENGTH] = {};  // empty: the current directory
    char filter[FILE_SELECTOR_FILTER_LENGTH] = {};          // empty: "*.*"
    char16_t caption[FILE_SELECTOR_PATH_LENGTH] = {};       // empty: none
    float controlHeight = 16.0f;
    float gap = 5.0f;
    bool showDirectories = false;
};

// A dialog listing a directory's files (and optionally its subdirectories, as "\name") with an
// optional edit box for a name and OK and Cancel. A choice posts (command id, address of the path,
// 0) and closes the selector; the path is relative to the directory the selector started in, with
// `\` separators ("levels\005.dat"), the form the file layer opens. The receiver copies it out.
// The process's current directory is never changed.
class cTavik_FILE_SELECTOR : public cTavik_WINDOW {
public:
    cTavik_FILE_SELECTOR(const cLomar_RECT& rect, int style, int commandId, bool selectOnly,
                         const sTavik_FILE_SELECTOR_OPTIONS* options);
    ~cTavik_FILE_SELECTOR() override = default;

    bool OnEvent(int id, intptr_t code, intptr_t param) override;
    void CreateDecorations() override;
    bool CanClose() override { return true; }
    virtual cTavik_EDIT_BOX* CreateEditBox(const cLomar_RECT& rect, int id, int style);

    void Fill(const char* directory);  // absolute directory to list
    void Enter(const char* text);      // "\name" enters a subdirectory ("\.." goes up); else Choose
    void Choose(const char* name);     // null: closes without a choice

    cTavik_LIST_BOX* GetListBox() const { return listBox; }
    cTavik_EDIT_BOX* GetEditBox() const { return editBox; }
    const char* GetCurrentDirectory() const { return currentDirectory; }
    const char* GetStartDirectory() const { return startDirectory; }

private:
    void Build(float controlHeight, float gap, const sTavik_LIST_BOX_METRICS* metrics);
    void ChooseSelected();

    cTavik_LIST_BOX* listBox = nullptr;  // owned as a popup
    char startDirectory[FILE_SELECTOR_PATH_LENGTH] = {};
    char currentDirectory[FILE_SELECTOR_PATH_LENGTH] = {};
    char filter[FILE_SELECTOR_FILTER_LENGTH] = "*.*";
    char16_t caption[FILE_SELECTOR_PATH_LENGTH] = {};
    bool showDirectories = false;
    cTavik_EDIT_BOX* editBox = nullptr;  // null in select-only mode
    bool selectOnly;
    int32_t commandId;
};

// The path of the last choice of any file selector, relative to its start directory; bounded.
// False, nothing written, when the file lies outside the start directory or does not fit.
bool MakeSelectorPath(const char* startDirectory, const char* directory, const char* name, char* out, size_t capacity);

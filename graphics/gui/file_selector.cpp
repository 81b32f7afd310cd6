/*
 * A file-choosing dialog window built from a list box, an optional edit box, and OK and Cancel
 * buttons. The constructor takes the process's current directory as the start directory, applies
 * the options, builds the controls and lists the current directory. Fill lists subdirectories
 * first, as "\name", then the files matching the filter. List events and OK lead through Enter and
 * Choose, where MakeSelectorPath writes the choice, relative to the start directory, into one
 * shared buffer whose address goes to OnEvent before the window closes. Directories use '/'
 * separators; chosen paths use '\'.
 */
#include "graphics/gui/file_selector.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "foundation/base/errors.h"
#include "graphics/gui/edit_box.h"
#include "graphics/gui/gui_text.h"
#include "graphics/gui/text_button.h"
#include "platform/system/directory.h"
#include "platform/system/path.h"

namespace {

// The buffer has namespace scope, so the address passed on stays valid after the selector that
// wrote it has closed.
char chosenPath[FILE_SELECTOR_PATH_LENGTH];  // shared by all file selectors

void CopyBounded(char* to, size_t capacity, const char* from) { std::snprintf(to, capacity, "%s", from); }

// An absolute, normalised directory for a path relative to `base` (or absolute), `/` separators.
std::string Normalised(const char* base, const char* path) {
    std::string matched = platform::MatchPathCase(path);
    for (char& c : matched)
        if (c == '\\') c = '/';
    std::filesystem::path p(matched);
    if (p.is_relative()) p = std::filesystem::path(base) / p;
    // Base "/g" with path "levels\..\maps\" becomes "/g/levels/../maps/", which normalises to
    // "/g/maps" once the trailing '/' is dropped; a bare "/" keeps its slash.
    std::string result = p.lexically_normal().generic_string();
    if (result.size() > 1 && result.back() == '/') result.pop_back();
    return result;
}

}  // namespace

cTavik_FILE_SELECTOR::cTavik_FILE_SELECTOR(const cLomar_RECT& area, int styleNumber, int command, bool onlySelect,
                                           const sTavik_FILE_SELECTOR_OPTIONS* options)
    : cTavik_WINDOW(area, WND_FLAG_1 | WND_CAPTION | WND_CAPTION_TEXT | WND_CLOSE_BUTTON, styleNumber),
      selectOnly(onlySelect),
      commandId(command) {
    // A returned length that does not fit the buffer leaves the start directory empty.
    if (platform::GetCurrentDirectory(startDirectory, sizeof(startDirectory)) >= sizeof(startDirectory))
        startDirectory[0] = 0;
    CopyBounded(currentDirectory, sizeof(currentDirectory), startDirectory);
    float controlHeight = 16.0f, gap = 5.0f;
    const sTavik_LIST_BOX_METRICS* metrics = nullptr;
    if (options != nullptr) {
        metrics = options->metrics;
        controlHeight = options->controlHeight;
        gap = options->gap;
        showDirectories = options->showDirectories;
        if (options->caption[0] != 0) Utf16Copy(caption, FILE_SELECTOR_PATH_LENGTH, options->caption);
        if (options->filter[0] != 0) CopyBounded(filter, sizeof(filter), options->filter);
        if (options->initialDirectory[0] != 0) {
            std::string initial = Normalised(startDirectory, options->initialDirectory);
            // An initial directory too long for the buffer is ignored, so listing starts at the
            // start directory.
            if (initial.size() < sizeof(currentDirectory))
                CopyBounded(currentDirectory, sizeof(currentDirectory), initial.c_str());
        }
    }
    Build(controlHeight, gap, metrics);
    Fill(currentDirectory);
}

void cTavik_FILE_SELECTOR::Build(float controlHeight, float gap, const sTavik_LIST_BOX_METRICS* metrics) {
    const cLomar_RECT client = GetClientRect();
    const float row = gap + controlHeight;
    // The list fills the client area less one row (gap + control height) for each control line
    // below it. With the defaults a row is 21, so a client height of 300 leaves 258, or 279 in
    // select-only mode.
    listBox = new cTavik_LIST_BOX({client.x, client.y, client.width, client.height - (selectOnly ? row : 2.0f * row)},
                                  style, FILE_SELECTOR_ID_LIST, metrics);
    AddPopup(listBox);
    const float listBottom = listBox->GetRect().y + listBox->GetRect().height;
    float y = listBottom - 1.0f + gap;
    if (!selectOnly) {
        editBox = CreateEditBox({client.x, y, client.width, controlHeight}, FILE_SELECTOR_ID_EDIT, style);
        AddControl(editBox);
        y += controlHeight + gap;
    }
    // Each button is half the width less a quarter gap, and Cancel starts one gap past the end of
    // OK.
    const float w = (client.width - gap / 2.0f) / 2.0f;
    AddControl(new cTavik_FRAMED_BUTTON({client.x, y, w, controlHeight}, u"OK", FILE_SELECTOR_ID_OK, style,
                                        0.8f * controlHeight));
    AddControl(new cTavik_FRAMED_BUTTON({client.x + gap + w, y, w, controlHeight}, u"Cancel", FILE_SELECTOR_ID_CANCEL,
                                        style, 0.8f * controlHeight));
}

cTavik_EDIT_BOX* cTavik_FILE_SELECTOR::CreateEditBox(const cLomar_RECT& area, int id, int styleNumber) {
    // Names of up to 256 characters, typed with letters, digits and the key map's other keys.
    auto* box = new cTavik_EDIT_BOX(area, id, styleNumber, 16.0f, 256);
    box->SetFilter(EDIT_LETTERS_DIGITS | EDIT_OTHER_KEYS, true);
    return box;
}

void cTavik_FILE_SELECTOR::CreateDecorations() {
    cTavik_WINDOW::CreateDecorations();
    if (caption[0] != 0) SetCaption(caption, 2);
}

void cTavik_FILE_SELECTOR::Fill(const char* directory) {
    // The copy is made first because CopyBounded's snprintf must not read from the buffer it
    // writes, which happens when directory is currentDirectory.
    const std::string copy(directory);  // may be currentDirectory itself
    CopyBounded(currentDirectory, sizeof(currentDirectory), copy.c_str());
    listBox->Clear();
    std::vector<platform::sDirectoryEntry> entries;
    if (!platform::ListDirectory(currentDirectory, entries)) return;  // an empty list
    // n numbers the items. The directory pass advances it for every entry, listed or not, and the
    // file pass advances it for every filter match, so numbers stay unique across both passes but
    // can have gaps.
    int n = 0;
    char16_t text[FILE_SELECTOR_PATH_LENGTH + 1];
    if (showDirectories) {
        for (const platform::sDirectoryEntry& entry : entries) {
            if (entry.isDirectory && entry.name != ".") {
                text[0] = u'\\';
                Utf16FromLatin1(text + 1, FILE_SELECTOR_PATH_LENGTH, entry.name.c_str());
                listBox->AddItem(text, n, true);
            }
            ++n;
        }
    }
    for (const platform::sDirectoryEntry& entry : entries) {
        if (!platform::MatchesWildcard(entry.name.c_str(), filter)) continue;
        if (!entry.isDirectory) {
            Utf16FromLatin1(text, FILE_SELECTOR_PATH_LENGTH, entry.name.c_str());
            listBox->AddItem(text, n, true);
        }
        ++n;
    }
}

void cTavik_FILE_SELECTOR::Enter(const char* text) {
    if (text == nullptr) return;
    if (text[0] != '\\') return Choose(text);
    // The prefix is dropped and the name joined: "/g/levels" with "\.." gives "/g/levels/..",
    // which Normalised turns into "/g". A result that does not fit leaves the listing unchanged.
    const std::string joined = std::string(currentDirectory) + "/" + (text + 1);
    if (joined.size() >= sizeof(currentDirectory)) return;  // does not fit: stays where it is
    const std::string next = Normalised(currentDirectory, joined.c_str());
    if (next.size() >= sizeof(currentDirectory)) return;
    Fill(next.c_str());
}

void cTavik_FILE_SELECTOR::Choose(const char* name) {
    if (name != nullptr) {
        // A path outside the start directory is logged instead of posted. The selector closes with
        // or without a choice.
        if (MakeSelectorPath(startDirectory, currentDirectory, name, chosenPath, sizeof(chosenPath))) {
            OnEvent(commandId, reinterpret_cast<intptr_t>(chosenPath), 0);
        } else {
            LogToFile("File selector: '%s' lies outside '%s', not chosen", name, startDirectory);
        }
    }
    Close();
}

bool MakeSelectorPath(const char* startDirectory, const char* directory, const char* name, char* out, size_t capacity) {
    std::string file(name);
    for (char& c : file)
        if (c == '\\') c = '/';
    // Start "/g", directory "/g/levels" and name "005.dat" give "/g/levels/005.dat", then
    // "levels/005.dat", then "levels\005.dat". An empty result, "." (the start directory itself)
    // or a leading ".." (outside it) is refused.
    const std::filesystem::path full = (std::filesystem::path(directory) / file).lexically_normal();
    const std::filesystem::path relative = full.lexically_relative(std::filesystem::path(startDirectory));
    std::string text = relative.generic_string();
    if (text.empty() || text == "." || text.rfind("..", 0) == 0 || relative.is_absolute()) return false;
    if (text.size() >= capacity) return false;
    for (char& c : text)
        if (c == '/') c = '\\';
    std::snprintf(out, capacity, "%s", text.c_str());
    return true;
}

void cTavik_FILE_SELECTOR::ChooseSelected() {
    char name[FILE_SELECTOR_PATH_LENGTH];
    const char16_t* text =
        selectOnly ? listBox->GetSelectedItem() : (editBox != nullptr ? editBox->GetText() : nullptr);
    // An empty selection or empty edit box does nothing and leaves the selector open.
    if (text == nullptr || text[0] == 0) return;
    Utf16ToLatin1(name, sizeof(name), text);
    Choose(name);
}

bool cTavik_FILE_SELECTOR::OnEvent(int id, intptr_t code, intptr_t param) {
    if (id == FILE_SELECTOR_ID_LIST) {
        // For list events, code is the item number given in Fill. Param 2 hands the item to Enter;
        // any other param copies it into the edit box when there is one.
        const char16_t* item = listBox->FindItem(int(code));
        if (param == 2) {
            char name[FILE_SELECTOR_PATH_LENGTH];
            Utf16ToLatin1(name, sizeof(name), item);
            if (item != nullptr) Enter(name);
        } else if (!selectOnly && editBox != nullptr) {
            editBox->SetText(item);
        }
    } else if (id == FILE_SELECTOR_ID_OK) {
        ChooseSelected();
    } else if (id == FILE_SELECTOR_ID_CANCEL) {
        Close();
    } else {
        cTavik_WINDOW::OnEvent(id, code, param);
    }
    return true;
}

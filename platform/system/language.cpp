/*
 * Maps the process locale to the application's language index. The locale's language part is
 * compared without regard to case against a fixed code table, and unknown codes give 0.
 */
#include "platform/system/language.h"

#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <strings.h>

namespace platform {
namespace {

struct sLanguageCode {
    const char* code;  // ISO 639-1
    int index;
};

constexpr sLanguageCode LANGUAGE_CODES[] = {
    {"zh", 9}, {"cs", 7}, {"sk", 7}, {"de", 1},  {"es", 3},  {"fr", 2},  {"it", 5},
    {"ja", 8}, {"nl", 4}, {"pl", 6}, {"ru", 10}, {"hr", 11}, {"sr", 11}, {"sv", 12},
};

}  // namespace

int LanguageIndexOfLocale(const char* locale) {
    if (locale == nullptr) {
        return 0;
    }
    // Stops at the first _, . or @, so "pt_BR.UTF-8" is compared as "pt".
    const size_t length = strcspn(locale, "_.@");
    for (const sLanguageCode& entry : LANGUAGE_CODES) {
        if (length == strlen(entry.code) && strncasecmp(locale, entry.code, length) == 0) {
            return entry.index;
        }
    }
    return 0;
}

int DetectSystemLanguage() {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = getenv(name);
        // The first set, non-empty variable decides even when its language is unknown; later
        // variables are not consulted.
        if (value != nullptr && value[0] != '\0') {
            return LanguageIndexOfLocale(value);
        }
    }
    return 0;
}

}  // namespace platform

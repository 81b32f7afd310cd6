#pragma once

// The system language, from the process locale, as the application's language index.
namespace platform {

// Language index of a locale name such as "de_DE.UTF-8" (the part before "_", "." or "@"):
// zh 9, cs and sk 7, de 1, es 3, fr 2, it 5, ja 8, nl 4, pl 6, ru 10, hr and sr 11, sv 12,
// anything else (also null, "", "C" and "POSIX") 0.
int LanguageIndexOfLocale(const char* locale);
// Language index of the first of LC_ALL, LC_MESSAGES and LANG that is set and not empty.
int DetectSystemLanguage();

}  // namespace platform

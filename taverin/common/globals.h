// Process-wide state of the program, set up by the entry and start-up.
#pragma once

#include <cstdint>

#include "host/kernel/kernel.h"
#include "host/locale/locale.h"

extern int32_t bootdrive;            // 1 = A, 3 = C
extern LocaleObject taverin_locale;  // the default locale
extern UniChar* mriLanguage;         // item 101 of the default locale
extern int16_t version;              // selects notebook dialog 101 (1) or 102 (0)
extern int16_t nlvLevel;
extern int32_t bidiEnv;              // non-zero: the window system lays out bidi text
extern HMODULE hmodVXBidi;
extern uint32_t vxCodepage;
extern HMODULE hmodMRI;

// The language resource module: its file in a language directory, and the
// bare name the module search finds.
inline constexpr char kResourceModuleFile[] = "TAVRMRI.DLL";
inline constexpr char kResourceModuleName[] = "TAVRMRI";

constexpr int kLocaleListUnits = 2048;
extern UniChar* uniSysLocales;
extern UniChar* uniUsrLocales;
extern UniChar* backupLocaleData;

extern Converter displayConverter;
extern Converter processConverter;

// List resources of the language module.
enum : uint32_t { kListLanguages = 2000, kListCollations = 2001 };
extern const char* languageList;  // kListLanguages
extern const char* collateList;   // kListCollations

// The reorder flag of the conversion wrappers: the program reorders and
// shapes only where the window system does not.
inline int ReorderFlag() { return bidiEnv == 0 ? 1 : 0; }

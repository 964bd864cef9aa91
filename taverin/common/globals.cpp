/*
 * Defines the process-wide variables with their values before start-up fills them: null for
 * pointers and handles, zero for numbers, and drive C for bootdrive.
 */
#include "taverin/common/globals.h"

int32_t bootdrive = 3;
LocaleObject taverin_locale = nullptr;
UniChar* mriLanguage = nullptr;
int16_t version = 0;
int16_t nlvLevel = 0;
int32_t bidiEnv = 0;
HMODULE hmodVXBidi = nullptr;
uint32_t vxCodepage = 0;
HMODULE hmodMRI = nullptr;

UniChar* uniSysLocales = nullptr;
UniChar* uniUsrLocales = nullptr;
UniChar* backupLocaleData = nullptr;

Converter displayConverter = nullptr;
Converter processConverter = nullptr;

const char* languageList = nullptr;
const char* collateList = nullptr;

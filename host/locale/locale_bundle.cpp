// What programs on the system's ICU need to know of ICU's own bundles to
// read one more beside them.
#include <unicode/ures.h>
#include <unicode/utypes.h>

#include <string>

#include "host/locale/locale.h"
#include "host/locale/locale_internal.h"

std::string icuDataName() { return U_ICUDATA_NAME; }

std::string icuBundleParent(const char* tree, const char* icuName) {
  if (!icuName || !*icuName) return {};
  std::string package;
  if (tree && *tree) package = std::string(U_ICUDATA_NAME) + "-" + tree;
  UErrorCode status = U_ZERO_ERROR;
  // Only the bundle of this very name: a fallback's parent is not its own.
  UResourceBundle* bundle = ures_openDirect(package.empty() ? nullptr : package.c_str(), icuName,
                                            &status);
  std::string parent;
  if (U_SUCCESS(status)) {
    int32_t length = 0;
    UErrorCode st = U_ZERO_ERROR;
    const UChar* text = ures_getStringByKey(bundle, "%%Parent", &length, &st);
    if (U_SUCCESS(st) && text) parent = toUtf8(std::u16string(text, text + length));
  }
  ures_close(bundle);
  return parent;
}

std::string icuLocaleOfSystem(const char* name) {
  if (!name) return {};
  const int index = findSystemLocale(toU16(name));
  return index < 0 ? std::string() : systemLocales()[static_cast<size_t>(index)].icuName;
}

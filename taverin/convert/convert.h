// The two wrappers through which every string passes between the locale
// library's UCS-2 and a code page.
#pragma once

#include <cstdint>

#include "host/text/text.h"
#include "taverin/shape/bidi.h"

// Code page text to UCS-2. capacity in characters, sourceBytes in bytes
// (callers pass the length plus one so the NUL converts too).
int ConvertToUni(Converter converter, UniChar* target, const char* source, int capacity,
                 int sourceBytes, int reorder);
// UCS-2 to code page text; targetSize in bytes, the NUL included.
int ConvertFromUni(Converter converter, const UniChar* source, char* target, int targetSize,
                   int sourceLength, int reorder, BidiInfo* info);

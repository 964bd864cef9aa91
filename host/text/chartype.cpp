// Character classification: alphabetic bit, bidirectional class and script
// of every UCS-2 unit. The table is made at build time from ICU's character
// properties (gen/chartype_rules.h), so no start pays for it.
#include "host/text/text.h"

namespace {

constexpr CharType kCharTypes[0x10000] = {
#include "chartype_table.inc"
};

}  // namespace

// Constant-initialised: the inline lookup finds the table set before any
// code runs, static initialisers of other files included.
constinit std::atomic<const CharType*> hostCharTypes{kCharTypes};

const CharType* hostBuildCharTypes() { return kCharTypes; }

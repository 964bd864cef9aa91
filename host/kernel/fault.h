// Fault injection at the platform seam. A test arms an operation by name so
// that its Nth call from now fails; the program itself is never changed.
// The host services call hostFault("name") at their entry and fail when it
// answers true.
#pragma once

// Arm: the nth call (1 = the next one) of operation fails; every call from
// then on fails when sticky is set. Operation names are the host functions'
// names ("setUserLocaleItem", "openLocale", "hostWriteFile", ...).
void hostArmFault(const char* operation, int nth, bool sticky = false);
void hostClearFaults();
bool hostFault(const char* operation);

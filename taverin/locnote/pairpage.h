// A page that chooses one pair of a resource list (Collation, Messages): one
// list control shows one string of each pair, and the other string of the
// chosen pair is stored as a text item. Each such page describes itself in a
// PairPageInfo and defines its procedure, reader and writer over these.
#pragma once

#include <cstdint>

#include "taverin/locnote/page.h"

struct PairPageInfo {
  const PageInfo& page;
  const char* const* list;  // the global holding the list; it may be loaded again
  uint32_t control;         // the list control
  int item;                 // the item stored
  int shown;                // which string of a pair the list shows (0 or 1)
  int stored;               // which string of a pair is stored
};

// The pair whose stored string equals item; 0 and its index, or 1 and the
// number of pairs.
int PairPageIndex(const PairPageInfo& info, const UniChar* item, int* index);
// The stored string of pair entry into buffer (at least kValueUnits bytes); 1
// without copying when the pair stands for no value ("!!").
int PairPageName(const PairPageInfo& info, int entry, char* buffer);
// Selects the pair of the locale's item, the last pair when none matches.
void PairPageRead(const PairPageInfo& info, LocaleObject locale);
// Stores the selected pair's string; nothing is set (0) without a selection
// or for "!!".
int PairPageWrite(const PairPageInfo& info, UniChar* name, int notify);
MsgResult PairPageProc(const PairPageInfo& info, HWIN page, uint32_t msg, MsgParam p1,
                       MsgParam p2);

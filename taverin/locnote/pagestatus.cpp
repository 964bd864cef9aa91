/*
 * Works out the one text shown on each notebook page's status line. SetPageNotice and
 * SetPageWarning only record a string id in the shared statuses array, under the page's place in
 * notebookPages; the line changes when RefreshPageStatus runs. That function tries the notice, the
 * focused field, the warning and the page's own text in turn, and goes on as long as the text is
 * still empty. A window that is not among the notebook's pages is ignored throughout.
 */
#include "taverin/locnote/pagestatus.h"

#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>

#include "taverin/common/globals.h"
#include "taverin/convert/convert.h"
#include "taverin/locnote/notebook.h"
#include "taverin/locnote/page.h"

namespace {

// Both are string ids, with 0 for none.
struct PageStatus {
  uint32_t notice = 0;
  uint32_t warning = 0;
};
// Shares its index with notebookPages and kNotebookPageList, so the three must keep the same page
// order.
PageStatus statuses[kNotebookPageCount];

// The null test keeps a null window from matching an empty entry of notebookPages.
int PageIndex(HWIN page) {
  for (int i = 0; i < kNotebookPageCount; ++i)
    if (notebookPages[i] == page && page != nullptr) return i;
  return -1;
}

// The characters that show nothing, each with its name in the module
// (kStrFirstCharacterName + its place here); any other space or mark is
// named by the last entry's string.
constexpr UniChar kInvisible[] = {
    0x0020, 0x00A0, 0x202F, 0x2007, 0x2009, 0x200A, 0x2002, 0x2003, 0x2004, 0x2005,
    0x2006, 0x2008, 0x2000, 0x2001, 0x205F, 0x3000, 0x1680, 0x0009, 0x200B, 0x2060,
    0xFEFF, 0x200E, 0x200F, 0x061C,
};
// The strings follow the order of the table: U+00A0 at place 1 has string 3361. With 24 entries
// this one is 3384, so a new entry moves it and needs its string at the matching place.
constexpr uint32_t kStrOtherInvisible =
    kStrFirstCharacterName + static_cast<uint32_t>(std::size(kInvisible));

// The string of an invisible character; 0 for a visible one.
uint32_t InvisibleName(UniChar c) {
  // The table is searched first, because the bidi test below would give many of the same
  // characters only the general name.
  for (size_t i = 0; i < std::size(kInvisible); ++i)
    if (kInvisible[i] == c) return kStrFirstCharacterName + static_cast<uint32_t>(i);
  const uint8_t bidi = queryCharType(c).bidi;
  if (bidi == kBidiWS || bidi == kBidiS || bidi == kBidiB) return kStrOtherInvisible;
  // The embeddings and overrides, which show nothing either.
  if (c >= kLeftToRightEmbedding && c <= kRightToLeftOverride) return kStrOtherInvisible;
  return 0;
}

// The page's own status text: its entry of list 2004.
void OwnText(int index, char* text, size_t size) {
  text[0] = '\0';
  const char* list = hostLoadList(hmodMRI, kListStatusTexts);
  if (list == nullptr) return;
  const char* entry = list;
  // Skips one string per page before this one. The empty string that ends the list stops the walk,
  // so a list that is too short gives an empty text.
  for (int i = 0; i < index && *entry != '\0'; ++i) entry += strlen(entry) + 1;
  snprintf(text, size, "%s", entry);
}

// The focused field of the page, when it is one whose invisible value is
// named, as its note; empty otherwise.
void FocusNote(HWIN page, int index, char* text, size_t size) {
  text[0] = '\0';
  HWIN focus = hostQueryFocus();
  if (focus == nullptr) return;
  for (uint32_t id : kNotebookPageList[index]->named) {
    if (hostDialogItem(page, id) != focus) continue;
    UniChar value[kValueUnits];
    QueryFieldUcs(page, id, value);
    char names[kValueUnits] = "";
    NameInvisibleCharacters(value, names, sizeof names);
    // The value is empty or has a visible character, so the field needs no explanation.
    if (names[0] == '\0') return;
    char format[kValueUnits] = "";
    hostLoadString(hmodMRI, kStrInvisibleField, format, sizeof format);
    std::string out(format);
    // The marker is replaced by hand because "%1" is not a complete printf conversion; a string
    // without it is shown as it is.
    size_t at = out.find("%1");
    if (at != std::string::npos) out.replace(at, 2, names);
    snprintf(text, size, "%s", out.c_str());
    return;
  }
}

}  // namespace

void SetPageNotice(HWIN page, uint32_t text) {
  int index = PageIndex(page);
  if (index >= 0) statuses[index].notice = text;
}

void SetPageWarning(HWIN page, uint32_t text) {
  int index = PageIndex(page);
  if (index >= 0) statuses[index].warning = text;
}

void RefreshPageStatus(HWIN page) {
  const int index = PageIndex(page);
  if (index < 0 || hwndNotebook == nullptr) return;
  PageId id = 0;
  // The notebook's id for the page is not kept anywhere here, so it is looked up by window. The
  // walk stops at the first match or when no page is left.
  for (PageId p = hostNotebookQueryPage(hwndNotebook, kPageFirst); p != 0 && id == 0;
       p = hostNotebookQueryPage(hwndNotebook, kPageNext, p))
    if (hostNotebookPageWindow(hwndNotebook, p) == page) id = p;
  if (id == 0) return;

  const PageStatus& status = statuses[index];
  char text[kValueUnits] = "";
  if (status.notice != 0) hostLoadString(hmodMRI, status.notice, text, sizeof text);
  // An id whose string comes back empty counts as no text, so the next source gets its turn.
  if (text[0] == '\0') FocusNote(page, index, text, sizeof text);
  if (text[0] == '\0' && status.warning != 0)
    hostLoadString(hmodMRI, status.warning, text, sizeof text);
  if (text[0] == '\0') OwnText(index, text, sizeof text);
  hostNotebookSetStatusText(hwndNotebook, id, text);
}

void ClearPageNotices() {
  for (int i = 0; i < kNotebookPageCount; ++i) {
    // Warnings stay, as they come from a page's reader and not from a change.
    statuses[i].notice = 0;
    if (notebookPages[i] != nullptr) RefreshPageStatus(notebookPages[i]);
  }
}

void NameInvisibleCharacters(const UniChar* value, char* out, size_t size) {
  out[0] = '\0';
  if (value == nullptr || value[0] == 0) return;
  // A first pass over the whole value, so that one visible character anywhere leaves out empty.
  for (const UniChar* p = value; *p != 0; ++p)
    if (InvisibleName(*p) == 0) return;
  std::string names;
  // U+00A0 followed by U+2009 gives both names, each with its code, separated by a semicolon.
  for (const UniChar* p = value; *p != 0; ++p) {
    char name[kValueUnits] = "";
    hostLoadString(hmodMRI, InvisibleName(*p), name, sizeof name);
    char code[16];
    snprintf(code, sizeof code, ", U+%04X", static_cast<unsigned>(*p));
    if (!names.empty()) names += "; ";
    names += name;
    names += code;
  }
  snprintf(out, size, "%s", names.c_str());
}

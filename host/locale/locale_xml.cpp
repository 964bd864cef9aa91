// The XML reader over expat, with every way of reaching outside the
// document switched off and the document's shape bounded.
#include "host/locale/locale_xml.h"

#include <expat.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

// Counts the newlines before offset, starting from 1: in "a\nb\xFF" the bad byte is at offset 3,
// one newline precedes it, and the answer is 2.
int lineAt(std::string_view text, size_t offset) {
  int line = 1;
  for (size_t i = 0; i < offset && i < text.size(); ++i)
    if (text[i] == '\n') ++line;
  return line;
}

// Offset of the first byte that is not part of well-formed UTF-8 (no
// surrogates, no overlong forms), or npos.
size_t firstBadUtf8(std::string_view s) {
  size_t i = 0;
  const size_t n = s.size();
  while (i < n) {
    auto b = static_cast<unsigned char>(s[i]);
    if (b < 0x80) {
      ++i;
      continue;
    }
    // C0 and C1 could only begin overlong forms, and F5 up would pass U+10FFFF, so neither gets a
    // length; a stray continuation byte gets none either.
    size_t len = b >= 0xC2 && b <= 0xDF ? 2 : b >= 0xE0 && b <= 0xEF ? 3 : b >= 0xF0 && b <= 0xF4 ? 4 : 0;
    // The length test also catches a sequence cut off by the end of the text, and must come before
    // s[i + 1] is read. The offset returned is that of the lead byte, not of the byte that broke
    // the sequence.
    if (len == 0 || i + len > n) return i;
    auto c1 = static_cast<unsigned char>(s[i + 1]);
    // Four lead bytes narrow the range of the second byte: E0 and F0 to shut out overlong forms,
    // ED surrogates, F4 what lies above U+10FFFF. ED A0 80 would be U+D800; A0 is above 9F, so it
    // is refused.
    unsigned lo = 0x80, hi = 0xBF;
    if (b == 0xE0) lo = 0xA0;
    if (b == 0xED) hi = 0x9F;
    if (b == 0xF0) lo = 0x90;
    if (b == 0xF4) hi = 0x8F;
    if (c1 < lo || c1 > hi) return i;
    for (size_t k = 2; k < len; ++k)
      if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return i;
    i += len;
  }
  return std::string_view::npos;
}

// The state the expat callbacks share, handed to them as user data. The open vector is the path
// from the root to the element being read, and its last entry receives text and children.
struct Builder {
  XML_Parser parser = nullptr;
  XmlElement* root = nullptr;
  // These pointers stay valid although children are held by value: a children vector grows only
  // while its owner is the innermost open element, when no pointer into that vector is on the
  // path.
  std::vector<XmlElement*> open;
  size_t elements = 0;
  bool haveRoot = false;
  XmlResult result;

  void refuse(XmlRefusal why, const std::string& message) {
    // The first refusal stands. Expat may still deliver a few callbacks after XML_StopParser, and
    // they must not replace the reason or its line.
    if (result.refusal != XmlRefusal::None) return;
    result.refusal = why;
    result.line = static_cast<int>(XML_GetCurrentLineNumber(parser));
    result.message = message;
    XML_StopParser(parser, XML_FALSE);
  }
};

void XMLCALL onStart(void* data, const XML_Char* name, const XML_Char** attributes) {
  auto* b = static_cast<Builder*>(data);
  // The check runs before the push, so 64 nested elements pass and the 65th is refused.
  if (b->open.size() >= static_cast<size_t>(kXmlMaxDepth)) {
    b->refuse(XmlRefusal::TooDeep, "elements are nested more than " +
                                       std::to_string(kXmlMaxDepth) + " deep");
    return;
  }
  // Bounds the memory a small but densely tagged file can take, since each element costs far more
  // than its few bytes of markup. It shares the TooDeep refusal.
  if (++b->elements > kXmlMaxElements) {
    b->refuse(XmlRefusal::TooDeep,
              "the file has more than " + std::to_string(kXmlMaxElements) + " elements");
    return;
  }
  XmlElement* element;
  if (b->open.empty()) {
    element = b->root;
    b->haveRoot = true;
  } else {
    b->open.back()->children.emplace_back();
    element = &b->open.back()->children.back();
  }
  element->name = name;
  element->line = static_cast<int>(XML_GetCurrentLineNumber(b->parser));
  // Expat passes names and values alternately, ended by a null name, in memory it owns; the
  // strings copy them.
  for (const XML_Char** a = attributes; a[0] != nullptr; a += 2) element->attributes.emplace_back(a[0], a[1]);
  b->open.push_back(element);
}

void XMLCALL onEnd(void* data, const XML_Char*) {
  auto* b = static_cast<Builder*>(data);
  // For an empty element such as <a/>, expat may still report the end after its start was refused
  // and never pushed, so the path can be shorter than the calls suggest.
  if (!b->open.empty()) b->open.pop_back();
}

// Expat may split one run of text over several calls, so the pieces are appended. Text on both
// sides of a child is joined: a<b/>c inside an element leaves "ac" in its text.
void XMLCALL onText(void* data, const XML_Char* text, int length) {
  auto* b = static_cast<Builder*>(data);
  if (!b->open.empty()) b->open.back()->text.append(text, static_cast<size_t>(length));
}

void XMLCALL onXmlDecl(void* data, const XML_Char*, const XML_Char* encoding, int) {
  auto* b = static_cast<Builder*>(data);
  // The parser is created with a fixed encoding that overrides the declaration, so expat itself
  // would not object to another name here. A declaration without an encoding is accepted.
  if (encoding != nullptr && strcasecmp(encoding, "UTF-8") != 0)
    b->refuse(XmlRefusal::NotUtf8,
              std::string("the file declares the encoding ") + encoding + "; only UTF-8 is read");
}

void XMLCALL onDoctype(void* data, const XML_Char*, const XML_Char*, const XML_Char*,
                       int hasInternalSubset) {
  auto* b = static_cast<Builder*>(data);
  // A document type without a subset passes, even when it names an external DTD; that DTD is not
  // loaded, because parameter entity parsing is off.
  if (hasInternalSubset)
    b->refuse(XmlRefusal::Entities,
              "the document type has an internal subset (declarations of entities), which is not read");
}

void XMLCALL onEntityDecl(void* data, const XML_Char* name, int, const XML_Char*, int,
                          const XML_Char*, const XML_Char*, const XML_Char*, const XML_Char*) {
  static_cast<Builder*>(data)->refuse(XmlRefusal::Entities,
                                      std::string("the file declares the entity ") + name +
                                          "; entities are not read");
}

// When the document type names an external DTD that was not read, an undeclared entity is no error
// to expat, only skipped. Without this handler such a reference would drop out of the text
// unnoticed.
void XMLCALL onSkippedEntity(void* data, const XML_Char* name, int) {
  static_cast<Builder*>(data)->refuse(XmlRefusal::Entities,
                                      std::string("the file refers to the entity &") + name +
                                          ";, which is not read");
}

int XMLCALL onExternalEntity(XML_Parser parser, const XML_Char*, const XML_Char*, const XML_Char*,
                             const XML_Char*) {
  // This handler is given the parser itself rather than the user data, so the Builder is fetched
  // from it.
  auto* b = static_cast<Builder*>(XML_GetUserData(parser));
  b->refuse(XmlRefusal::Entities, "the file refers to an external entity, which is not fetched");
  return XML_STATUS_ERROR;
}

}  // namespace

// The pointer leads into this element's own vector, so it lasts only as long as the element and
// its attributes are left unchanged.
const std::string* XmlElement::attribute(std::string_view key) const {
  for (const auto& [k, v] : attributes)
    if (k == key) return &v;
  return nullptr;
}

XmlResult xmlReadText(std::string_view text, XmlElement& root) {
  root = XmlElement{};
  XmlResult result;
  if (text.size() > kXmlMaxBytes) {
    result.refusal = XmlRefusal::TooLarge;
    result.message = "the file has more than " + std::to_string(kXmlMaxBytes >> 20) + " MiB";
    return result;
  }
  // Neither FE nor FF can occur in UTF-8, so the next check would refuse these files too; testing
  // first gives the clearer message.
  if (text.size() >= 2 && ((text[0] == '\xFE' && text[1] == '\xFF') ||
                           (text[0] == '\xFF' && text[1] == '\xFE'))) {
    result.refusal = XmlRefusal::NotUtf8;
    result.line = 1;
    result.message = "the file is UTF-16; only UTF-8 is read";
    return result;
  }
  if (size_t bad = firstBadUtf8(text); bad != std::string_view::npos) {
    result.refusal = XmlRefusal::NotUtf8;
    result.line = lineAt(text, bad);
    result.message = "the file holds bytes that are not UTF-8";
    return result;
  }

  Builder b;
  b.root = &root;
  b.parser = XML_ParserCreate("UTF-8");
  if (b.parser == nullptr) {
    result.refusal = XmlRefusal::Unreadable;
    result.message = "not enough memory";
    return result;
  }
  XML_SetUserData(b.parser, &b);
  XML_SetParamEntityParsing(b.parser, XML_PARAM_ENTITY_PARSING_NEVER);
  XML_SetElementHandler(b.parser, onStart, onEnd);
  XML_SetCharacterDataHandler(b.parser, onText);
  XML_SetXmlDeclHandler(b.parser, onXmlDecl);
  XML_SetStartDoctypeDeclHandler(b.parser, onDoctype);
  XML_SetEntityDeclHandler(b.parser, onEntityDecl);
  XML_SetSkippedEntityHandler(b.parser, onSkippedEntity);
  XML_SetExternalEntityRefHandler(b.parser, onExternalEntity);
  // The whole text goes in as one final chunk. The size bound above keeps the cast to int within
  // range.
  XML_Status status = XML_Parse(b.parser, text.data(), static_cast<int>(text.size()), XML_TRUE);
  // A refusal from a callback also makes XML_Parse fail, so Malformed is set only when no callback
  // gave a reason. Line and error code must be read before the parser is freed.
  if (b.result.refusal == XmlRefusal::None && status != XML_STATUS_OK) {
    b.result.refusal = XmlRefusal::Malformed;
    b.result.line = static_cast<int>(XML_GetCurrentLineNumber(b.parser));
    b.result.message = XML_ErrorString(XML_GetErrorCode(b.parser));
  }
  if (b.result.refusal == XmlRefusal::None && !b.haveRoot) {
    b.result.refusal = XmlRefusal::Malformed;
    b.result.message = "the file holds no element";
  }
  XML_ParserFree(b.parser);
  // A refusal can come halfway through the document, so the part of the tree built by then is
  // dropped and the caller gets an empty root.
  if (b.result.refusal != XmlRefusal::None) root = XmlElement{};
  return b.result;
}

XmlResult xmlReadFile(const char* path, XmlElement& root) {
  root = XmlElement{};
  XmlResult result;
  // Set in advance, so that the failures below need only a message; the size check overrides it,
  // and a file read to the end returns the result of xmlReadText instead.
  result.refusal = XmlRefusal::Unreadable;
  // O_NONBLOCK: a FIFO named as the file must not block the open.
  int fd = open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    result.message = std::string(path) + ": " + strerror(errno);
    return result;
  }
  struct stat st {};
  // Asked of the open descriptor, not the path, so the answer is about the very file that is read.
  // A directory also opens for reading and is turned away here.
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(fd);
    result.message = std::string(path) + ": not a regular file";
    return result;
  }
  if (static_cast<uint64_t>(st.st_size) > kXmlMaxBytes) {
    close(fd);
    result.refusal = XmlRefusal::TooLarge;
    result.message = "the file has more than " + std::to_string(kXmlMaxBytes >> 20) + " MiB";
    return result;
  }
  std::string text;
  char buffer[65536];
  for (;;) {
    ssize_t n = read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      // Saved first, because close may change errno.
      int e = errno;
      close(fd);
      result.message = std::string(path) + ": " + strerror(e);
      return result;
    }
    if (n == 0) break;
    text.append(buffer, static_cast<size_t>(n));
    // A file that grows while it is read is held to the same bound.
    if (text.size() > kXmlMaxBytes) break;
  }
  close(fd);
  return xmlReadText(text, root);
}

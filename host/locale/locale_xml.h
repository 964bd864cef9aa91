// A small XML reader for files that come from outside (LDML): the whole
// document as a tree of elements, or the reason it was refused, with its
// line. No DTD is loaded, no entity is declared, fetched or expanded, and
// what a hostile file could use against the reader is refused before it is
// parsed: more than kXmlMaxBytes, bytes that are not UTF-8, another
// declared encoding, a document type with an internal subset (entity
// declarations live there), an entity reference, nesting deeper than
// kXmlMaxDepth.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

constexpr size_t kXmlMaxBytes = 8u << 20;
constexpr int kXmlMaxDepth = 64;
constexpr size_t kXmlMaxElements = 250000;

struct XmlElement {
  std::string name;
  std::vector<std::pair<std::string, std::string>> attributes;
  // The character data directly inside, UTF-8, as it stands.
  std::string text;
  std::vector<XmlElement> children;
  int line = 0;

  // The attribute's value; nullptr when it has none of that name.
  const std::string* attribute(std::string_view key) const;
};

enum class XmlRefusal : uint8_t {
  None,
  Unreadable,  // cannot be opened or read, or is not a regular file
  TooLarge,
  NotUtf8,
  Entities,    // an internal subset, an entity declaration or reference
  TooDeep,     // or too many elements
  Malformed,   // not well-formed XML
};

struct XmlResult {
  XmlRefusal refusal = XmlRefusal::None;
  int line = 0;         // 0 when no line is to blame
  std::string message;  // English, for the details of a box or standard error
};

XmlResult xmlReadFile(const char* path, XmlElement& root);
XmlResult xmlReadText(std::string_view text, XmlElement& root);

// xmlReadText on any bytes: a tree or a refusal, never more depth than the
// bound, and a refusal leaves no tree behind.
#include <cstdlib>
#include <string_view>

#include "host/locale/locale_xml.h"

namespace {

int Depth(const XmlElement& e) {
  int deepest = 0;
  for (const XmlElement& c : e.children) {
    int d = Depth(c);
    if (d > deepest) deepest = d;
  }
  return deepest + 1;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  XmlElement root;
  XmlResult result = xmlReadText(std::string_view(reinterpret_cast<const char*>(data), size), root);
  if (result.refusal == XmlRefusal::None) {
    if (root.name.empty() || Depth(root) > kXmlMaxDepth) abort();
  } else if (!root.name.empty() || !root.children.empty() || result.message.empty()) {
    abort();
  }
  return 0;
}

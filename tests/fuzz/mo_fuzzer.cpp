// Feeds arbitrary bytes to the translation catalog reader: it must refuse or
// read them without reading outside them, and what it reads must answer
// lookups (never with an empty translation).
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/MoCatalog.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string bytes(reinterpret_cast<const char*>(data), size);
  std::string error;
  auto catalog = engine::MoCatalog::Parse(bytes, error);
  if (!catalog) {
    if (error.empty()) {
      std::fprintf(stderr, "check failed: a refusal without a reason\n");
      std::abort();
    }
    return 0;
  }
  for (std::string_view id : {std::string_view("星星"), std::string_view(""), std::string_view(bytes).substr(0, 8)}) {
    if (const std::string* text = catalog->Find(id); text && text->empty()) {
      std::fprintf(stderr, "check failed: an empty translation\n");
      std::abort();
    }
  }
  return 0;
}

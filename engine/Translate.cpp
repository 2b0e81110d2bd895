#include "engine/Translate.h"

namespace engine {

std::string Tr(std::string_view msgid) { return std::string(msgid); }

}  // namespace engine

#pragma once
// Holder of the yes/no dialog's callback type.
#include <functional>
#include <string>

namespace game {

struct ConfirmHandler {
  // Receives the button pressed: "Yes" or "No".
  using ConfirmBackEventHandler = std::function<void(const std::string& result)>;
};

using ConfirmBackEventHandler = ConfirmHandler::ConfirmBackEventHandler;

}  // namespace game

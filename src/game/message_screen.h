// A message that stands alone on the screen until the player dismisses it.
#pragma once

#include <string>

// Shows `headline` and `reason` (in lines that fit the screen) until Esc,
// Enter or a click, or ten seconds.
void ShowMessageUntilDismissed(const std::string& headline, const std::string& reason);

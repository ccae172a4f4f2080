// The message box: shown to the player by the window, reported in the trace.
#pragma once

#include <functional>
#include <string>

namespace engine {

void messageBox(const std::string& text, const std::string& title);
// The window shows boxes itself; headless runs only trace them.
void setMessageBoxPresenter(std::function<void(const std::string& title, const std::string& text)> presenter);

}  // namespace engine

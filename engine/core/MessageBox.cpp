/*
 * Reports a box to the current engine's trace, then hands it to the one presenter shared by the
 * whole process, if set; with neither, the call does nothing.
 */
#include "engine/core/MessageBox.h"

#include "engine/Engine.h"
#include "engine/core/Log.h"

namespace engine {

namespace {
std::function<void(const std::string&, const std::string&)>& presenter() {
    static std::function<void(const std::string&, const std::string&)> p;
    return p;
}
}  // namespace

void setMessageBoxPresenter(std::function<void(const std::string&, const std::string&)> p) { presenter() = std::move(p); }

void messageBox(const std::string& text, const std::string& title) {
    if (Engine::hasCurrent()) Engine::current().trace().emit("messageBox", {{"title", title}, {"text", text}});
    // The presenter takes the title first, the reverse of messageBox's own parameters.
    if (presenter()) presenter()(title, text);
}

}  // namespace engine

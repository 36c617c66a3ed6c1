/*
 * Traces the link before opening it, so a failed link is traced too; the caller gets no result.
 */
#include "backend/sdl/system_links.h"

#include <SDL.h>

#include "host/core/log.h"
#include "host/core/trace.h"

namespace sdl {

void SystemLinks::Launch(const std::string& url) {
    host::Trace::Current().Emit("link", {{"url", url}});
    if (SDL_OpenURL(url.c_str()) != 0) {
        host::Log::Warning("the system could not open " + url + ": " + SDL_GetError());
    }
}

}  // namespace sdl

// The system's GL driver as a loaded library.
#pragma once

namespace sdl {

class GlDriver {
  public:
    // Keeps every Mesa driver the process has loaded (".../dri/*_dri.so") loaded until the
    // process ends, instead of being unloaded when the last context goes. The drivers keep a
    // little memory per context that they never free; once unloaded, their frames cannot be
    // named, so a leak check at exit could neither tell that memory from ours nor be told to
    // pass it over. Call it while a context is current. Harmless without a sanitizer: the
    // driver stays for the life of the game's one window anyway.
    static void KeepLoaded();
};

}  // namespace sdl

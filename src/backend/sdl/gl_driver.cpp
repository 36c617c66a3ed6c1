#include "backend/sdl/gl_driver.h"

#include <dlfcn.h>
#include <link.h>

#include <string_view>

namespace sdl {

namespace {

bool IsGlDriver(std::string_view path) {
    return path.size() > 7 && path.substr(path.size() - 7) == "_dri.so";
}

int PinIfDriver(dl_phdr_info* info, size_t, void*) {
    if (info->dlpi_name == nullptr || !IsGlDriver(info->dlpi_name)) return 0;
    // A second reference that is never dropped, with the library marked as never to unload.
    dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
    return 0;
}

}  // namespace

void GlDriver::KeepLoaded() {
    dl_iterate_phdr(&PinIfDriver, nullptr);
}

}  // namespace sdl

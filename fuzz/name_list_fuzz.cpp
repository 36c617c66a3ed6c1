// The names file: an error naming the file, or three lists of names.
#include <cstdlib>
#include <string_view>

#include "fuzz_targets.h"
#include "ui/name_list.h"

namespace fuzz {

int FuzzNameList(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const host::Result<NameList> list = NameList::Parse(text, "names.json");
    if (!list.ok() && list.error().rfind("names.json: ", 0) != 0) std::abort();
    return 0;
}

}  // namespace fuzz

// The names file as a record: a JSON object with the string arrays `boys` (male first names),
// `girls` (female first names) and `last` (last names).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "host/core/result.h"

struct NameList {
    std::vector<std::string> boys;   // male first names
    std::vector<std::string> girls;  // female first names
    std::vector<std::string> last;   // last names

    // Reads the record from the text of a names file. A key that is absent gives an empty list;
    // text that is not JSON, a top level that is not an object, a key that does not hold an array,
    // or an entry that is not a string is an error whose text starts with `fileLabel` and names
    // the key and entry at fault.
    static host::Result<NameList> Parse(std::string_view text, std::string_view fileLabel);
};

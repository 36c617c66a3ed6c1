// The error an operation raises when the object it is called on does not support it at all
// (as opposed to bad arguments), such as a change asked of a read-only collection.
#pragma once

#include <stdexcept>

namespace util {

class NotSupportedError : public std::logic_error {
  public:
    using std::logic_error::logic_error;
};

}  // namespace util

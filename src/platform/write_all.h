#pragma once
// The whole of some bytes to a blocking descriptor.
#include <string_view>

namespace tb {

// Writes every byte, again where a signal interrupted the write. 0, or the
// errno of the write that failed (EIO for one that took nothing).
int write_all(int fd, std::string_view bytes);

}  // namespace tb

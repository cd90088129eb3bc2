#pragma once
// The whole of some bytes to a blocking descriptor.
#include <sys/types.h>

#include <string_view>

namespace tb {

// Writes every byte, again where a signal interrupted the write. 0, or the
// errno of the write that failed (EIO for one that took nothing). The file
// system hands in the write of its table of system calls.
using WriteCall = ssize_t (*)(int fd, const void* bytes, size_t size);
int write_all(int fd, std::string_view bytes, WriteCall write = nullptr);

}  // namespace tb

#pragma once
// The reason the system gave for a failure (an errno value), in German, for
// the messages of the program.
#include <string>

namespace tb {

std::string system_reason(int err);

}  // namespace tb

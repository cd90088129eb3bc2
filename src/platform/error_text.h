#pragma once
// The system's reason for a failure, in German words, for the lines the
// program writes on standard error (the screen never names a reason).
#include <string>

namespace tb {

// The reason for errno value err: the common ones of files in German, any
// other in the system's own words.
std::string error_in_words(int err);

}  // namespace tb

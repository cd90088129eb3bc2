#pragma once
// Errors in German words: the system's reason for a failure, for the lines
// the program writes on standard error (the screen never names a reason),
// and the cause of a fatal error of the program's numbering.
#include <string>

namespace tb {

// The reason for errno value err: the common ones of files in German, any
// other in the system's own words.
std::string error_in_words(int err);

// The cause of a fatal error in words when nothing more is known than its number.
std::string error_text(int number);

}  // namespace tb

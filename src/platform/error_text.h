#pragma once
// What the program's error numbers (platform/error.h) mean, in German words,
// for the lines the program writes on standard error: the screen never names
// a cause.
#include <string>

#include "platform/error.h"

namespace tb {

// The words for an error number ("nicht gefunden"); nullptr for a number
// that has none.
const char* error_words(int number);

// The words for an error number, or "Fehler 57" for one that has none.
std::string error_text(int number);

// The cause of a fatal error: what it carries, else what its number means.
std::string cause_of(const SystemError& e);

}  // namespace tb

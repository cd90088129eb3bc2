#pragma once
// The folder named on the command line (tarumbello ORDNER, --info ORDNER) is
// the folder the program works in, as if it had been started there.
#include <string>

#include "cli/output.h"

namespace tb::cli {

// Makes folder the current folder. False, with one line in err saying why,
// when there is no such folder or it cannot be entered.
bool enter_folder(const std::string& folder, Output& err);

}  // namespace tb::cli

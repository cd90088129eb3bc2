#pragma once
// Why a file or folder could not be used, in German, for the messages of
// the command line (the system's own texts follow the locale, which is
// rarely German on a server).
#include <string>

namespace tb::cli {

std::string reason(int error_number);

}  // namespace tb::cli

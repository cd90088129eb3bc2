#pragma once
// Where the tarumbello-pdf program is: beside the running program (the build
// tree) or in ../libexec/tarumbello/ relative to it (installed).
#include <string>

namespace tb::cli {

// "" when neither place has it.
std::string find_pdf_renderer();

}  // namespace tb::cli

#pragma once
// Moving the cursor of the booking table by a line or by a page of five.
#include "state/program.h"

namespace tb {

void line_up(Program& p);
void line_down(Program& p);
void page_up(Program& p);
void page_down(Program& p);

}  // namespace tb

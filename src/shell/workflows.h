#pragma once
// The two month workflows of the main menu (the third, printing, is the
// print layer's). Each returns to the restart loop when it ends (month saved,
// selection cancelled).
#include "state/program.h"

namespace tb {

void new_month_workflow(Program& p);       // "1 = Neuen Monat anlegen"
void existing_month_workflow(Program& p);  // "2 = Vorhandenen Monat bearbeiten"

}  // namespace tb

#pragma once
// The workflows of the main menu. Each returns to the restart loop when it
// ends (month saved, printout done, selection cancelled).
#include "shell/state.h"

namespace tb {

void new_month_workflow(Program& p);       // "1 = Neuen Monat anlegen"
void existing_month_workflow(Program& p);  // "2 = Vorhandenen Monat bearbeiten"
void print_workflow(Program& p);           // "3 = Tarumbello ausdrucken"

}  // namespace tb

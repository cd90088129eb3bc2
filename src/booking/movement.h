#pragma once
// Moving the cursor of the booking table by a line or by a page of five.
#include "files/month.h"
#include "state/editor_position.h"
#include "state/palette.h"
#include "window/window.h"

namespace tb {

void line_up(Console& con, const Palette& pal, const MonthRecord& m, EditorPosition& pos);
void line_down(Console& con, const Palette& pal, const MonthRecord& m, EditorPosition& pos);
void page_up(Console& con, const Palette& pal, const MonthRecord& m, EditorPosition& pos);
void page_down(Console& con, const Palette& pal, const MonthRecord& m, EditorPosition& pos);

}  // namespace tb

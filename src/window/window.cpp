// Placeholder until the window stack lands.
#include "window/window.h"

#include "platform/error.h"
#include "shell/state.h"

namespace tb {
void init_windows(WindowStack& w) { w = WindowStack{}; }
uint8_t cell_attribute(int fg, int bg) { return static_cast<uint8_t>(fg + 16 * bg); }
void QFILL(Screen&, int, int, int, int, uint8_t, uint8_t) { throw SystemError{51}; }
void QSAVE(const Screen&, int, int, int, int, uint16_t*) { throw SystemError{51}; }
void QREST(Screen&, int, int, int, int, const uint16_t*) { throw SystemError{51}; }
void draw_framed_box(Screen&, int, int, int, int, uint8_t, int) { throw SystemError{51}; }
void open_window(Program&, int, int, int, int, int, int, int, int) { throw SystemError{51}; }
void close_window(Program&) { throw SystemError{51}; }
void clear_window_inside(Program&) { throw SystemError{51}; }
const WindowRecord& top_window(const Program& p) { return p.windows.rec[p.windows.count]; }
}  // namespace tb

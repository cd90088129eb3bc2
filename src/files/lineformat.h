#pragma once
// The two kinds of line of the program's files (text line, number line, CR LF,
// code page 437) and the three reading rules.
#include <cstddef>
#include <cstdint>

#include "files/fileops.h"

namespace tb {

// " 25 ", "-199 ", " 0 " (without CR LF).
Bytes number_line(int64_t value);

// Appends one line with its CR LF to the bytes of a file being put together.
void append_text_line(Bytes& file, const Bytes& text);
void append_number_line(Bytes& file, int64_t value);

void write_text_line(FileAccess& f, int handle, const Bytes& text);
void write_number_line(FileAccess& f, int handle, int64_t value);

// At its end when no byte is left or the next byte is Ctrl-Z (0x1A).
bool at_end_of_file(FileAccess& f, int handle);

// A value read keeps at most its first 255 bytes, the width of a printer
// line: nothing longer can be shown or printed, and the program never writes
// a longer one. The rest of the line is skipped as it is read, so a file of
// any size is read with little memory.
constexpr size_t kKeptValueBytes = 255;

// A read that finds the file at its end takes nothing: the target keeps its
// value and the I/O error flag is raised (error 62). A number that does not fit
// the target's width is held at the nearest value of its range.
void read_whole_line(FileAccess& f, int handle, Bytes& out);
void read_text_field(FileAccess& f, int handle, Bytes& out);
void read_number_field(FileAccess& f, int handle, int16_t& out);
void read_number_field(FileAccess& f, int handle, int32_t& out);

}  // namespace tb

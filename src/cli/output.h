#pragma once
// Where a command writes its result and its messages: a file descriptor (the
// process's standard output or error) or, for tests, a string. Plain bytes
// without locales, so the program carries none of the stream library.
#include <string>
#include <string_view>
#include <type_traits>

namespace tb::cli {

// A name, path or text as a message or listing prints it on a terminal:
// every control character (C0, DEL, C1) and every byte that is no UTF-8
// shown as \x1b, so that what a file name holds can never act on the
// terminal (rewrite its title, clear it) or begin a line of its own.
// keep_line_ends keeps "\n", for whole lines of text.
std::string shown(std::string_view text, bool keep_line_ends = false);

// What an Output does with the text it is given: hand it on as it is (a
// result of bytes: CSV, a journal, a PDF), or with its control characters
// shown (messages: standard error).
enum class Controls { kAsIs, kShown };

class Output {
 public:
  explicit Output(int fd, Controls controls = Controls::kAsIs) : fd_(fd), controls_(controls) {}
  explicit Output(std::string& sink, Controls controls = Controls::kAsIs)
      : sink_(&sink), controls_(controls) {}
  ~Output() { flush(); }
  Output(const Output&) = delete;
  Output& operator=(const Output&) = delete;

  Output& operator<<(std::string_view text);
  Output& operator<<(const char* text) { return *this << std::string_view(text); }
  Output& operator<<(const std::string& text) { return *this << std::string_view(text); }
  Output& operator<<(char c) { return *this << std::string_view(&c, 1); }
  template <typename N>
  requires std::is_integral_v<N> Output& operator<<(N n) {
    return *this << std::string_view(std::to_string(n));
  }

  // Hands what is held to the file descriptor; a line is handed over as soon
  // as it is complete.
  void flush();
  // Whether everything written so far went out (a full disk, a closed pipe:
  // false).
  bool ok() const { return ok_; }

 private:
  Output& write(std::string_view text);

  int fd_ = -1;
  std::string* sink_ = nullptr;
  Controls controls_ = Controls::kAsIs;
  std::string held_;
  bool ok_ = true;
};

}  // namespace tb::cli

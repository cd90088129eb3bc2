#pragma once
// Where a command writes its result and its messages: a file descriptor (the
// process's standard output or error) or, for tests, a string. Plain bytes
// without locales, so the program carries none of the stream library.
#include <string>
#include <string_view>
#include <type_traits>

namespace tb::cli {

class Output {
 public:
  explicit Output(int fd) : fd_(fd) {}
  explicit Output(std::string& sink) : sink_(&sink) {}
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
  int fd_ = -1;
  std::string* sink_ = nullptr;
  std::string held_;
  bool ok_ = true;
};

}  // namespace tb::cli

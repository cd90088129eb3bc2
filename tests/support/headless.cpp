/*
 * Turns key scripts into the byte strings a program reads as keys, and answers its polls and print
 * jobs without a terminal. type() appends the parsed keys to the queue; take_key() removes them
 * from the front and throws ScriptEnd once none is left. A print job either goes through
 * deliver_print_job to a destination or gets the result the test has set.
 */
#include "support/headless.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/cp437/utf8.h"
#include "platform/error.h"
#include "platform/printer/printer.h"
#include "platform/terminal/keys.h"

namespace tb {
namespace {

Bytes named_key(std::string_view name) {
  static const struct {
    const char* name;
    int scan;
  } kExtended[] = {{"Up", scan::kUp},       {"Down", scan::kDown}, {"Left", scan::kLeft},
                   {"Right", scan::kRight}, {"PgUp", scan::kPgUp}, {"PgDn", scan::kPgDn},
                   {"Home", scan::kHome},   {"End", scan::kEnd},   {"Ins", scan::kIns},
                   {"Del", scan::kDel}};
  if (name == "Enter") return key::kEnter;
  if (name == "Esc") return key::kEsc;
  if (name == "BS") return key::kBackspace;
  if (name == "Tab") return "\t";
  for (const auto& k : kExtended)
    if (name == k.name) return ext_key(k.scan);
  // {F10} gives n = 10 and is accepted; {F11} and {F0} fall through to the abort below.
  if (name.size() >= 2 && name[0] == 'F') {
    int n = std::atoi(std::string(name.substr(1)).c_str());
    if (n >= 1 && n <= 10) return key::F(n);
  }
  std::fprintf(stderr, "unknown key in script: {%.*s}\n", static_cast<int>(name.size()),
               name.data());
  std::abort();
}

}  // namespace

std::vector<Bytes> parse_keys(std::string_view script) {
  std::vector<Bytes> out;
  size_t i = 0;
  while (i < script.size()) {
    if (script[i] == '{') {
      if (i + 1 < script.size() && script[i + 1] == '{') {
        out.push_back("{");
        i += 2;
        continue;
      }
      // For {Up} at i = 0, end is 3 and the name is the 2 characters from index 1.
      size_t end = script.find('}', i);
      if (end == std::string_view::npos) std::abort();
      out.push_back(named_key(script.substr(i + 1, end - i - 1)));
      i = end + 1;
      continue;
    }
    // next_utf8 moves i past the character, so start keeps its beginning for the message.
    size_t start = i;
    int c = unicode_to_cp437(next_utf8(script, i));
    if (c < 0) {
      std::fprintf(stderr, "character outside code page 437 in script: %.*s\n",
                   static_cast<int>(i - start), script.data() + start);
      std::abort();
    }
    out.push_back(Bytes(1, static_cast<char>(c)));
  }
  return out;
}

void HeadlessPlatform::type(std::string_view script) {
  for (auto& k : parse_keys(script)) keys.push_back(k);
}

Bytes HeadlessPlatform::take_key() {
  // Runs before the check for an empty queue, so the callback can still type further keys.
  if (on_poll) on_poll();
  if (keys.empty()) throw ScriptEnd{};
  Bytes k = keys.front();
  keys.pop_front();
  ++keys_taken;
  return k;
}

PrintResult HeadlessPlatform::print_job(const PrintJob& job) {
  handed.push_back(job);
  if (printer_destination) {
    PrinterSettings settings;
    settings.destination = *printer_destination;
    settings.start_dir = printer_start_dir;
    settings.pdf_renderer = pdf_renderer;
    settings.answer_timeout = printer_timeout;
    return deliver_print_job(settings, job);
  }
  // A job that times out is missing from jobs, but handed has it already.
  if (print_result != kDeviceTimeout) jobs.push_back(job.bytes);
  PrintResult r;
  r.error = print_result;
  if (r.error) r.cause = "Testdrucker meldet Fehler " + std::to_string(r.error);
  return r;
}

}  // namespace tb

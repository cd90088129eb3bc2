#include "cli/options.h"

#include <getopt.h>

#include <cerrno>
#include <cstdlib>
#include <string_view>

namespace tb::cli {
namespace {

// The codes of the long options that have no letter. Unscoped, as getopt_long
// hands them back in the same int as the letters of the short options.
enum LongOnly {
  kPdf = 1000,
  kPrint,
  kPrinterType,
  kExport,
  kCheck,
  kReport,
  kLog,
  kTitle,
  kInfo,
  kLock,
  kBerater,
  kMandant,
  kSkr,
  kKasse,
  kGegenkonto
};

const option kLongOptions[] = {
    {"help", no_argument, nullptr, 'h'},
    {"version", no_argument, nullptr, 'V'},
    {"pdf", no_argument, nullptr, kPdf},
    {"print", no_argument, nullptr, kPrint},
    {"output", required_argument, nullptr, 'o'},
    {"printer-type", required_argument, nullptr, kPrinterType},
    {"export", required_argument, nullptr, kExport},
    {"check", no_argument, nullptr, kCheck},
    {"report", no_argument, nullptr, kReport},
    {"berater", required_argument, nullptr, kBerater},
    {"mandant", required_argument, nullptr, kMandant},
    {"skr", required_argument, nullptr, kSkr},
    {"kasse", required_argument, nullptr, kKasse},
    {"gegenkonto", required_argument, nullptr, kGegenkonto},
    {"log", no_argument, nullptr, kLog},
    {"lock", no_argument, nullptr, kLock},
    {"title", required_argument, nullptr, kTitle},
    {"info", no_argument, nullptr, kInfo},
    {nullptr, 0, nullptr, 0},
};

const char kShortOptions[] = ":hVo:";

Parsed wrong(std::string what) {
  Parsed p;
  p.ok = false;
  p.error = std::move(what);
  return p;
}

// The option as the user wrote it, for the message about it: a long one
// without its "=value", a short one by its letter. getopt_long names in
// optopt the letter of a short option it refused; for a long one it names
// the option's value (0 when it knows none), and then optind has just
// passed it.
std::string written(char* const argv[], int index) {
  std::string arg = index > 0 && argv[index - 1] ? argv[index - 1] : "";
  bool letter = optopt > 0 && optopt < 256;
  bool own_letter = letter && std::string_view(kShortOptions).find(static_cast<char>(optopt)) !=
                                  std::string_view::npos;
  if ((!letter || own_letter) && arg.starts_with("--")) return arg.substr(0, arg.find('='));
  if (letter) return std::string("-") + static_cast<char>(optopt);
  return arg;
}

// The long name of a command option, whichever form the user typed.
std::string long_name(int value) {
  for (const option* o = kLongOptions; o->name; ++o)
    if (o->val == value) return std::string("--") + o->name;
  return "";
}

// What is wrong with an option getopt_long refused: a long one that takes no
// value but got one ("--help=x": optopt names it), one that names several
// ("--p"), or none at all.
std::string refused(const std::string& name) {
  if (name.starts_with("--")) {
    if (optopt != 0) return "Option \"" + long_name(optopt) + "\" hat keinen Wert";
    int matches = 0;
    for (const option* o = kLongOptions; o->name; ++o)
      matches += std::string_view(o->name).starts_with(std::string_view(name).substr(2));
    if (matches > 1) return "mehrdeutige Option \"" + name + "\"";
  }
  return "unbekannte Option \"" + name + "\"";
}

// The printer types there are, as the printer selection offers them: 1
// Epson/IBM, 2 HP DeskJet, 3 any other printer.
bool known_printer_type(const char* text, PrinterType& value) {
  errno = 0;
  char* end = nullptr;
  long n = std::strtol(text, &end, 10);
  if (errno != 0 || end == text || *end != '\0' || n < 1 || n > 3) return false;
  value = static_cast<PrinterType>(n);
  return true;
}

// A number of the DATEV options: digits alone, at most 9 of them.
bool datev_number(const char* text, std::optional<int64_t>& value) {
  const std::string_view t = text;
  if (t.empty() || t.size() > 9 || t.find_first_not_of("0123456789") != std::string_view::npos)
    return false;
  value = std::strtoll(text, nullptr, 10);
  return true;
}

}  // namespace

Parsed parse_options(int argc, char* const argv[]) {
  Parsed parsed;
  Options& o = parsed.options;
  bool command_given = false;
  auto set_command = [&](Command c) {
    bool again = command_given && o.command != c;
    o.command = c;
    command_given = true;
    return !again;
  };

  optind = 0;  // full re-initialisation, so the parser can run more than once
  opterr = 0;  // the messages are our own, in German
  for (;;) {
    int index = 0;
    int c = getopt_long(argc, argv, kShortOptions, kLongOptions, &index);
    if (c == -1) break;
    bool fine = true;
    switch (c) {
      case 'h':
        fine = set_command(Command::kHelp);
        break;
      case 'V':
        fine = set_command(Command::kVersion);
        break;
      case kPdf:
        fine = set_command(Command::kPdf);
        break;
      case kPrint:
        fine = set_command(Command::kPrint);
        break;
      case kExport:
        fine = set_command(Command::kExport);
        o.export_format = optarg;
        if (o.export_format != "csv" && o.export_format != "journal" && o.export_format != "datev")
          return wrong("unbekanntes Exportformat \"" + o.export_format +
                       "\" (csv, journal oder datev)");
        break;
      case kCheck:
        fine = set_command(Command::kCheck);
        break;
      case kReport:
        fine = set_command(Command::kReport);
        break;
      case kLog:
        fine = set_command(Command::kLog);
        break;
      case kBerater:
      case kMandant:
      case kSkr:
      case kKasse:
      case kGegenkonto: {
        std::optional<int64_t>& value = c == kBerater   ? o.berater
                                        : c == kMandant ? o.mandant
                                        : c == kSkr     ? o.skr
                                        : c == kKasse   ? o.kasse
                                                        : o.gegenkonto;
        if (!datev_number(optarg, value))
          return wrong("Option \"" + long_name(c) + "\" braucht eine Zahl, nicht \"" +
                       std::string(optarg) + "\"");
        break;
      }
      case kInfo:
        fine = set_command(Command::kInfo);
        break;
      case kLock:
        fine = set_command(Command::kLock);
        break;
      case 'o':
        o.output = optarg;
        break;
      case kTitle:
        o.title = optarg;
        break;
      case kPrinterType: {
        PrinterType n{};
        if (!known_printer_type(optarg, n))
          return wrong("ungültiger Druckertyp \"" + std::string(optarg) + "\"");
        o.printer_type = n;
        break;
      }
      case ':':
        return wrong("Option \"" + written(argv, optind) + "\" braucht einen Wert");
      default:
        return wrong(refused(written(argv, optind)));
    }
    if (!fine) return wrong("Option \"" + long_name(c) + "\" passt nicht zu den anderen");
  }
  for (int i = optind; i < argc; ++i) o.files.emplace_back(argv[i]);

  if (o.printer_type && o.command != Command::kPrint)
    return wrong("--printer-type gehört zu --print");
  if (!o.output.empty() && o.command != Command::kPrint && o.command != Command::kReport)
    return wrong("-o gehört zu --print und --report");
  if ((o.berater || o.mandant || o.skr || o.kasse || o.gegenkonto) &&
      (o.command != Command::kExport || o.export_format != "datev"))
    return wrong("--berater, --mandant, --skr, --kasse und --gegenkonto gehören zu --export datev");
  if (!o.title.empty() && o.command != Command::kPdf) return wrong("--title gehört zu --pdf");
  switch (o.command) {
    case Command::kScreen:
    case Command::kInfo:
      if (o.files.size() > 1) return wrong("überzähliges Argument \"" + o.files[1] + "\"");
      if (!o.files.empty()) o.folder = o.files.front();
      o.files.clear();
      break;
    case Command::kHelp:
    case Command::kVersion:
    case Command::kPdf:
      if (!o.files.empty()) return wrong("überzähliges Argument \"" + o.files[0] + "\"");
      break;
    case Command::kPrint:
    case Command::kExport:
    case Command::kCheck:
    case Command::kLock:
    case Command::kReport:
      if (o.files.empty()) return wrong("keine Monatsdatei angegeben");
      break;
    case Command::kLog:
      if (o.files.size() > 1) return wrong("überzähliges Argument \"" + o.files[1] + "\"");
      break;
  }
  return parsed;
}

}  // namespace tb::cli

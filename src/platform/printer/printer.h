#pragma once
// Where printouts go. Every printout is one job, delivered whole to the printer
// destination: by default appended to LPT1.PRN in the directory current at
// program start, so nothing printed earlier is lost.
#include <chrono>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/cp437/cp437.h"

namespace tb {

// One printout as the program hands it to the printer.
struct PrintJob {
  Bytes bytes;        // exactly what goes to the printer
  std::string name;   // name of a PDF made in a folder, without ".PDF": "MAI26"
  std::string title;  // UTF-8; the title of a PDF, TARUMBELLO_TITLE for a print command
  // More arguments of the PDF maker for a PDF destination: "--report" for
  // the figures of a year report instead of a printer job.
  std::vector<std::string> renderer_options;
  // UTF-8; what the job was printed from: the subject of a PDF,
  // TARUMBELLO_SOURCE for a print command.
  std::string source = {};
};

struct PrintResult {
  int error = 0;  // 0; 24 (no answer, cannot be created); 57 (not delivered completely)
  // German, when error is set: the destination and the reason; after it, on
  // lines of their own, the last lines a print command wrote on its standard
  // error, its own words about what went wrong.
  std::string cause;
  int signal = 0;  // the signal that ended the delivery; the program must end on it
};

// A destination that takes no byte of the job for this long is a printer that
// does not answer. A command that has taken the whole job is given the time
// it needs to end.
constexpr std::chrono::milliseconds kPrinterAnswerTimeout{30000};

struct PrinterSettings {
  // "" for LPT1.PRN in start_dir; a file, appended to; a name ending in ".pdf"
  // (any case), which each job replaces as a PDF; an existing folder or a path
  // ending in "/", where each job becomes a new PDF named after the job;
  // "|command", run by /bin/sh -c with the job on its standard input. A
  // relative path is taken from start_dir.
  std::string destination;
  std::string start_dir;
  std::string pdf_renderer;  // the tarumbello-pdf program; "" when there is none
  // The program's own folder, put first on the PATH of a command, so that a
  // command that calls "tarumbello" gets this program; "" leaves PATH as it is.
  std::string program_dir;
  std::chrono::milliseconds answer_timeout = kPrinterAnswerTimeout;
  // The signal that asks the program to end (0 while none came): looked at
  // while the delivery waits, which then ends the command and stops.
  std::function<int()> end_signal;
};

// What a destination setting names: a file the jobs are appended to, a
// command, one PDF file, or a folder of PDFs; path is the host path (relative
// ones taken from start_dir), or the command.
enum class DestinationKind { kAppendFile, kCommand, kPdfFile, kPdfFolder };
struct Destination {
  DestinationKind kind;
  std::string path;
};
Destination destination_of(const PrinterSettings& settings);

// Delivers the job's bytes exactly as given (a PDF destination gets them as
// the renderer draws them). A command gets its own process group, so it and
// all it started end when the delivery is given up; its standard output is
// discarded and its standard error kept for the cause of a failure, so it
// cannot disturb the screen. A PDF is written to a temporary file beside
// its name and renamed over it only when complete; in a folder it never
// replaces a file ("MAI26.PDF", then "MAI26-2.PDF", ...).
// 24: the destination cannot be opened or created, the command cannot be
// started or is not found, or it takes nothing more of the job for
// answer_timeout (once it has taken the whole job, its end is waited for
// without a limit). 57: a write fails, the command does not read the whole job or ends with another
// status than 0, or the PDF cannot be made.
PrintResult deliver_print_job(const PrinterSettings& settings, const PrintJob& job);

// deliver_print_job for the program's own platforms: a signal that ended the
// delivery ends the program (Terminated).
PrintResult deliver_or_end(const PrinterSettings& settings, const PrintJob& job);

// Whether a path names a PDF: it ends in ".pdf", in any case.
bool names_pdf(const std::string& path);

}  // namespace tb

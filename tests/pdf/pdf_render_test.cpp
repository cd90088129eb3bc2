// tarumbello-pdf, the program: printer jobs in, PDFs out, read back with the
// tools of poppler-utils.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "harness.h"
#include "pdf/printer_model.h"
#include "print/kiosk_example.h"
#include "print/statement.h"
#include "process.h"

namespace tb {
namespace {

using test::Finished;
using test::pdf_info;

Finished render(std::string_view job, const std::vector<std::string>& args = {},
                const std::vector<std::string>& env = {}) {
  std::vector<std::string> argv = {TARUMBELLO_PDF_BINARY};
  argv.insert(argv.end(), args.begin(), args.end());
  return test::run_process(argv, job, "", env);
}

// A month of 999 bookings with umlauts and sharp s in its texts.
MonthRecord full_month() {
  MonthRecord m;
  clear_month(m);
  m.firm = cp("Bäckerei Müller & Söhne");
  m.month_name = cp("März");
  m.year = "2026";
  m.start_page = 1;
  m.opening_balance = 500000;
  const char* texts[] = {"Verkauf Brötchen", "Mehl Großhandel", "Gebühren", "Kasse Übertrag"};
  for (int i = 1; i <= kMaxBookings; ++i) {
    test::append_booking(m, static_cast<int16_t>(1 + (i - 1) * 31 / kMaxBookings),
                         (i % 2 ? 1 : -1) * (100 + (i * 37) % 5000), i % 3 ? 0 : 4711,
                         cp(texts[i % 4]));
  }
  return m;
}

// A line as text comparisons see it: blanks folded, none at the ends.
std::string folded(const std::string& line) {
  std::string out;
  for (char c : line) {
    if (c == ' ' && (out.empty() || out.back() == ' ')) continue;
    out += c;
  }
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

// Pages of non-empty lines, folded; pages split at form feeds, empty pages at
// the end dropped.
std::vector<std::vector<std::string>> pages_of_text(const std::string& utf8) {
  std::vector<std::vector<std::string>> pages(1);
  std::string line;
  auto end_line = [&] {
    if (std::string f = folded(line); !f.empty()) pages.back().push_back(f);
    line.clear();
  };
  for (char c : utf8) {
    if (c == '\n') {
      end_line();
    } else if (c == '\f') {
      end_line();
      pages.emplace_back();
    } else {
      line += c;
    }
  }
  end_line();
  while (pages.size() > 1 && pages.back().empty()) pages.pop_back();
  return pages;
}

// The text a job puts on paper: the control sequences of the three printer
// types taken out, the code page 437 characters as UTF-8.
std::string paper_text(Bytes job) {
  for (const char* seq : {"\x1b(s1Q", "\x1b(s5H", "\x1b(s10H", "\x1b@",
                          "\x1b"
                          "E"})
    for (size_t at; (at = job.find(seq)) != Bytes::npos;) job.erase(at, std::strlen(seq));
  Bytes kept;
  for (char c : job)
    if (static_cast<uint8_t>(c) >= 32 || c == '\n' || c == '\f') kept += c;
  std::string out;
  for (char c : kept) out += c == '\n' || c == '\f' ? std::string(1, c) : to_utf8(Bytes(1, c));
  return out;
}

// One page on which n different characters stand, each a run of its own
// (at 100 characters to the inch, in turn of normal and double width), the
// lines printed over again and again with other characters: the most a page
// can cost the PDF maker.
std::string overprinted_page(size_t n) {
  std::string job = "\x1b(s100H";
  constexpr int kPerLine = 548;  // 274 of 7/720 inch and 274 of 14
  const size_t layers = (n + kLinesPerPage * kPerLine - 1) / (kLinesPerPage * kPerLine);
  size_t placed = 0;
  for (int line = 0; line < kLinesPerPage; ++line) {
    for (size_t layer = 0; layer < layers; ++layer) {
      for (int k = 0; k < kPerLine && placed < n; ++k, ++placed) {
        job += static_cast<char>(33 + (line * 5 + k * 3 + layer * 17) % 94);
        job += k % 2 == 0 ? '\x0e' : '\x14';  // double width on, off
      }
      job += '\r';
    }
    job += "\n";
  }
  return job;
}

class PdfRender : public ::testing::Test {
 protected:
  test::TempDir dir;
  std::string pdf = dir.path + "/out.pdf";

  // Renders the job and keeps the PDF in pdf; false when it failed.
  bool make(std::string_view job, const std::vector<std::string>& args = {}) {
    Finished f = render(job, args);
    EXPECT_EQ(f.status, 0) << f.err;
    test::write_file(pdf, f.out);
    return f.status == 0;
  }
};

TEST_F(PdfRender, AFullMonthForEveryPrinterTypeGivesThePagesAndTheTextOfTheJob) {
  const MonthRecord m = full_month();
  for (int type : {1, 2, 3, 0}) {
    SCOPED_TRACE("printer type " + std::to_string(type));
    const Bytes job = cash_statement(m, static_cast<PrinterType>(type));
    ASSERT_TRUE(make(job));
    // 999 bookings at 28 a page; no page for the last form feed and the reset.
    EXPECT_EQ(pdf_info(pdf, "Pages"), "36");
    EXPECT_EQ(pdf_info(pdf, "Page size"), "595.276 x 841.89 pts (A4)");
    auto want = pages_of_text(paper_text(job));
    auto got = pages_of_text(test::pdf_text(pdf));
    ASSERT_EQ(want.size(), 36u);
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) EXPECT_EQ(got[i], want[i]) << "page " << i + 1;
    // One font, DejaVu Sans Mono, embedded (as a subset), with its Unicode map.
    std::istringstream fonts(test::poppler("pdffonts", {pdf}));
    std::string line;
    std::getline(fonts, line);
    std::getline(fonts, line);
    int count = 0;
    while (std::getline(fonts, line)) {
      ++count;
      EXPECT_NE(line.find("+DejaVuSansMono "), std::string::npos) << line;
      EXPECT_NE(line.find(" yes yes yes "), std::string::npos) << line;
    }
    EXPECT_GE(count, 1);
  }
}

TEST_F(PdfRender, TitleAndCreatorNameTheMonthAndTheProgram) {
  ASSERT_TRUE(make(test::kiosk_job(),
                   {"--title", "Kassenabrechnung März 1991, Kiosk am Markt", "--creator", "tb"}));
  EXPECT_EQ(pdf_info(pdf, "Title"), "Kassenabrechnung März 1991, Kiosk am Markt");
  EXPECT_EQ(pdf_info(pdf, "Creator"), "tb");
  ASSERT_TRUE(make(test::kiosk_job()));
  EXPECT_EQ(pdf_info(pdf, "Title"), "Kassenabrechnung");
  EXPECT_EQ(pdf_info(pdf, "Creator"), "tarumbello");
  EXPECT_EQ(render("", {"--colour"}).status, 2);
}

// The words of page 1 with their boxes, as pdftotext measures them.
struct Word {
  double x_min, y_min, x_max;
};
std::multimap<std::string, Word> words_of_page_one(const std::string& pdf) {
  const std::string html = test::poppler("pdftotext", {"-bbox", "-f", "1", "-l", "1", pdf, "-"});
  // <word xMin="52.838" yMin="30.1" xMax="90.0" yMax="42.0">Name:</word>
  auto number = [&](size_t from, const char* name) {
    const size_t at = html.find(std::string(name) + "=\"", from);
    return at == std::string::npos ? 0.0 : std::stod(html.substr(at + std::strlen(name) + 2));
  };
  std::multimap<std::string, Word> out;
  for (size_t at = 0; (at = html.find("<word ", at)) != std::string::npos;) {
    const size_t text = html.find('>', at) + 1;
    const size_t end = html.find("</word>", text);
    out.insert({html.substr(text, end - text),
                {number(at, "xMin"), number(at, "yMin"), number(at, "xMax")}});
    at = end;
  }
  return out;
}

// 10 characters and 6 lines to the inch, the 80 columns in the middle of the
// A4 sheet; double width and 5 per inch twice as wide.
TEST_F(PdfRender, CharactersStandWhereThePrinterPutsThem) {
  constexpr double kColumn = 7.2;                       // points
  constexpr double kLine = 12;                          // points
  constexpr double kFirstColumn = (595.276 - 576) / 2;  // left edge of column 1
  const std::string job =
      "\r\n      \x0eWIDE and\r\n\x1b(s5H"
      "FIVE\x1b(s10H NORMAL\r\n\r\n"
      "NEXT" +
      std::string(72, ' ') + "LAST\x0c\x1b@";
  ASSERT_TRUE(make(job));
  auto words = words_of_page_one(pdf);
  auto word = [&](const std::string& w) {
    EXPECT_EQ(words.count(w), 1u) << w;
    return words.count(w) ? words.find(w)->second : Word{};
  };
  auto expect_near = [](double got, double want, const char* what) {
    EXPECT_NEAR(got, want, 0.3) << what;
  };
  expect_near(word("WIDE").x_min, kFirstColumn + 6 * kColumn, "WIDE at column 7");
  expect_near(word("WIDE").x_max - word("WIDE").x_min, 4 * 2 * kColumn, "double width");
  expect_near(word("and").x_min, kFirstColumn + 16 * kColumn, "and after a wide blank");
  expect_near(word("FIVE").x_min, kFirstColumn, "FIVE at column 1");
  expect_near(word("FIVE").x_max - word("FIVE").x_min, 4 * 2 * kColumn, "5 per inch");
  expect_near(word("NORMAL").x_min, kFirstColumn + 9 * kColumn, "back at 10 per inch");
  expect_near(word("NORMAL").x_max - word("NORMAL").x_min, 6 * kColumn, "10 per inch");
  expect_near(word("LAST").x_max, kFirstColumn + 80 * kColumn, "column 80 ends the line");
  expect_near(595.276 - word("LAST").x_max, kFirstColumn, "margin right as left");
  expect_near(word("FIVE").y_min - word("WIDE").y_min, kLine, "the next line");
  expect_near(word("NEXT").y_min - word("FIVE").y_min, 2 * kLine, "an empty line between");
  EXPECT_EQ(pdf_info(pdf, "Pages"), "1");
}

TEST_F(PdfRender, AnyJobGivesAValidPdfOrACleanError) {
  std::string all_bytes;
  for (int b = 0; b < 256; ++b) all_bytes += static_cast<char>(b);
  std::mt19937 random(20260520);
  std::string noise;
  for (int i = 0; i < 65536; ++i) noise += static_cast<char>(random() & 0xff);
  const struct {
    const char* what;
    std::string job;
    int status;  // 0: a PDF; 1: a message and no PDF
    const char* message;
  } cases[] = {
      {"nothing at all", "", 0, ""},
      {"every byte once", all_bytes, 0, ""},
      {"random bytes", noise, 0, ""},
      {"NUL bytes", std::string(4096, '\0'), 0, ""},
      {"an escape at the end", "A\x1b", 0, ""},
      {"PCL data longer than the job", "A\x1b*b999999999999W", 0, ""},
      {"a number longer than a printer takes", "\x1b(s" + std::string(60, '9') + "H", 0, ""},
      {"one line of 100000 characters", std::string(100000, 'x'), 0, ""},
      {"more pages than a printout has", "A" + std::string(kMaxPages, '\x0c') + "B", 1,
       "mehr als 10000 Seiten"},
      {"more than 4 MB", std::string(5 << 20, 'x'), 1, "größer als 4 MB"},
      {"more different characters on a page than a page holds",
       overprinted_page(kMaxCharactersPerPage + 1), 1,
       "mehr als 100000 verschiedenen Zeichen auf einer Seite"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Finished f = render(c.job);
    ASSERT_EQ(f.status, c.status) << f.err;
    if (c.status == 0) {
      test::write_file(pdf, f.out);
      EXPECT_NE(pdf_info(pdf, "Pages"), "");
    } else {
      EXPECT_EQ(f.out, "");
      EXPECT_NE(f.err.find(c.message), std::string::npos) << f.err;
    }
  }
}

// A character printed again where it stands (a line printed twice for bold,
// 2 million times over in a job of 4 MB) is drawn once; another character
// over it (an underline) is drawn as well, as the printer shows both.
TEST_F(PdfRender, OverprintingShowsWhatThePrinterShows) {
  std::string again;
  for (int i = 0; i < (2 << 20) - 8; ++i) again += "a\r";
  ASSERT_TRUE(make(again));
  EXPECT_EQ(words_of_page_one(pdf).size(), 1u);
  EXPECT_EQ(words_of_page_one(pdf).count("a"), 1u);
  ASSERT_TRUE(make("Summe\r_____\rSumme"));
  auto words = words_of_page_one(pdf);
  EXPECT_EQ(words.count("Summe"), 1u);
  EXPECT_EQ(words.count("_____"), 1u);
  EXPECT_EQ(words.size(), 2u);
}

// Whatever the job, the PDF maker holds one page at a time, and a page has a
// bound: at most 64 MB resident, measured by the kernel (its high-water mark
// of the process). The sanitizer build's shadow memory would be counted as
// well, so the normal build alone runs it.
#if !defined(__SANITIZE_ADDRESS__)
// A job rendered with its peak of resident memory measured.
Finished render_measured(std::string_view job) {
  return test::run_measured({TARUMBELLO_PDF_BINARY}, job);
}

TEST_F(PdfRender, AnyJobIsMadeInAtMost64Megabytes) {
  constexpr long kMostKb = 64 * 1024;
  std::string again;
  for (int i = 0; i < (2 << 20) - 8; ++i) again += "a\r";
  // Its 66 line feeds take each page to the next one.
  std::string pages_at_the_bound;
  const std::string full = overprinted_page(kMaxCharactersPerPage);
  int full_pages = 0;
  for (; pages_at_the_bound.size() + full.size() < (4 << 20); ++full_pages)
    pages_at_the_bound += full;
  std::string text;
  int lines = 0;
  for (; text.size() < (4 << 20) - 100; ++lines) text += "Kasse 12345 Porto Briefmarken\r\n";
  std::string many_pages;
  for (size_t i = 0; i + 1 < kMaxPages; ++i) many_pages += "Seite\x0c";
  const struct {
    const char* what;
    const std::string& job;
    int pages;
  } cases[] = {
      {"a and CR, 4 MB of them", again, 1},
      {"pages of the most different characters a page holds", pages_at_the_bound, full_pages},
      {"4 MB of lines", text, (lines + kLinesPerPage - 1) / kLinesPerPage},
      {"almost the most pages", many_pages, static_cast<int>(kMaxPages) - 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Finished f = render_measured(c.job);
    ASSERT_EQ(f.status, 0) << f.err;
    EXPECT_LE(f.peak_kb, kMostKb);
    test::write_file(pdf, f.out);
    EXPECT_EQ(pdf_info(pdf, "Pages"), std::to_string(c.pages));
  }
  Finished refused = render_measured(overprinted_page(kMaxCharactersPerPage + 1));
  EXPECT_EQ(refused.status, 1);
  EXPECT_LE(refused.peak_kb, kMostKb);
}
#endif

TEST_F(PdfRender, WithoutTheFontAClearMessageAndNoPdf) {
  // A fontconfig that knows no fonts at all.
  const std::string config = dir.path + "/fonts.conf";
  test::write_file(config, "<?xml version=\"1.0\"?><fontconfig></fontconfig>\n");
  Finished f =
      render(test::kiosk_job(), {}, {"FONTCONFIG_FILE=" + config, "XDG_CACHE_HOME=" + dir.path});
  EXPECT_EQ(f.status, 1);
  EXPECT_EQ(f.out, "");
  EXPECT_NE(f.err.find("Schrift \"DejaVu Sans Mono\" nicht gefunden (Paket fonts-dejavu-core)"),
            std::string::npos)
      << f.err;
}

}  // namespace
}  // namespace tb

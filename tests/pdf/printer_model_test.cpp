#include "pdf/printer_model.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "print/kiosk_example.h"

namespace tb {

// How a failing comparison shows a run.
void PrintTo(const PrintedRun& r, std::ostream* os) {
  *os << "{line " << r.line << ", x " << r.x << ", advance " << r.advance << ", \"" << r.text
      << "\"}";
}

namespace {

constexpr int kPica = kPicaAdvance;
// Twice the normal advance, so a wide character takes two columns of the grid and 40 of them fill
// a line.
constexpr int kWide = 2 * kPicaAdvance;

// A run at print column col (from 1) of the 10-per-inch grid.
PrintedRun at(int line, int col, const char* text, int advance = kPica) {
  // Columns count from 1 but offsets from 0: column 3 gives x = 2 * kPica. The column is in normal
  // widths even for a wide run, so a character after one wide "A" at column 1 stands at column 3.
  return {line, (col - 1) * kPica, advance, text};
}

using Page = std::vector<PrintedRun>;

std::vector<Page> pages_of(std::string_view job) {
  PrintedJob printed = printed_pages(job);
  // EXPECT and not ASSERT, since ASSERT can't be used in a function that returns a value; a
  // cut-off job is reported and the comparison still goes on.
  EXPECT_TRUE(printed.complete);
  std::vector<Page> out;
  for (const PrintedPage& p : printed.pages) out.push_back(p.runs);
  return out;
}

TEST(PrinterModel, ControlsOfThePrinterTypes) {
  const struct {
    const char* what;
    std::string job;
    std::vector<Page> pages;
  } cases[] = {
      {"text, CR LF", "AB\r\nC", {{at(0, 1, "AB"), at(1, 1, "C")}}},
      {"blanks between characters belong to the run, at its ends they move the head",
       "  A B  \r\n  C",
       {{at(0, 3, "A B"), at(1, 3, "C")}}},
      {"character 255 is a blank",
       "A\xff"
       "B",
       {{at(0, 1, "A B")}}},
      {"code page 437 characters pass as they are",
       "\xb3\xc4\xcd\x84\x94\x81\xe1",
       {{at(0, 1, "\xb3\xc4\xcd\x84\x94\x81\xe1")}}},
      {"a line feed alone also returns the head", "AB\nC", {{at(0, 1, "AB"), at(1, 1, "C")}}},
      {"a carriage return alone prints over the line", "AB\rC", {{at(0, 1, "AB"), at(0, 1, "C")}}},
      // What is printed again where it stands prints the same: kept once.
      {"a line printed twice (bold) is one line", "Summe\rSumme", {{at(0, 1, "Summe")}}},
      {"printed over in part and on past its end", "ABC\rABCDE\rAB", {{at(0, 1, "ABCDE")}}},
      {"an underline over it is kept beside it",
       "Summe\r_____\rSumme",
       {{at(0, 1, "Summe"), at(0, 1, "_____")}}},
      {"the same character in double width is another",
       "A\r\x0e"
       "A",
       {{at(0, 1, "A"), at(0, 1, "A", kWide)}}},
      {"character 14: double width to the end of the line",
       "x\x0e"
       "AB\r\nC",
       {{at(0, 1, "x"), at(0, 2, "AB", kWide), at(1, 1, "C")}}},
      {"character 14 ends with a carriage return",
       "\x0e"
       "A\rB",
       {{at(0, 1, "A", kWide), at(0, 1, "B")}}},
      {"DC4 ends double width early",
       "\x0e"
       "A\x14"
       "B",
       {{at(0, 1, "A", kWide), at(0, 3, "B")}}},
      {"PCL pitch 5 and back to 10; print quality prints nothing",
       "\x1b(s1Q\x1b(s5H"
       "AB\x1b(s10H"
       "C",
       {{at(0, 1, "AB", kWide), at(0, 5, "C")}}},
      {"PCL pitch stays past the end of the line",
       "\x1b(s5H"
       "A\r\nB",
       {{at(0, 1, "A", kWide), at(1, 1, "B", kWide)}}},
      {"PCL sequences joined by small letters",
       "\x1b(s1q5H"
       "A",
       {{at(0, 1, "A", kWide)}}},
      {"a pitch no printer has is ignored",
       "\x1b(s0H"
       "A\x1b(s1000H"
       "B",
       {{at(0, 1, "AB")}}},
      {"the resets print nothing and end pitch and double width",
       "\x1b(s5H\x1b"
       "EA\x0e\x1b@B",
       {{at(0, 1, "AB")}}},
      {"other controls and escapes print nothing",
       "A\x01\x07\x08\x09\x7f\x1bxB\x1b(8UC",
       {{at(0, 1, "ABC")}}},
      {"PCL data after W is skipped",
       "\x1b*b3Wxyz"
       "A",
       {{at(0, 1, "A")}}},
      {"a sequence broken by a control byte",
       "\x1b(s\x01"
       "A",
       {{at(0, 1, "A")}}},
      {"an escape before a control byte is dropped alone", "\x1b\rA", {{at(0, 1, "A")}}},
      {"an escape at the end", "A\x1b", {{at(0, 1, "A")}}},
      {"a PCL sequence cut off at the end", "A\x1b(s12", {{at(0, 1, "A")}}},
      {"form feed: next page",
       "A\x0c"
       "B",
       {{at(0, 1, "A")}, {at(0, 1, "B")}}},
      {"form feed returns the head",
       "AB\x0c"
       "C",
       {{at(0, 1, "AB")}, {at(0, 1, "C")}}},
      {"no page after the last form feed and the reset", "A\r\n\x0c\x1b@\r\n", {{at(0, 1, "A")}}},
      {"a blank page between two form feeds stays",
       "A\x0c\x0c"
       "B",
       {{at(0, 1, "A")}, {}, {at(0, 1, "B")}}},
      {"a job that prints nothing is one empty page", "", {{}}},
      {"controls alone are one empty page", "\x0c\x0c\r\n\x1b@", {{}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<Page> pages = pages_of(c.job);
    ASSERT_EQ(pages.size(), c.pages.size());
    for (size_t i = 0; i < pages.size(); ++i) {
      ASSERT_EQ(pages[i].size(), c.pages[i].size()) << "page " << i + 1;
      for (size_t k = 0; k < pages[i].size(); ++k) EXPECT_EQ(pages[i][k], c.pages[i][k]);
    }
  }
}

TEST(PrinterModel, ThePaperMovesOnByItselfAtTheFootOfThePageAndTheEndOfTheLine) {
  // Line 66 is the last of a page; the 67th line feed starts the next one.
  std::string job = "A" + std::string(65, '\n') + "B" + "\n" + "C";
  auto pages = pages_of(job);
  ASSERT_EQ(pages.size(), 2u);
  EXPECT_EQ(pages[0].back(), at(65, 1, "B"));
  EXPECT_EQ(pages[1].front(), at(0, 1, "C"));
  // 80 columns to the line; the 81st character and its run go on below.
  pages = pages_of(std::string(81, 'x'));
  ASSERT_EQ(pages[0].size(), 2u);
  EXPECT_EQ(pages[0][0], at(0, 1, std::string(80, 'x').c_str()));
  EXPECT_EQ(pages[0][1], at(1, 1, "x"));
  // 40 double-width characters fill a line; the next line is normal width.
  pages = pages_of("\x0e" + std::string(41, 'w'));
  // 40 wide characters use up 2 * 40 = 80 columns. The 41st moves to the next line at normal
  // advance, because moving on by itself ends double width just as a line feed does.
  ASSERT_EQ(pages[0].size(), 2u);
  EXPECT_EQ(pages[0][0], at(0, 1, std::string(40, 'w').c_str(), kWide));
  EXPECT_EQ(pages[0][1], at(1, 1, "w"));
}

TEST(PrinterModel, AJobOfTooManyPagesIsNotReadFurther) {
  // One feed fewer than the limit: A is on page 1 and B lands on page kMaxPages, the last one
  // allowed.
  const std::string pages_full = std::string(kMaxPages - 1, '\x0c');
  PrintedJob printed = printed_pages("A" + pages_full + "B");
  EXPECT_TRUE(printed.complete);
  EXPECT_EQ(printed.pages.size(), kMaxPages);
  // One more feed would put B on page kMaxPages + 1. The B matters, since feeds with nothing
  // printed after them add no page.
  printed = printed_pages("A" + pages_full +
                          "\x0c"
                          "B");
  EXPECT_FALSE(printed.complete);
  // Only an upper bound: how many pages come back from a job that was broken off is left open.
  EXPECT_LE(printed.pages.size(), kMaxPages);
  // Form feeds alone make no pages, however many there are.
  printed = printed_pages(std::string(3 * kMaxPages, '\x0c'));
  EXPECT_TRUE(printed.complete);
  EXPECT_EQ(printed.pages.size(), 1u);
}

// A page with n different characters: each character of the code page over
// the first 40 columns of a line, then over those of the next line.
std::string crowded_page(size_t n) {
  std::string job;
  for (int line = 0; n > 0 && line < kLinesPerPage; ++line, job += "\n")
    for (int c = 33; n > 0 && c < 255; ++c) {
      if (c == 127) continue;
      const size_t k = std::min<size_t>(n, 40);
      job += std::string(k, static_cast<char>(c)) + "\r";
      n -= k;
    }
  return job;
}

// However often a job prints over a page, the page keeps each character of
// each width at each place once, and at most kMaxCharactersPerPage of them:
// a page with more is no printout, and the job is not read further.
TEST(PrinterModel, APageHoldsABoundedNumberOfCharacters) {
  std::string again;
  for (int i = 0; i < 100000; ++i) again += "x\r";
  EXPECT_EQ(pages_of(again), (std::vector<Page>{{at(0, 1, "x")}}));

  auto characters = [](const PrintedPage& page) {
    size_t n = 0;
    for (const PrintedRun& r : page.runs) n += r.text.size();
    return n;
  };
  const PrintedJob full = printed_pages(crowded_page(kMaxCharactersPerPage));
  EXPECT_TRUE(full.complete);
  ASSERT_EQ(full.pages.size(), 1u);
  EXPECT_EQ(characters(full.pages[0]), kMaxCharactersPerPage);

  std::vector<size_t> taken;  // the characters of each page as it is handed over
  const PrintedJob over =
      printed_pages("erste Seite\x0c" + crowded_page(kMaxCharactersPerPage + 1),
                    [&](PrintedPage&& page) { taken.push_back(characters(page)); });
  EXPECT_FALSE(over.complete);
  EXPECT_TRUE(over.page_too_full);
  EXPECT_TRUE(over.pages.empty());
  // The first page went on as soon as the job left it; the crowded one never.
  EXPECT_EQ(taken, std::vector<size_t>{11});  // "erste Seite", its blank with it
}

// The statement of the Kiosk month lands where the paper shows it: every line
// of the paper text at its line and column, the title in double width.
TEST(PrinterModel, TheKioskStatementLandsWhereThePaperShowsIt) {
  auto pages = pages_of(test::kiosk_job());
  ASSERT_EQ(pages.size(), 1u);
  std::vector<Bytes> paper;
  std::string_view text = test::kKioskPaper;
  // Each step takes the text up to the next newline and then drops it together with that newline;
  // what remains after the last newline is added below.
  for (size_t end; (end = text.find('\n')) != std::string_view::npos; text.remove_prefix(end + 1))
    paper.push_back(cp(text.substr(0, end)));
  paper.push_back(cp(text));
  std::vector<PrintedRun> expected;
  for (int line = 0; line < static_cast<int>(paper.size()); ++line) {
    const Bytes& l = paper[line];
    const size_t first = l.find_first_not_of(' ');
    // A blank line gives no run, but it still counts in line, so the runs below it keep their
    // place.
    if (first == Bytes::npos) continue;
    const int advance = line == 1 ? kWide : kPica;  // the title
    // Blanks at both ends are cut and those inside stay: for "  A B " first is 2 and the last
    // character is at 4, so the length is 4 - 2 + 1 = 3.
    Bytes run = l.substr(first, l.find_last_not_of(' ') - first + 1);
    // first already counts from 0, so it is multiplied as it is, without the - 1 that at() needs.
    expected.push_back({line, static_cast<int>(first) * kPica, advance, run});
  }
  ASSERT_EQ(pages[0].size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(pages[0][i], expected[i]);
}

}  // namespace
}  // namespace tb

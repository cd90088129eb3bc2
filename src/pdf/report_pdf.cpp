#include "pdf/report_pdf.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <tuple>
#include <vector>

#include "platform/cp437/utf8.h"

namespace tb {
namespace {

constexpr double kPageWidth = 595.276;  // A4 portrait, in points
constexpr double kPageHeight = 841.890;
constexpr double kLeft = 50;
constexpr double kRight = kPageWidth - 50;
constexpr double kTop = 56;
constexpr double kBottom = kPageHeight - 50;
constexpr double kBodySize = 8;
constexpr double kLine = 11.5;       // the distance of the lines of the tables
constexpr size_t kWidestLine = 100;  // characters of the body size between the margins

const char* const kShortMonths[12] = {"Jan", "Feb", "Mär", "Apr", "Mai", "Jun",
                                      "Jul", "Aug", "Sep", "Okt", "Nov", "Dez"};

struct Rgb {
  double r, g, b;
};
constexpr Rgb kBlack{0, 0, 0};
constexpr Rgb kGrey{0.55, 0.55, 0.55};
constexpr Rgb kLightGrey{0.85, 0.85, 0.85};
constexpr Rgb kIncome{0.22, 0.56, 0.24};
constexpr Rgb kExpense{0.80, 0.25, 0.20};
constexpr Rgb kBalance{0.12, 0.30, 0.65};
constexpr Rgb kAlarm{0.75, 0.0, 0.0};

// Padded by characters: the texts are UTF-8 and may hold umlauts.
std::string left(std::string text, size_t width) {
  const size_t n = utf8_length(text);
  if (n < width) text.append(width - n, ' ');
  return text;
}
std::string right(const std::string& text, size_t width) {
  const size_t n = utf8_length(text);
  return std::string(n < width ? width - n : 0, ' ') + text;
}

// At most width characters: a longer text (a name of KONTEN.TXT, a firm of a
// file written elsewhere) ends in "…" rather than push its line's sum off
// the page.
std::string fitted(const std::string& text, size_t width) {
  if (utf8_length(text) <= width) return text;
  size_t at = 0;
  for (size_t n = 0; n + 1 < width && at < text.size(); ++n) next_utf8(text, at);
  return text.substr(0, at) + "…";
}

// The text cut into lines of at most width characters, at blanks where
// there are any.
std::vector<std::string> wrapped(const std::string& text, size_t width) {
  std::vector<std::string> lines;
  std::string line, word;
  auto flush_word = [&] {
    if (word.empty()) return;
    if (!line.empty() && utf8_length(line) + 1 + utf8_length(word) > width) {
      lines.push_back(line);
      line.clear();
    }
    line += (line.empty() ? "" : " ") + word;
    word.clear();
  };
  for (char c : text) {
    if (c == ' ') {
      flush_word();
    } else {
      word += c;
    }
  }
  flush_word();
  if (!line.empty() || lines.empty()) lines.push_back(line);
  return lines;
}

// A step of the value axis: 1, 2 or 5 times a power of ten, so that the
// axis has at most six steps up to top.
int64_t axis_step(int64_t top) {
  int64_t step = 100;  // one euro
  for (;;) {
    for (int64_t f : {1, 2, 5})
      if (top <= f * step * 6) return f * step;
    step *= 10;
  }
}

class Page {
 public:
  Page(cairo_t* cr, cairo_font_face_t* face) : cr_(cr) { cairo_set_font_face(cr_, face); }

  // Room for height points more on this page, else the next page.
  void need(double height) {
    if (y_ + height <= kBottom) return;
    cairo_show_page(cr_);
    y_ = kTop;
  }
  void gap(double points) { y_ += points; }
  double y() const { return y_; }

  void text(double x, double y, const std::string& s, double size, Rgb colour = kBlack) {
    cairo_set_font_size(cr_, size);
    colour_(colour);
    cairo_move_to(cr_, x, y);
    cairo_show_text(cr_, s.c_str());
  }
  double width_of(const std::string& s, double size) {
    cairo_set_font_size(cr_, size);
    cairo_text_extents_t e{};
    cairo_text_extents(cr_, s.c_str(), &e);
    return e.x_advance;
  }
  // A line of text at the body size, and the pen below it.
  void line(const std::string& s, Rgb colour = kBlack, double size = kBodySize) {
    need(kLine);
    y_ += kLine;
    text(kLeft, y_, s, size, colour);
  }
  void rule(double x0, double x1, double y, Rgb colour = kBlack, double width = 0.5) {
    colour_(colour);
    cairo_set_line_width(cr_, width);
    cairo_move_to(cr_, x0, y);
    cairo_line_to(cr_, x1, y);
    cairo_stroke(cr_);
  }
  void box(double x, double y, double w, double h, Rgb colour) {
    colour_(colour);
    cairo_rectangle(cr_, x, y, w, h);
    cairo_fill(cr_);
  }
  cairo_t* cr() { return cr_; }
  void colour_(Rgb c) { cairo_set_source_rgb(cr_, c.r, c.g, c.b); }

 private:
  cairo_t* cr_;
  double y_ = kTop;
};

void heading(Page& p, const std::string& text) {
  p.need(3 * kLine);
  p.gap(kLine);
  p.line(text, kBlack, 10.5);
  p.gap(3);
}

std::string month_row(const std::string& month, const std::string& file,
                      const std::string& bookings, const std::string& opening,
                      const std::string& income, const std::string& expense,
                      const std::string& closing, const std::string& verdict) {
  return left(month, 15) + left(file, 13) + right(bookings, 9) + right(opening, 16) +
         right(income, 13) + right(expense, 13) + right(closing, 13) + "  " + verdict;
}

void months_table(Page& p, const ReportData& r) {
  heading(p, "Monate");
  p.line(month_row("Monat", "Datei", "Buchungen", "Anfangsbestand", "Einnahmen", "Ausgaben",
                   "Endbestand", "Prüfung"));
  p.rule(kLeft, kRight, p.y() + 3);
  for (const ReportMonth& m : r.months) {
    if (m.missing) {
      p.line(month_row(m.name, "fehlt", "", "", "", "", "", "Fehler"), kAlarm);
      continue;
    }
    p.line(month_row(m.name, m.file, std::to_string(m.bookings), euro(m.opening), euro(m.income),
                     euro(m.expense), euro(m.closing), m.verdict == "ok" ? "ok" : "Fehler"),
           m.verdict == "ok" ? kBlack : kAlarm);
  }
  p.rule(kLeft, kRight, p.y() + 3);
  p.line(month_row("Jahr " + std::to_string(r.year), "", std::to_string(r.bookings),
                   euro(r.opening), euro(r.income), euro(r.expense), euro(r.closing), ""));
}

void accounts_table(Page& p, const ReportData& r) {
  for (const bool income : {true, false}) {
    heading(p, income ? "Einnahmen nach Konten" : "Ausgaben nach Konten");
    p.line(left("Konto", 10) + left("Name", 56) + right("Summe", 16));
    p.rule(kLeft, kRight, p.y() + 3);
    int64_t sum = 0;
    for (const ReportAccount& a : r.accounts) {
      const int64_t value = income ? a.income : a.expense;
      // An account only of expenses has no line among the incomes.
      if (value == 0 && (income || a.income != 0)) continue;
      sum += value;
      p.line(left(a.account == 0 ? "-" : std::to_string(a.account), 10) +
             left(a.account == 0 ? "ohne Konto" : fitted(a.name, 55), 56) + right(euro(value), 16));
    }
    p.rule(kLeft, kRight, p.y() + 3);
    p.line(left("", 10) + left("Summe", 56) + right(euro(sum), 16));
  }
}

// Income and expense of each month as bars, the closing balance as a line;
// the value axis in euros with a decimal comma.
void chart(Page& p, const ReportData& r) {
  constexpr double kHeight = 170, kBelow = 34;
  heading(p, "Das Jahr im Bild");
  p.need(kHeight + kBelow);
  const double top = p.y() + 8, bottom = top + kHeight;
  int64_t highest = 1;
  for (const ReportMonth& m : r.months)
    highest = std::max({highest, m.income, m.expense, m.closing, m.opening});
  const int64_t step = axis_step(highest);
  const int64_t axis_top = (highest + step - 1) / step * step;
  // The widest label decides where the plot begins.
  double label_width = 0;
  for (int64_t v = 0; v <= axis_top; v += step)
    label_width = std::max(label_width, p.width_of(euro(v) + " €", 7));
  const double x0 = kLeft + label_width + 6, x1 = kRight;
  auto y_of = [&](int64_t v) {
    return bottom - kHeight * static_cast<double>(v) / static_cast<double>(axis_top);
  };
  for (int64_t v = 0; v <= axis_top; v += step) {
    const double y = y_of(v);
    p.rule(x0, x1, y, v == 0 ? kBlack : kLightGrey, v == 0 ? 0.8 : 0.4);
    const std::string label = euro(v) + " €";
    p.text(x0 - 4 - p.width_of(label, 7), y + 2.5, label, 7);
  }
  const double slot = (x1 - x0) / 12, bar = slot * 0.3;
  for (int k = 0; k < 12; ++k) {
    const std::string& name = kShortMonths[k];
    p.text(x0 + slot * (k + 0.5) - p.width_of(name, 7) / 2, bottom + 10, name, 7);
  }
  std::vector<std::pair<double, double>> points;
  for (const ReportMonth& m : r.months) {
    const double x = x0 + slot * (m.month - 1);
    if (m.missing) {
      p.text(x + slot / 2 - p.width_of("fehlt", 6) / 2, bottom - 4, "fehlt", 6, kAlarm);
      continue;
    }
    p.box(x + slot * 0.18, y_of(m.income), bar, bottom - y_of(m.income), kIncome);
    p.box(x + slot * 0.52, y_of(m.expense), bar, bottom - y_of(m.expense), kExpense);
    points.emplace_back(x + slot / 2, y_of(std::clamp<int64_t>(m.closing, 0, axis_top)));
  }
  // The balance line runs through the months given, broken where one is missing.
  cairo_t* cr = p.cr();
  p.colour_(kBalance);
  cairo_set_line_width(cr, 1.6);
  bool drawing = false;
  size_t n = 0;
  for (const ReportMonth& m : r.months) {
    if (m.missing) {
      if (drawing) cairo_stroke(cr);
      drawing = false;
      continue;
    }
    const auto [px, py] = points[n++];
    if (drawing) {
      cairo_line_to(cr, px, py);
    } else {
      cairo_move_to(cr, px, py);
    }
    drawing = true;
  }
  if (drawing) cairo_stroke(cr);
  for (const auto& [px, py] : points) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, px, py, 2, 0, 2 * M_PI);
    cairo_fill(cr);
  }
  // The legend below the months.
  double x = x0;
  const double y = bottom + 24;
  for (const auto& [label, colour, is_line] :
       {std::tuple{"Einnahmen", kIncome, false}, std::tuple{"Ausgaben", kExpense, false},
        std::tuple{"Endbestand", kBalance, true}}) {
    if (is_line) {
      p.rule(x, x + 14, y - 2.5, colour, 1.6);
    } else {
      p.box(x, y - 7, 14, 7, colour);
    }
    p.text(x + 18, y, label, 7);
    x += 18 + p.width_of(label, 7) + 22;
  }
  p.gap(8 + kHeight + kBelow);
}

void signatures(Page& p, const ReportData& r) {
  // The heading stays with the lines to sign.
  p.need(13 * kLine);
  heading(p, "Kassenprüfung");
  p.line("Die Kasse des Jahres " + std::to_string(r.year) +
         " wurde geprüft. Endbestand laut Kassenbuch: " + euro(r.closing) + " EUR.");
  for (int auditor = 1; auditor <= 2; ++auditor) {
    p.gap(3 * kLine);
    const double y = p.y();
    const double middle = (kLeft + kRight) / 2;
    p.rule(kLeft, middle - 20, y, kBlack, 0.6);
    p.rule(middle + 20, kRight, y, kBlack, 0.6);
    p.text(kLeft, y + 10, "Ort, Datum", 7, kGrey);
    p.text(middle + 20, y + 10, "Unterschrift Kassenprüfer/in " + std::to_string(auditor), 7,
           kGrey);
    p.gap(kLine);
  }
}

}  // namespace

std::string write_report_pdf(const ReportData& r, const PdfInfo& info, const PdfSink& sink) {
  return draw_pdf(info, sink, [&](cairo_t* cr, cairo_font_face_t* face) {
    Page p(cr, face);
    p.text(kLeft, p.y(), "Jahresbericht " + std::to_string(r.year), 16);
    p.gap(6);
    // The body's line in characters of the larger size.
    p.line(fitted(r.firm, static_cast<size_t>(kWidestLine * kBodySize / 11)), kBlack, 11);
    if (!r.findings.empty()) {
      p.gap(6);
      p.line("Die Jahresprüfung findet Fehler:", kAlarm, 10);
      for (const std::string& f : r.findings)
        for (const std::string& l : wrapped(f, kWidestLine)) p.line(l, kAlarm);
    } else {
      p.line("Die Jahresprüfung findet keinen Fehler.", kBlack, 8);
    }
    months_table(p, r);
    chart(p, r);
    accounts_table(p, r);
    signatures(p, r);
    cairo_show_page(cr);
  });
}

}  // namespace tb

// --export datev: a year of month files as a DATEV Buchungsstapel, read back
// by Python's csv module in Windows-1252 and checked field by field.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "cli/run_command.h"
#include "export/year_files.h"

namespace tb::test {
namespace {

// Every row as its fields between unit separators, one row a line; the
// file's own line ends must be CR LF.
const char kReadDatev[] = R"(
import csv, sys
data = open(sys.argv[1], 'rb').read()
assert data.count(b'\n') == data.count(b'\r\n'), 'a line end without CR'
rows = list(csv.reader(data.decode('cp1252').split('\r\n')[:-1], delimiter=';', strict=True))
sys.stdout.buffer.write(''.join('\x1f'.join(r) + '\n' for r in rows).encode('utf-8'))
)";

// Takes the text that kReadDatev prints, so it relies on each row ending in '\n'. Empty text gives
// no rows at all.
std::vector<std::vector<std::string>> rows_of(const std::string& text) {
  std::vector<std::vector<std::string>> rows;
  size_t at = 0;
  while (at < text.size()) {
    const size_t end = text.find('\n', at);
    std::vector<std::string> fields;
    const std::string line = text.substr(at, end - at);
    // The loop ends at the last field and not at the last separator, so n separators give n + 1
    // fields: "a\x1f\x1f" becomes "a", "", "". Empty columns at the end of a row therefore count,
    // which the checks for 31 and 125 fields need.
    for (size_t f = 0;;) {
      const size_t sep = line.find('\x1f', f);
      fields.push_back(line.substr(f, sep == std::string::npos ? std::string::npos : sep - f));
      if (sep == std::string::npos) break;
      f = sep + 1;
    }
    rows.push_back(fields);
    at = end + 1;
  }
  return rows;
}

// Two digits for a day or month, as in Belegdatum: 3 gives "03", 12 stays "12".
std::string two(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

// Characters that Windows-1252 has stay, the others are "?".
std::string in_windows_1252(const std::string& text) {
  std::string out = text;
  for (const char* lacking : {"░", "│"})
    for (size_t at; (at = out.find(lacking)) != std::string::npos;) out.replace(at, 3, "?");
  return out;
}

class DatevYear : public ::testing::Test, public YearOnDisk {
 protected:
  // The list is taken by value and extended, so the options come first and the months follow in
  // the order of `year`. The names are relative, which is why the command has to run in `dir`.
  std::vector<std::string> args(std::vector<std::string> a) const {
    for (const YearMonth& m : year) a.push_back(m.file);
    return a;
  }
  // The bytes go through a file because Python must see them undecoded. A bare line feed, a byte
  // outside cp1252 or a malformed quote ends the script with an error before it prints, so the
  // expectation on the status fails and the result has no rows.
  std::vector<std::vector<std::string>> parsed(const std::string& bytes) {
    write_file(dir + "/EXTF_Buchungsstapel_2026_01-12.csv", bytes);
    CommandResult py =
        run_command({"python3", "-c", kReadDatev, "EXTF_Buchungsstapel_2026_01-12.csv"}, dir);
    EXPECT_EQ(py.status, 0) << py.err;
    return rows_of(py.out);
  }
};

TEST_F(DatevYear, EveryFieldOfHeaderHeadingsAndBookingsAsTheFormatHasIt) {
  ASSERT_TRUE(tool_installed("python3")) << "python3 is missing; make test installs it";
  CommandResult r = run_tarumbello(args({"--export", "datev", "--berater", "29098", "--mandant",
                                         "55003", "--skr", "03", "--gegenkonto", "8200"}),
                                   dir);
  ASSERT_EQ(r.status, 0) << r.err;
  // Raw bytes: Windows-1252 umlauts and ß, quoted text fields.
  EXPECT_NE(r.out.find(";\"M\xFCller & S\xF6hne\";"), std::string::npos);
  // Two characters that Windows-1252 lacks give two "?", one each, although the message below
  // names them together.
  EXPECT_NE(r.out.find(";\"\xDF\xBD??\";"), std::string::npos);
  // Doubled quotes can be seen only in the raw bytes, since the csv module undoes them. The same
  // goes for which header fields are quoted at all, checked next.
  EXPECT_NE(r.out.find(";\"Sag \"\"Hallo\"\"\";"), std::string::npos);
  EXPECT_TRUE(r.out.starts_with("\"EXTF\";700;21;\"Buchungsstapel\";13;")) << r.out.substr(0, 80);
  // The character Windows-1252 lacks is named, once for each booking.
  EXPECT_NE(r.err.find("tarumbello: MRZ26.TRM: Buchung 7: \"░│\" gibt es in Windows-1252 nicht, "
                       "im Buchungstext steht \"?\"\n"),
            std::string::npos)
      << r.err;

  const auto rows = parsed(r.out);
  int bookings = 0;
  for (const YearMonth& m : year) bookings += static_cast<int>(m.bookings.size());
  // Header, headings, then one row for each booking. This holds as long as no booking in `year` is
  // 0,00, for such a booking gets no row. It must be an ASSERT, because the loops below index rows
  // by this count.
  ASSERT_EQ(rows.size(), static_cast<size_t>(2 + bookings));

  const std::vector<std::string>& h = rows[0];
  ASSERT_EQ(h.size(), 31u);
  EXPECT_EQ(h[5].size(), 17u) << "erzeugt am: YYYYMMDDHHMMSSmmm";
  EXPECT_TRUE(std::all_of(h[5].begin(), h[5].end(), ::isdigit)) << h[5];
  // Fields are numbered from 1, so field n is h[n - 1]. Field 6, the time of creation, is left out
  // of the table because it differs from run to run; its length and digits are checked above.
  const std::vector<std::pair<size_t, std::string>> header = {
      {1, "EXTF"}, {2, "700"},       {3, "21"},        {4, "Buchungsstapel"},
      {5, "13"},   {7, ""},          {8, "TB"},        {9, "tarumbello"},
      {10, ""},    {11, "29098"},    {12, "55003"},    {13, "20260101"},
      {14, "4"},   {15, "20260101"}, {16, "20261231"}, {17, "Kassenbuch 01-12/2026"},
      {18, ""},    {19, "1"},        {20, ""},         {21, "0"},
      {22, "EUR"}, {23, ""},         {24, ""},         {25, ""},
      {26, ""},    {27, "03"},       {28, ""},         {29, ""},
      {30, ""},    {31, ""}};
  for (const auto& [field, value] : header)
    EXPECT_EQ(h[field - 1], value) << "header field " << field;

  const std::vector<std::string>& headings = rows[1];
  ASSERT_EQ(headings.size(), 125u);
  // A sample of the 125 headings, spread from the first column to the last, so that a heading
  // dropped or added in between shows as a shift.
  const std::vector<std::pair<size_t, std::string>> named = {{1, "Umsatz (ohne Soll/Haben-Kz)"},
                                                             {2, "Soll/Haben-Kennzeichen"},
                                                             {7, "Konto"},
                                                             {8, "Gegenkonto (ohne BU-Schlüssel)"},
                                                             {10, "Belegdatum"},
                                                             {11, "Belegfeld 1"},
                                                             {14, "Buchungstext"},
                                                             {21, "Beleginfo – Art 1"},
                                                             {114, "Festschreibung"},
                                                             {125, "Abw. Skontokonto"}};
  for (const auto& [column, name] : named) EXPECT_EQ(headings[column - 1], name);

  // `row` runs on across the months while `i` starts again with each one. So Belegfeld 1 begins at
  // 1 in every month, and the rows must come in the order in which the months were given.
  size_t row = 2;
  for (const YearMonth& m : year)
    for (size_t i = 0; i < m.bookings.size(); ++i, ++row) {
      const Booking& b = m.bookings[i];
      const std::vector<std::string>& f = rows[row];
      SCOPED_TRACE(m.file + " booking " + std::to_string(i + 1));
      ASSERT_EQ(f.size(), 125u);
      // The columns that carry a value. The amount has no sign, column 2 holds it instead: -250 is
      // expected as 2,50 with "H". Account 0 means none was entered and takes the 8200 given with
      // --gegenkonto.
      const std::vector<std::pair<size_t, std::string>> filled = {
          {1, money(b.amount < 0 ? -b.amount : b.amount)},
          {2, b.amount > 0 ? "S" : "H"},
          {7, "1000"},
          {8, std::to_string(b.account != 0 ? b.account : 8200)},
          {10, two(b.day) + two(m.month)},
          {11, std::to_string(i + 1)},
          {14, in_windows_1252(b.text)}};
      // Goes over all 125 columns and not just the filled ones: a column missing from `filled`
      // must be empty, so a value that slips into a neighbouring column fails twice.
      for (size_t c = 1; c <= 125; ++c) {
        auto it =
            std::find_if(filled.begin(), filled.end(), [&](const auto& p) { return p.first == c; });
        EXPECT_EQ(f[c - 1], it == filled.end() ? "" : it->second) << "column " << c;
      }
    }
}

TEST_F(DatevYear, SkrFourAndTheNumbersOfDatevInfWithTheCommandLineOverThem) {
  // The line ends are mixed on purpose of the check: "1001" is compared exactly below, so a CR
  // left on the value would fail.
  write_file(dir + "/DATEV.INF",
             "# Kanzlei Beispiel\nBerater=1001\r\nMandant=7\nSKR=04\nGegenkonto=6300\n");
  // February is given first, yet the period must start on 20260101 and the first booking row must
  // be January's.
  CommandResult r = run_tarumbello({"--export", "datev", "FEB26.TRM", "JAN26.TRM"}, dir);
  ASSERT_EQ(r.status, 0) << r.err;
  const auto rows = parsed(r.out);
  ASSERT_GE(rows.size(), 3u);
  EXPECT_EQ(rows[0][10], "1001");
  EXPECT_EQ(rows[0][11], "7");
  EXPECT_EQ(rows[0][14], "20260101");
  EXPECT_EQ(rows[0][15], "20260228");
  EXPECT_EQ(rows[0][26], "04");
  // No --kasse is given, so the cash account follows the chart of accounts: 1600 with SKR 04,
  // against 1000 with 03 in the test above.
  EXPECT_EQ(rows[2][6], "1600");
  EXPECT_EQ(rows[2][7], "6300") << "January's first booking has no account";

  // A booking of 0,00 gets no line; a text of more than 60 characters (a
  // file written elsewhere) is cut; both are named.
  const std::string long_text(70, 'x');
  write_file(dir + "/MAI.TRM", month_file("V", 1, "Mai", "2026", 1000,
                                          {{0, 4711, 3, "Null"}, {250, 8400, 4, long_text}}));
  CommandResult odd = run_tarumbello({"--export", "datev", "MAI.TRM"}, dir);
  EXPECT_EQ(odd.status, 0) << odd.err;
  EXPECT_EQ(odd.err,
            "tarumbello: MAI.TRM: Buchung 1 über 0,00 steht nicht im Stapel (DATEV nimmt keinen "
            "Umsatz 0)\ntarumbello: MAI.TRM: Buchung 2: Buchungstext auf 60 Zeichen gekürzt\n");
  const auto o = parsed(odd.out);
  // Header, headings and the one booking that is left.
  ASSERT_EQ(o.size(), 3u);
  EXPECT_EQ(o[2][0], "2,50");
  // The booking keeps its number within the month; leaving out booking 1 does not renumber it.
  EXPECT_EQ(o[2][10], "2");
  EXPECT_EQ(o[2][13], std::string(60, 'x'));

  // DATEV.INF still says Mandant=7, so 12 shows that the option wins. A single month is titled
  // "05/2026", without a range.
  CommandResult given =
      run_tarumbello({"--export", "datev", "--mandant", "12", "--kasse", "1610", "MAI26.TRM"}, dir);
  ASSERT_EQ(given.status, 0) << given.err;
  const auto g = parsed(given.out);
  EXPECT_EQ(g[0][11], "12");
  EXPECT_EQ(g[0][16], "Kassenbuch 05/2026");
  EXPECT_EQ(g[2][6], "1610");
}

// Festschreibung 1 only when every month of the file is closed with --lock
// and still holds the bytes it was closed with.
TEST_F(DatevYear, FestschreibungOnlyWhenEveryMonthGivenIsClosed) {
  write_file(dir + "/DATEV.INF", "Berater=29098\nMandant=55003\nSKR=03\nGegenkonto=8200\n");
  // Exports the given months and returns header field 21. It expects status 0, so it does not suit
  // the changed month further down, which ends with 3. "(none)" turns an export without rows into
  // a failed comparison instead of an index past the end.
  auto festschreibung = [&](const std::vector<std::string>& months) {
    std::vector<std::string> a = {"--export", "datev"};
    a.insert(a.end(), months.begin(), months.end());
    CommandResult r = run_tarumbello(a, dir);
    EXPECT_EQ(r.status, 0) << r.err;
    const auto rows = parsed(r.out);
    return rows.empty() ? std::string("(none)") : rows[0][20];
  };
  EXPECT_EQ(festschreibung({"JAN26.TRM", "FEB26.TRM"}), "0");
  CommandResult lock = run_tarumbello({"--lock", "JAN26.TRM"}, dir);
  ASSERT_EQ(lock.status, 0) << lock.err;
  // The steps build on each other through the files in `dir`: one closed month of two still gives
  // 0, the closed one alone gives 1.
  EXPECT_EQ(festschreibung({"JAN26.TRM", "FEB26.TRM"}), "0");
  EXPECT_EQ(festschreibung({"JAN26.TRM"}), "1");
  ASSERT_EQ(run_tarumbello({"--lock", "FEB26.TRM"}, dir).status, 0);
  EXPECT_EQ(festschreibung({"FEB26.TRM", "JAN26.TRM"}), "1");

  // Changed after its closing (here a text retyped elsewhere): the batch is
  // written open, and the export says why, with the status of a finding.
  YearMonth january = year[0];
  // `january` is a copy, so `year` keeps the old text.
  january.bookings[0].text = "Einlage Kasse";
  rewrite(january);
  // Status 3 goes with a complete batch: the rows are still written, with the changed text, and
  // just the mark falls back to 0.
  CommandResult changed = run_tarumbello({"--export", "datev", "JAN26.TRM", "FEB26.TRM"}, dir);
  EXPECT_EQ(changed.status, 3);
  EXPECT_NE(changed.err.find("tarumbello: JAN26.TRM festgeschrieben am "), std::string::npos)
      << changed.err;
  EXPECT_NE(changed.err.find(", danach verändert: der Buchungsstapel ist nicht festgeschrieben\n"),
            std::string::npos)
      << changed.err;
  EXPECT_EQ(changed.err.find("FEB26.TRM"), std::string::npos) << changed.err;
  const auto rows = parsed(changed.out);
  ASSERT_GT(rows.size(), 2U);
  EXPECT_EQ(rows[0][20], "0");
  EXPECT_EQ(rows[2][13], "Einlage Kasse");
}

TEST_F(DatevYear, WhatKeepsMonthsFromABuchungsstapelIsRefusedNamingIt) {
  write_file(dir + "/JAN27.TRM",
             month_file("Müller & Söhne", 40, "Januar", "2027", 0, {{100, 8400, 3, "x"}}));
  // Everything both cases need except a Gegenkonto, so that each fails for its own reason alone.
  const std::vector<std::string> numbers = {"--berater", "29098", "--mandant",
                                            "55003",     "--skr", "03"};
  const struct {
    std::vector<std::string> args;
    std::string err;
  } cases[] = {
      {{"JAN26.TRM"},
       "tarumbello: JAN26.TRM: Buchung 1 hat kein Konto (--gegenkonto N nimmt N dafür)\n"},
      {{"--gegenkonto", "8200", "DEZ26.TRM", "JAN27.TRM"},
       "tarumbello: JAN27.TRM: Januar 2027 liegt nicht im Wirtschaftsjahr 2026 von DEZ26.TRM "
       "(ein Buchungsstapel je Wirtschaftsjahr)\n"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> a = {"--export", "datev"};
    a.insert(a.end(), numbers.begin(), numbers.end());
    a.insert(a.end(), c.args.begin(), c.args.end());
    CommandResult r = run_tarumbello(a, dir);
    EXPECT_EQ(r.status, 1) << c.err;
    // A refused export leaves standard output empty, with no header or part of a batch.
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, c.err);
  }
  // Without a DATEV.INF here, Berater and Mandant are both missing. All three problems are named
  // in one run, and the 5 appears as two digits, "05".
  CommandResult none = run_tarumbello({"--export", "datev", "--skr", "5", "FEB26.TRM"}, dir);
  EXPECT_EQ(none.status, 1);
  EXPECT_EQ(none.err,
            "tarumbello: Beraternummer fehlt (--berater N, 1001 bis 9999999)\n"
            "tarumbello: Mandantennummer fehlt (--mandant N, 1 bis 99999)\n"
            "tarumbello: Kontenrahmen 05 ist weder 03 noch 04\n");
  // An option that does not belong to the csv format is wrong use and gives 2, whereas months or
  // numbers that make no batch give 1.
  CommandResult csv_option = run_tarumbello({"--export", "csv", "--skr", "03", "FEB26.TRM"}, dir);
  EXPECT_EQ(csv_option.status, 2);
}

}  // namespace
}  // namespace tb::test

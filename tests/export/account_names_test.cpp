// KONTEN.TXT read: names in UTF-8 or code page 437, lines that are no
// account named.
#include "export/account_names.h"

#include <gtest/gtest.h>

namespace tb {
namespace {

TEST(AccountNames, LinesOfBothCodePagesAndTheLinesThatAreNoAccount) {
  const struct {
    const char* bytes;
    std::map<int32_t, std::string> names;
    std::vector<std::string> problems;
  } cases[] = {
      {"4730;Porto\n8400 ;  Erlöse \r\n", {{4730, "Porto"}, {8400, "Erlöse"}}, {}},
      // ö is 0x94 in code page 437, Ä 0x8E; a byte-order mark is no part of the first line.
      {"\xEF\xBB\xBF"
       "1;Kasse\n",
       {{1, "Kasse"}},
       {}},
      {"8400;Erl\x94se\r\n4000;\x8E"
       "nderung\r\n",
       {{8400, "Erlöse"}, {4000, "Änderung"}},
       {}},
      {"\n\n4730;Porto\n\n", {{4730, "Porto"}}, {}},
      {"Porto\n4730\n4730;\n0;Null\n12345678;Zu lang\n-5;Minus\nx1;y\n47 30;Blank\n1;Ok",
       {{1, "Ok"}},
       {"K: Zeile 1 ist kein Konto (Nummer;Name)", "K: Zeile 2 ist kein Konto (Nummer;Name)",
        "K: Zeile 3 ist kein Konto (Nummer;Name)", "K: Zeile 4 ist kein Konto (Nummer;Name)",
        "K: Zeile 5 ist kein Konto (Nummer;Name)", "K: Zeile 6 ist kein Konto (Nummer;Name)",
        "K: Zeile 7 ist kein Konto (Nummer;Name)", "K: Zeile 8 ist kein Konto (Nummer;Name)"}},
      {"4730;Porto\n4730;Briefe\n",
       {{4730, "Porto"}},
       {"K: Zeile 2: Konto 4730 steht schon davor"}},
      {"4730;Por\tto\n9999999;Letztes\n",
       {{9999999, "Letztes"}},
       {"K: Zeile 1 ist kein Konto (Nummer;Name)"}},
  };
  for (const auto& c : cases) {
    const AccountNames a = parse_account_names(c.bytes, "K");
    EXPECT_EQ(a.names, c.names) << c.bytes;
    EXPECT_EQ(a.problems, c.problems) << c.bytes;
  }
  const AccountNames a = parse_account_names("4730;Porto\n", "K");
  EXPECT_EQ(account_name(a, 4730), "Porto");
  EXPECT_EQ(account_name(a, 4731), "");
}

}  // namespace
}  // namespace tb

/*
 * Runs save_key_file and load_key_file through their file dialogs with scripted keys, on a host
 * directory that stands for C:\KASSE\. The tests check the bytes on disk, the key texts in the
 * program state, the returned file name and the screen. They also cover cancelling, overwriting
 * and disk errors, and that working in another directory leaves data_dir as it was.
 */
#include "fkeys/key_files.h"

#include <cerrno>
#include <filesystem>

#include "../filedialog/dialog_fixture.h"

namespace tb::test {
namespace {

class KeyFiles : public DialogFixture {
 protected:
  Bytes key_file_name;

  // Each text carries its own number, so a line written in the wrong order or a text replaced by
  // mistake shows up in the comparison.
  KeyFiles() {
    p.data_dir = "C:\\KASSE\\";
    for (int i = 0; i < 9; ++i) p.fkey_text[i] = "Text " + std::to_string(i + 1);
  }
  // The tests expect true when the save came to an end, and false when it was still waiting for a
  // key as the script ran out.
  bool save(std::string_view script) {
    return run(script, [&] { save_key_file(p, key_file_name); });
  }
  bool load(std::string_view script) {
    return run(script, [&] { load_key_file(p, key_file_name); });
  }
  static std::string nine_lines(const char* prefix) {
    std::string s;
    for (int i = 1; i <= 9; ++i) s += std::string(prefix) + std::to_string(i) + "\r\n";
    return s;
  }
};

TEST_F(KeyFiles, SaveWritesNineTextLinesUnderTheNormalisedName) {
  const struct {
    const char* typed;
    const char* host;
  } cases[] = {{"BUERO", "BUERO.FTS"}, {"BUERO.TXT", "BUERO.FTS"}, {"LAD EN", "LADEN.FTS"}};
  for (const auto& c : cases) {
    // The name is both input and result: a name left from the previous round would already stand
    // in the dialog's name field.
    key_file_name.clear();
    EXPECT_TRUE(save(std::string(c.typed) + "{Enter}")) << c.typed;
    EXPECT_EQ(key_file_name, c.host) << c.typed;
    EXPECT_EQ(read_file(host("kasse/") + c.host), nine_lines("Text ")) << c.typed;
    // Two of the cases end in BUERO.FTS, and a file left behind would bring up the overwrite
    // question, for which the script has no answer.
    std::filesystem::remove(host("kasse/") + c.host);
  }
  EXPECT_EQ(p.data_dir, "C:\\KASSE\\");
}

TEST_F(KeyFiles, NineEmptyTextsAreEighteenBytes) {
  p.fkey_text = {};
  // An empty text still takes a line of its own, so nine line ends of two bytes make 18 bytes.
  EXPECT_TRUE(save("LEER{Enter}"));
  EXPECT_EQ(read_file(host("kasse/LEER.FTS")), "\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n");
}

TEST_F(KeyFiles, SaveDialogIsTheSaveModeAtRowFourColumnFourWithTheKeyFileName) {
  key_file_name = "BUERO.FTS";
  file("kasse/A.FTS");
  file("kasse/A.TRM");
  EXPECT_FALSE(save(""));
  EXPECT_EQ(text(4, 4, 31), "█───────" + std::string(" Dateiauswahl ") + "────────█");
  EXPECT_EQ(text(6, 5, 29), " Name: BUERO.FTS             ");
}

TEST_F(KeyFiles, ListShowsOnlyKeyFiles) {
  file("kasse/A.FTS");
  file("kasse/A.TRM");
  EXPECT_FALSE(load(""));
  // Open mode at row 4, column 4: the list starts on screen row 8.
  EXPECT_EQ(text(8, 12, 13), "[ Laufwerk ] ");
  EXPECT_EQ(text(9, 12, 13), "..\\" + spaces(10));
  EXPECT_EQ(text(10, 12, 13), "A.FTS" + spaces(8));
  EXPECT_EQ(text(11, 12, 13), spaces(13));
  EXPECT_EQ(text(6, 5, 29), "      Abbruch mit Esc        ");
}

TEST_F(KeyFiles, SavingElsewhereLeavesTheDataDirectory) {
  dir("kasse/ARCHIV");
  // Esc moves from the name field to the list. Two Downs pass the drive entry and the parent
  // directory to reach ARCHIV, and Enter opens it before the name is typed.
  EXPECT_TRUE(save("{Esc}{Down}{Down}{Enter}KEYS{Enter}"));
  EXPECT_EQ(read_file(host("kasse/ARCHIV/KEYS.FTS")), nine_lines("Text "));
  EXPECT_EQ(p.data_dir, "C:\\KASSE\\");
}

TEST_F(KeyFiles, EscCancelsTheSave) {
  key_file_name = "BUERO.FTS";
  // The first Esc only leaves the name field; the second leaves the dialog. The name set
  // beforehand is then emptied, not kept.
  EXPECT_TRUE(save("{Esc}{Esc}"));
  EXPECT_EQ(key_file_name, "");
  EXPECT_FALSE(file_exists(host("kasse/BUERO.FTS")));
}

TEST_F(KeyFiles, OverwriteAnsweredNoChangesNothing) {
  file("kasse/BUERO.FTS", "alt\r\n");
  EXPECT_TRUE(save("BUERO{Enter}N{Esc}{Esc}"));
  EXPECT_EQ(read_file(host("kasse/BUERO.FTS")), "alt\r\n");
  EXPECT_EQ(s.plat.beeps, 1);
}

TEST_F(KeyFiles, OverwriteAnsweredYesReplaces) {
  file("kasse/BUERO.FTS", "alt\r\n");
  EXPECT_TRUE(save("BUERO{Enter}J"));
  EXPECT_EQ(read_file(host("kasse/BUERO.FTS")), nine_lines("Text "));
}

TEST_F(KeyFiles, NameThatCannotBeWrittenShowsTheMessageThenTheDialog) {
  EXPECT_FALSE(save("NOPE\\KEYS{Enter}{Enter}"));
  // After the message is dismissed, the dialog returns with the rejected name, now with its
  // extension added.
  EXPECT_EQ(text(6, 5, 20), " Name: NOPE\\KEYS.FTS");
  EXPECT_EQ(s.plat.beeps, 1);
}

TEST_F(KeyFiles, FailingWriteKeepsTheOldKeyFile) {
  file("kasse/BUERO.FTS", "alt\r\n");
  // The disk fails only after the overwrite was confirmed with J. The old bytes must survive even
  // then, so the existing file may not be lost before the new contents are written.
  s.plat.disk_write_errno = ENOSPC;
  EXPECT_FALSE(save("BUERO{Enter}J"));
  EXPECT_EQ(text(23, 12, 56), "Falscher Dateiname oder Laufwerksfehler weiter mit ENTER");
  EXPECT_EQ(read_file(host("kasse/BUERO.FTS")), "alt\r\n");
}

TEST_F(KeyFiles, StarTextsSurviveASaveAndALoad) {
  p.fkey_text[0] = "Porto*";
  p.fkey_text[8] = "*";
  EXPECT_TRUE(save("STERN{Enter}"));
  const auto saved = p.fkey_text;
  p.fkey_text = {};
  key_file_name.clear();
  // Two Downs pass the drive and parent entries, so Enter picks the first file in the list.
  EXPECT_TRUE(load("{Down}{Down}{Enter}"));
  EXPECT_EQ(key_file_name, "STERN.FTS");
  EXPECT_EQ(p.fkey_text, saved);
}

TEST_F(KeyFiles, LoadOfAShortFileLeavesTheLaterTexts) {
  // Commas, quotes and leading blanks belong to the text, since each line is taken whole. With
  // three lines in the file, texts 4 to 9 keep their values.
  file("kasse/KURZ.FTS", "eins\r\nzwei, drei\r\n  \"vier\"\r\n");
  EXPECT_TRUE(load("{Down}{Down}{Enter}"));
  EXPECT_EQ(p.fkey_text[0], "eins");
  EXPECT_EQ(p.fkey_text[1], "zwei, drei");
  EXPECT_EQ(p.fkey_text[2], "  \"vier\"");
  EXPECT_EQ(p.fkey_text[3], "Text 4");
  EXPECT_EQ(p.fkey_text[8], "Text 9");
}

TEST_F(KeyFiles, LoadReadsNoMoreThanNineLines) {
  file("kasse/LANG.FTS", nine_lines("Neu ") + "zehn\r\n");
  EXPECT_TRUE(load("{Down}{Down}{Enter}"));
  EXPECT_EQ(p.fkey_text[8], "Neu 9");
}

TEST_F(KeyFiles, LoadFromAnotherDirectoryLeavesTheDataDirectory) {
  file("kasse/ARCHIV/ALT.FTS", nine_lines("Alt "));
  // The first three keys open ARCHIV; the same three then choose ALT.FTS inside it.
  EXPECT_TRUE(load("{Down}{Down}{Enter}{Down}{Down}{Enter}"));
  EXPECT_EQ(p.fkey_text[0], "Alt 1");
  EXPECT_EQ(key_file_name, "ALT.FTS");
  EXPECT_EQ(p.data_dir, "C:\\KASSE\\");
  EXPECT_EQ(s.plat.fs.current_dir('C'), "C:\\KASSE");
}

TEST_F(KeyFiles, EscCancelsTheLoad) {
  file("kasse/BUERO.FTS", nine_lines("Neu "));
  EXPECT_TRUE(load("{Esc}"));
  EXPECT_EQ(p.fkey_text[0], "Text 1");
}

TEST_F(KeyFiles, UnreadableKeyFileShowsTheMessageThenTheDialog) {
  file("kasse/WEG.FTS", nine_lines("Neu "));
  // The file disappears after both Downs and before Enter is taken, so it is still listed but can
  // no longer be opened.
  s.plat.on_poll = [&] {
    if (s.plat.keys_taken == 2) std::filesystem::remove(host("kasse/WEG.FTS"));
  };
  EXPECT_FALSE(load("{Down}{Down}{Enter}"));
  EXPECT_EQ(text(23, 12, 56), "Falscher Dateiname oder Laufwerksfehler weiter mit ENTER");
}

TEST_F(KeyFiles, AfterTheMessageTheLoadDialogComesBack) {
  file("kasse/WEG.FTS", nine_lines("Neu "));
  s.plat.on_poll = [&] {
    if (s.plat.keys_taken == 2) std::filesystem::remove(host("kasse/WEG.FTS"));
  };
  // The second Enter dismisses the message, and Esc then closes the dialog that came back.
  EXPECT_TRUE(load("{Down}{Down}{Enter}{Enter}{Esc}"));
  EXPECT_EQ(p.fkey_text[0], "Text 1");
  EXPECT_EQ(p.windows.count, 0);
}

}  // namespace
}  // namespace tb::test

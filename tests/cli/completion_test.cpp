// The bash completion, in bash with bash-completion as a user's shell has
// them: the options, the values of --export and --printer-type, month files
// in any case of .TRM and folders where a command reads months (no hidden
// file, which the commands refuse), the folder to work in otherwise.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "harness.h"
#include "process.h"

namespace tb::test {
namespace {

const char kBashCompletion[] = "/usr/share/bash-completion/bash_completion";

// Completes the command line `line` (the word under the cursor is its last,
// empty after a blank) in folder dir with the completion script, as bash
// does at Tab: what it offers, sorted, one per line.
std::string completed(const std::string& script, const std::string& dir, const std::string& line) {
  const char kComplete[] = R"(
source "$1" && source "$2" && cd "$3" || exit 9
COMP_LINE=$4 COMP_POINT=${#4}
read -ra COMP_WORDS <<<"$4"
[[ $4 == *' ' ]] && COMP_WORDS+=('')
COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
_tarumbello tarumbello "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
((${#COMPREPLY[@]})) && printf '%s\n' "${COMPREPLY[@]}" | LC_ALL=C sort
exit 0
)";
  Finished f =
      run_process({"bash", "--norc", "-c", kComplete, "bash", kBashCompletion, script, dir, line});
  EXPECT_EQ(f.status, 0) << line << ": " << f.err;
  return f.out;
}

TEST(Completion, OptionsValuesMonthFilesAndFolders) {
  ASSERT_TRUE(file_exists(kBashCompletion)) << "bash-completion is missing; make test installs it";
  TempDir tmp;
  for (const char* file : {"MAI26.TRM", "juni26.trm", "Juli 26.Trm", "Notiz.txt", ".versteckt.TRM"})
    write_file(tmp.path + "/" + file, "");
  make_dirs(tmp.path + "/Archiv");
  const std::string script =
      std::string(TARUMBELLO_SOURCE_DIR) + "/packaging/tarumbello-completion.bash";
  const struct {
    std::string line;
    std::string offered;
  } cases[] = {
      {"tarumbello --p", "--pdf\n--print\n--printer-type\n"},
      {"tarumbello -",
       "--berater\n--check\n--export\n--gegenkonto\n--help\n--info\n--kasse\n--lock\n--log\n"
       "--mandant\n--output\n--pdf\n--print\n--printer-type\n--report\n--skr\n--title\n"
       "--version\n"},
      {"tarumbello --export ", "csv\ndatev\njournal\n"},
      {"tarumbello --export datev --skr ", "03\n04\n"},
      {"tarumbello --report -o x.pdf M", "MAI26.TRM\n"},
      {"tarumbello --export=j", "journal\n"},
      {"tarumbello --print --printer-type ", "1\n2\n3\n"},
      {"tarumbello --title ", ""},
      // Month files and folders where months are read, in any case of .TRM.
      {"tarumbello --print ", "Archiv\nJuli 26.Trm\nMAI26.TRM\njuni26.trm\n"},
      {"tarumbello --print --printer-type 2 M", "MAI26.TRM\n"},
      {"tarumbello --export csv ", "Archiv\nJuli 26.Trm\nMAI26.TRM\njuni26.trm\n"},
      {"tarumbello --check MAI26.TRM j", "juni26.trm\n"},
      {"tarumbello --log ", "Archiv\nJuli 26.Trm\nMAI26.TRM\njuni26.trm\n"},
      {"tarumbello --lock MAI26.TRM J", "Juli 26.Trm\n"},
      // Any file as a destination, as the shell offers files; the folder to
      // work in.
      {"tarumbello --print -o ",
       ".versteckt.TRM\nArchiv\nJuli 26.Trm\nMAI26.TRM\nNotiz.txt\njuni26.trm\n"},
      {"tarumbello ", "Archiv\n"},
      {"tarumbello --info ", "Archiv\n"},
  };
  for (const auto& c : cases) EXPECT_EQ(completed(script, tmp.path, c.line), c.offered) << c.line;
}

}  // namespace
}  // namespace tb::test

/*
 * Turns common errno values into fixed German phrases, some shared: a full disk and a used-up
 * quota read alike. Other numbers fall back to the text of strerror, copied into the returned
 * string.
 */
#include "cli/reason.h"

#include <cerrno>
#include <cstring>

namespace tb::cli {

std::string reason(int error_number) {
  switch (error_number) {
    case ENOENT:
      return "gibt es nicht";
    case ENOTDIR:
      return "ist kein Ordner";
    case EISDIR:
      return "ist ein Ordner";
    case EACCES:
    case EPERM:
      return "keine Berechtigung";
    case EROFS:
      return "nur lesbar";
    case ENOSPC:
    case EDQUOT:
      return "kein Platz mehr";
    case ENAMETOOLONG:
      return "Name zu lang";
    case ELOOP:
      return "zu viele symbolische Verknüpfungen";
    default:
      return std::strerror(error_number);
  }
}

}  // namespace tb::cli

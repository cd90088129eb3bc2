#pragma once
// The subject of a PDF as its document information holds it (where the
// PDF maker of this program puts a statement's source): a literal string
// or a hexadecimal one, in PDFDocEncoding or UTF-16BE, given as UTF-8.
#include <string>
#include <string_view>

namespace tb {

// False when the PDF has no subject in a document information dictionary
// written out in the open (as cairo writes it).
bool pdf_subject(std::string_view pdf, std::string& subject);

}  // namespace tb

#pragma once
// The zip library's failures in the words of this program: what went wrong
// with the archive, in Russian. The library's own text goes to the log.
#include <QString>

namespace office {

// zipCode: the library's error code (ZIP_ER_*); libraryText: its own text.
QString zipFailureText(int zipCode, const char* libraryText);

} // namespace office

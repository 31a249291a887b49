#pragma once
#include <QString>

namespace office {

// True when the file is open in an office program (its lock file lies beside
// it: LibreOffice's ".~lock.NAME#", Word's "~$" owner file) or when it
// cannot be opened for writing. A file that does not exist is not locked.
bool IsFileLocked(const QString& path);

} // namespace office

#pragma once
#include "platform/db/database.h"

namespace db {

// A database whose page writes are forced to disk writes them through the
// system's cache during a bulk write (with forced writes such a write waits
// on the disk for most of its time), and is switched back by restore() or at
// the end, its file then flushed. Switching needs the owner or SYSDBA:
// anyone else writes with the mode as it is.
class RelaxedWrites {
public:
    // forcedBefore: the writes are to be forced at the end even when found
    // relaxed (a holder killed before it could switch them back).
    RelaxedWrites(Database& base, const ConnectParams& params, bool forcedBefore = false);
    ~RelaxedWrites();
    RelaxedWrites(const RelaxedWrites&) = delete;
    RelaxedWrites& operator=(const RelaxedWrites&) = delete;

    // Whether the writes are relaxed now and to be forced again.
    bool relaxed() const { return relaxed_; }
    // Forces the writes again and flushes the file; false when the switch failed.
    bool restore();

private:
    bool switchTo(int forced);

    ConnectParams params_;
    bool relaxed_ = false;
};

} // namespace db

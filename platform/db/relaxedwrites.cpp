#include "platform/db/relaxedwrites.h"

#include <QFile>

#ifndef Q_OS_WIN
#include <unistd.h>
#endif

namespace db {

RelaxedWrites::RelaxedWrites(Database& base, const ConnectParams& params, bool forcedBefore) : params_(params)
{
    try {
        if ((base.forcedWrites() || forcedBefore) && switchTo(0))
            relaxed_ = true;
    } catch (const Error&) {
    }
}

RelaxedWrites::~RelaxedWrites()
{
    restore();
}

bool RelaxedWrites::switchTo(int forced)
{
    ConnectParams p = params_;
    p.forcedWrites = forced;
    try {
        Database d(p);
        d.connect();
        d.disconnect();
        return true;
    } catch (const Error&) {
        return false;
    }
}

bool RelaxedWrites::restore()
{
    if (!relaxed_)
        return true;
    if (!switchTo(1))
        return false;
    relaxed_ = false;
#ifndef Q_OS_WIN
    // What the engine wrote through the cache reaches the disk now (a
    // database on a server flushes its own).
    QFile f(params_.path);
    if (f.open(QIODevice::ReadOnly))
        ::fsync(f.handle());
#endif
    return true;
}

} // namespace db

/*
 * Binds statement parameters from a map and turns a failed sheet operation into an exception.
 */
#include "reports/buildsteps.h"

#include "platform/office/excel.h"

#include <stdexcept>

namespace reports {

void bindByName(db::Statement& st, const QVariantMap& params)
{
    // Looping over the statement's names leaves surplus map entries unused, so one map can serve
    // several statements.
    for (const QString& name : st.paramNames())
        st.setParam(name, params.value(name));
}

void requireSheet(bool done, const QString& what)
{
    if (done)
        return;
    const QString reason = office::ExcelLastError();
    throw std::runtime_error((QStringLiteral("Не удалось заполнить бланк отчета: ") + what +
                              (reason.isEmpty() ? QString() : QStringLiteral("\n") + reason))
                                 .toStdString());
}

} // namespace reports

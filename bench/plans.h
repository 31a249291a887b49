#pragma once
// What the plan of a statement reads: the tables it reads whole, found in
// the engine's detailed plan ("Table "X" as "A" Full Scan"), the small
// reference tables (departments, inspection types, classifiers) aside.
#include <QRegularExpression>
#include <QStringList>

namespace benchplans {

inline QStringList readWhole(const QString& detailedPlan)
{
    static const QStringList small{
        QStringLiteral("DISP_RAION"), QStringLiteral("MASTER"),      QStringLiteral("AGS_TEM"),
        QStringLiteral("AGS_AGIT"),   QStringLiteral("AGS_PPA"),     QStringLiteral("PROBAS"),
        QStringLiteral("AGS_PRED"),   QStringLiteral("AGS_PRIC"),    QStringLiteral("AGS_MEST"),
        QStringLiteral("AGS_REZ"),    QStringLiteral("AGS_VID_CHS"), QStringLiteral("AGS_SCALE_CHS")};
    static const QRegularExpression scan(QStringLiteral("Table \"(\\w+)\"(?: as \"([^\"]+)\")? Full Scan"));
    QStringList out;
    for (auto it = scan.globalMatch(detailedPlan); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        if (!small.contains(m.captured(1)))
            out << m.captured(1) + (m.captured(2).isEmpty() ? QString() : QLatin1Char(' ') + m.captured(2));
    }
    return out;
}

} // namespace benchplans

/*
 * Keeps the chosen kind codes as a list without repeats and turns them into an SQL condition whose
 * values travel as named parameters.
 */
#include "shell/objectkinds.h"

#include <QStringList>

ObjectKinds ObjectKindFilter;

void ObjectKinds::set(const QList<int>& codes)
{
    codes_.clear();
    for (int c : codes)
        if (c >= 1 && c <= 999 && !codes_.contains(c))
            codes_ << c;
}

QString ObjectKinds::condition(const QString& column, const QString& prefix, QVariantMap& params) const
{
    if (codes_.isEmpty())
        return {};
    QStringList terms;
    // With prefix K, codes 12 and 45 give :K0 = "12" and :K1 = "45".
    for (int i = 0; i < codes_.size(); ++i) {
        const QString name = prefix + QString::number(i);
        terms << column + QStringLiteral(" starting with :") + name;
        params.insert(name, QString::number(codes_[i]));
    }
    return QStringLiteral(" and (") + terms.join(QStringLiteral(" or ")) + QLatin1Char(')');
}

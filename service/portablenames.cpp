// A value a carried row names a register row by (an organisation's INN, an
// inspector's short name), written as the office names that row now.
#include "service/portabletransfer.h"

#include "service/portablechanges.h"

#include <set>

namespace portable {

namespace {

// A register whose rows records name by a value, and the words that say why
// a value cannot be written (%1 the value).
struct Register {
    QString table;
    QString valueColumn; // what records name a row by
    QStringList key;     // the row's key, the same in the copy and the office
    QString added;       // the copy made the row (or changed its key)
    QString gone;        // the office no longer has the row
    QString unknown;     // a copy that recorded nothing at its build names what the office does not hold
    QString place;       // the register, in "в <place> мобильной базы"
};

const Register& registerOf(NamedByValue kind)
{
    static const Register organisations{
        QStringLiteral("OB_ORGANIZ"),
        QStringLiteral("INN"),
        {QStringLiteral("COD"), QStringLiteral("ID_RAION")},
        QStringLiteral("организация с ИНН %1 добавлена в реестр ЮЛ/ИП мобильной базы и в основную базу не переносится"),
        QStringLiteral("организация с ИНН %1 удалена из реестра ЮЛ/ИП основной базы"),
        QStringLiteral("организации с ИНН %1 нет в реестре ЮЛ/ИП основной базы, а мобильная база сформирована без "
                       "записи её исходного состояния"),
        QStringLiteral("реестре ЮЛ/ИП")};
    static const Register inspectors{
        QStringLiteral("FIO"),
        QStringLiteral("TMP"),
        {QStringLiteral("ID_RAION"), QStringLiteral("F_PASSWORD")},
        QStringLiteral("инспектор «%1» добавлен в мобильной базе или там изменён его пароль, в основной базе его нет"),
        QStringLiteral("инспектора «%1» нет в основной базе: он удалён или там изменён его пароль"),
        QStringLiteral("инспектора «%1» нет в основной базе, а мобильная база сформирована без записи её исходного "
                       "состояния"),
        QStringLiteral("справочнике инспекторов")};
    return kind == NamedByValue::Inspector ? inspectors : organisations;
}

} // namespace

QVariant Transfer::officeName(NamedByValue kind, const QVariant& raion, const QVariant& value, const QString& label,
                              const QString& column)
{
    if (kind == NamedByValue::Nothing || value.isNull())
        return value;
    const QString text = value.toString().trimmed();
    if (text.isEmpty())
        return value;
    const Register& r = registerOf(kind);
    if (!builtRows_)
        builtRows_ = std::make_unique<BuiltRows>(portable_, portableRead_,
                                                 QStringList{registerOf(NamedByValue::Organisation).table,
                                                             registerOf(NamedByValue::Inspector).table});
    // The copy's rows of that value: of the row's department, else of any.
    const QString byValue = r.valueColumn + QStringLiteral("=:V");
    std::vector<BuiltRows::Row> rows = builtRows_->rows(r.table, QStringLiteral("ID_RAION=:R and ") + byValue,
                                                        {{QStringLiteral("R"), raion}, {QStringLiteral("V"), value}});
    if (rows.empty())
        rows = builtRows_->rows(r.table, byValue, {{QStringLiteral("V"), value}});
    if (rows.empty())
        return value; // typed by hand, or named from elsewhere: a value only
    const QString where = label + QStringLiteral(", ") + column + QStringLiteral(": ");
    std::set<QString> names;
    QVariant out;
    for (const BuiltRows::Row& row : rows) {
        if (!row.held) {
            // A row the copy cannot tell for the office's: the value stays when the office's register holds it.
            // (An inspector is named within his department, an organisation in any.)
            const bool inDepartment = kind == NamedByValue::Inspector;
            if (!mainHas(QStringLiteral("select first 1 1 from ") + r.table + QStringLiteral(" where ") + byValue +
                             (inDepartment ? QStringLiteral(" and ID_RAION=:R") : QString()),
                         inDepartment ? QVariantMap{{QStringLiteral("V"), value}, {QStringLiteral("R"), raion}}
                                      : QVariantMap{{QStringLiteral("V"), value}}))
                throw db::Error(where + (builtRows_->recorded() ? r.added : r.unknown).arg(text));
            out = value;
            names.insert(out.toString());
            continue;
        }
        // Locked until the document's write ends: a correction of the office's meanwhile waits for it.
        QVariantList key;
        for (const QString& k : r.key)
            key << row.values.value(k);
        const QVariantMap there = main_.lockRow(mainWrite_, r.table, r.key, key);
        out = there.value(r.valueColumn);
        if (there.isEmpty())
            throw db::Error(where + r.gone.arg(text));
        names.insert(out.toString());
    }
    if (names.size() > 1)
        throw db::Error(where + QStringLiteral("в ") + r.place + QStringLiteral(" мобильной базы несколько записей «") +
                        text + QStringLiteral("», а в основной базе они названы по-разному"));
    return out;
}

} // namespace portable

#include "organisations/orginn.h"

#include "organisations/orgregister.h"
#include "platform/db/statement.h"
#include "schema/ownership.h"
#include "shell/datamodule.h"
#include "shell/documentsfollow.h"

namespace orgs {

namespace {

const QString kUnchanged = QStringLiteral("ИНН не изменен.");

// Other organisations with the INN: of the department, or (otherDepartments)
// of any other department.
qint64 othersWithInn(db::Database& db, db::Transaction& t, int idRaion, const QVariant& cod, const QString& inn,
                     bool otherDepartments)
{
    db::Statement q(db, t,
                    otherDepartments
                        ? QStringLiteral("select count(*) from OB_ORGANIZ where INN=:INN and ID_RAION<>:R")
                        : QStringLiteral("select count(*) from OB_ORGANIZ where INN=:INN and ID_RAION=:R and COD<>:C"));
    q.setParam(QStringLiteral("INN"), inn);
    q.setParam(QStringLiteral("R"), idRaion);
    if (!otherDepartments)
        q.setParam(QStringLiteral("C"), cod);
    q.execute();
    const qint64 n = q.value(0).toLongLong();
    q.close();
    return n;
}

} // namespace

qint64 carryOrganisationInn(db::Database& db, db::Transaction& t, int idRaion, const QVariant& cod,
                            const QString& oldInn, const QString& newInn,
                            const std::function<QStringList()>& outsidePlaces)
{
    // The organisation is locked first: a record another user adds naming
    // it (which locks it to check it) waits for this write, or is refused.
    const QVariantMap stored = db.lockRow(t, schema::kOrganisationTable, {QStringLiteral("ID_RAION"), QStringLiteral("COD")},
                                          {idRaion, cod});
    if (stored.isEmpty())
        throw db::Error(schema::alreadyDeletedText(schema::kOrganisationTable));
    const QString now = stored.value(QStringLiteral("INN")).toString().trimmed();
    if (now != oldInn)
        throw db::Error(QStringLiteral("ИНН организации изменил другой пользователь: теперь он ") + now +
                        QStringLiteral(".\r") + kUnchanged);
    if (othersWithInn(db, t, idRaion, cod, newInn, false) > 0)
        throw db::Error(kInnDuplicate);
    const QList<schema::NamingColumn> columns = schema::organisationInnColumns();
    // An old INN that another organisation of the department also has cannot
    // say whose records are whose: it may then change only while nothing names it.
    const bool sharedInDepartment = othersWithInn(db, t, idRaion, cod, oldInn, false) > 0;
    if (sharedInDepartment) {
        QStringList places;
        for (const db::Database::OwnedCount& c : schema::countNamingRows(db, t, columns, {idRaion}, oldInn))
            if (c.count > 0 && !places.contains(c.label))
                places << c.label;
        if (outsidePlaces)
            places += outsidePlaces();
        if (!places.isEmpty())
            throw db::Error(QStringLiteral("ИНН ") + oldInn +
                            QStringLiteral(" есть и у другой организации района, и он указан в записях: ") +
                            places.join(QStringLiteral(", ")) + QStringLiteral(".\r") + kUnchanged);
    }
    // The common records go along while nothing else keeps the old INN.
    QList<int> departments{idRaion};
    if (idRaion != 0 && !sharedInDepartment && othersWithInn(db, t, idRaion, cod, oldInn, true) == 0)
        departments << 0;
    return schema::carryNamingRows(db, t, columns, departments, oldInn, newInn);
}

QStringList outsidePlacesNaming(TDataModule1& dm, int idRaion, const QString& inn)
{
    if (!dm.IBDatabase_blanc.connected())
        return {};
    const schema::OutsideLink& files = schema::organisationFiles();
    if (schema::countOutsideRows(dm.IBDatabase_blanc, dm.IBTransaction3, files, idRaion, inn) > 0)
        return {files.label};
    return {};
}

void carryOrganisationFiles(TDataModule1& dm, int idRaion, const QString& oldInn, const QString& newInn)
{
    carryIntoDocuments(dm, schema::organisationFiles(), idRaion, oldInn, newInn,
                       QStringLiteral("ИНН организации изменен, но прикрепленные к ней документы остались с прежним "
                                      "ИНН ") +
                           oldInn);
}

} // namespace orgs

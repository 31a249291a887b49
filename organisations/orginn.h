#pragma once
// An organisation's INN corrected in the register. The organisation is named
// by its INN alone (schema/ownership.h): every record of its department that
// names it by the old INN takes the new one in the write that stores it, the
// organisation locked, and the files attached to it in the documents
// database right after. Records of other departments keep the INN they name
// (another department may have registered it); the common records of
// department 0 (the licences of the ministry's lists) follow while no other
// organisation keeps the old INN.
#include "platform/db/database.h"

#include <functional>
#include <QString>
#include <QStringList>
#include <QVariant>

class TDataModule1;

namespace orgs {

// Readies in t the change of the organisation (idRaion, cod) from oldInn to
// newInn, before its own row is written in t by the caller: the row is
// locked, then every record that names it by oldInn takes newInn. Raises
// db::Error (t to be undone, nothing changed) when the organisation is no
// longer stored or no longer has oldInn, when another organisation of the
// department has newInn, or when another organisation of the department
// also has oldInn while records name it (the text names where: the places of
// the main database and outsidePlaces, those of the documents database,
// asked only then). Returns how many records changed.
qint64 carryOrganisationInn(db::Database& db, db::Transaction& t, int idRaion, const QVariant& cod,
                            const QString& oldInn, const QString& newInn,
                            const std::function<QStringList()>& outsidePlaces);

// The places of the documents database naming the INN in the department (the
// attached files' label, or nothing); nothing when that database is not connected.
QStringList outsidePlacesNaming(TDataModule1& dm, int idRaion, const QString& inn);

// After the organisation's change was stored: its attached files take the new
// INN. The user is told when the documents database is not connected or the
// files could not follow.
void carryOrganisationFiles(TDataModule1& dm, int idRaion, const QString& oldInn, const QString& newInn);

} // namespace orgs

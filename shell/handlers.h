#pragma once
// Event handlers of the shared datasets of the data module: calculated
// display fields, detail datasets that follow their masters, the inspectors'
// short names and the inspectors' post errors.
//
// installDataModuleHandlers runs once at start, right after the data module
// is created (a dataset that is already open is reopened so that its
// calculated fields appear). Look-ups run on the scratch statements
// IBSQL_main / IBSQL_main2 with parameters.
#include "platform/db/dataset.h"

#include <QString>
#include <QVariant>

class TDataModule1;

void installDataModuleHandlers(TDataModule1& dm);

namespace handlers {

// ---- master/detail
// The data-change handler of the record data sources: for a browsing dataset,
// OnDataChangeDataSet.
void DS_DataChange(TDataModule1& dm, db::Dataset& table);
// Keeps the details of table on its current row (acts' items, prescriptions'
// measures, an inspection's kinds, objects and prescriptions, a case's
// companion row, violations and articles), the current object in the
// journal contexts, and the list of the object's inspections.
void OnDataChangeDataSet(TDataModule1& dm, db::Dataset& table);
// LIST_OF_PROV_OB: the inspections of an object for a supervision type.
void list_prov_ob(TDataModule1& dm, const QVariant& idRaion, const QVariant& typNadzor, const QString& codIdent);
// LIST_OBJCT_OF_PROV_OB: the objects of an inspection order.
void list_objct_prov_ob(TDataModule1& dm, const QVariant& idRaion, const QVariant& uniProverka);

// ---- inspectors
// Before leaving an inspector row: TMP := "FAM N.O." of that row when it differs.
void FIOBeforeScroll(db::Dataset& fio);
// A failed post of an inspector: the duplicate-password message and a silent
// abort (the row stays in edit); "Update Failed" goes on as an error.
db::PostErrorAction FIOPostError(db::Dataset& fio, const db::Error& e);

// ---- calculated fields
void OBJCalcFields(TDataModule1& dm, db::Dataset& d);
void NORCalcFields(TDataModule1& dm, db::Dataset& d);
void INN_ORGCalcFields(TDataModule1& dm, db::Dataset& d); // OB_OBUH, OB_PROP
void OB_TERRITORYCalcFields(TDataModule1& dm, db::Dataset& d);
void OB_ORGANIZCalcFields(db::Dataset& d);
void OB_ADMPRCalcFields(TDataModule1& dm, db::Dataset& d);
void OB_ADMDELOCalcFields(db::Dataset& d);
void OB_KONSULTCalcFields(db::Dataset& d);
void PROV_OB_PREDPCalcFields(db::Dataset& d);
void GO_VESHICalcFields(TDataModule1& dm, db::Dataset& d);
void SR_PPACalcFields(TDataModule1& dm, db::Dataset& d);

} // namespace handlers

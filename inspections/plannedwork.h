#pragma once
// What the planned-work window ("Планирование работы на объекте",
// TReal_plan_work_form) does, without a screen: the open planned
// inspections of one object or sub-object in the shared PROV_OBS (with the
// name of their supervision type joined as TYP_NADZOR_NAME), the begun or
// cancelled ones beside them with the object's category and its inspection
// period, a new planned inspection written with its link row in one
// transaction, the year following the planned date, and the deletion by
// the inspection card's rule.
#include "platform/db/dataset.h"

#include <QString>
#include <QVariant>
#include <memory>

class TDataModule1;

namespace inspections {

// The row of the planning window the window plans for.
struct PlanningRow {
    QVariant raion;     // ID_RAION
    QString code;       // COD_IDENT
    QString subObject;  // XAR_STREET, empty for the object itself
    QString name;       // OBJCT_NAME
};

class PlannedWorkLogic {
public:
    // Opens the lists of the row (the kinds list first).
    PlannedWorkLogic(TDataModule1& dm, PlanningRow row);
    ~PlannedWorkLogic();
    PlannedWorkLogic(const PlannedWorkLogic&) = delete;
    PlannedWorkLogic& operator=(const PlannedWorkLogic&) = delete;

    const PlanningRow& row() const { return row_; }
    db::Dataset& planned() const;                 // PROV_OBS
    db::Dataset& conducted() const { return *conducted_; } // IBQuery1
    db::Dataset& kinds() const { return *kinds_; }         // IBQuery2
    db::Dataset& supervisions() const { return *supervisions_; } // AGS_TYP_NADZOR 1 to 3

    // Reads both lists again; the conducted list stands on its last row.
    void openObjectInspections();
    // "Категория объекта:" and "Период проверок:" of the conducted list's row.
    QString category() const;
    QString period() const;

    // A new planned inspection of the row (today, kind 1, supervision 1, the
    // user as inspector) and its link, stored together. Returns its UNI.
    qint64 newRecord();
    // Leaving the date field: a pending edit posted; NOM_GOD follows the
    // year of DAT_P (posted when the row is next left).
    void dateLeft();
    // "Удалить": the inspection card's rule. True when the list is empty afterwards.
    bool deleteCurrent();
    // Closing: pending edit posted, PROV_OBS closed.
    void close();

private:
    TDataModule1& dm_;
    PlanningRow row_;
    std::unique_ptr<db::Dataset> conducted_;
    std::unique_ptr<db::Dataset> kinds_;
    std::unique_ptr<db::Dataset> supervisions_;
};

} // namespace inspections

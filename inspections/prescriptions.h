#pragma once
// What the prescriptions window does, without a screen. The window works on
// the shared dataset OB_PREDP (prescriptions issued after an inspection),
// the measures AGS_WORK of the current prescription, and, for the control of
// a prescription, its figures: the control date DAT_K_P, the items not
// carried out KOL_NV and the percentage carried out PROZ.
//
// Opening contexts (Global.Tag at creation): 5 the prescriptions of the
// current inspection (PROV_OBS), 6 the prescription controlled by the
// current inspection (its UNI_PREDP), 10 those of the current object (OBJ),
// 95 and 96 one prescription, 90 the journal viewer's row. Prescriptions are
// created only in contexts 5 and 6; the control inspection is offered only
// when leaving from an inspection (5).
#include "documents/print.h"
#include "platform/db/dataset.h"
#include "schema/ownership.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

class TDataModule1;

namespace inspections {

// Texts the window says.
inline const QString kCountsOutOfOrder =
    QStringLiteral("Количество неисполненых пунктов не может быть больше, чем количество выписанных. ");
inline const QString kEnterCounts = QStringLiteral("Введите количество выписанных и количество неисполненных пунктов");
inline const QString kOfferControl = QStringLiteral("Запланировать внеплановую проверку по контролю предписания?");
using schema::kControlledByInspection;

class PrescriptionsLogic {
public:
    // Remembers the opening context Global.Tag; opens the kinds list.
    explicit PrescriptionsLogic(TDataModule1& dm);
    ~PrescriptionsLogic();

    int context() const { return context_; }
    db::Dataset& prescriptions() const;
    db::Dataset& items() const;
    // The kinds of prescription (MASTER rows of COD 7: UNICOD, NAME2).
    db::Dataset& kinds() const { return *kinds_; }

    // "Предписания ГПН", "Предписания в области ГО", "Предписания в области
    // ГНЗНТЧС"; "Предписания" for any other supervision type.
    static QString captionFor(int typNadzor);
    bool canCreate() const;

    // The printed number: order number + "/1/" (fire safety), "/3/" (civil
    // defence) or "/4/" (emergencies) + place; empty for other types.
    static QString blankNumber(const QVariant& orderNumber, int typNadzor, int place);
    // The place of a new prescription among those of the inspection: one
    // after the highest place their numbers carry (and never below their
    // count + 1), so that a place freed by a deletion is not given twice.
    int nextPlace(const QVariant& raion, const QVariant& inspection) const;

    void RANGE_ZAP();
    // Appends and stores a prescription of the current inspection (keys,
    // object, kind, supervision type, sub-object copied; DAT the start of the
    // inspection or today; NOM from the database numbering, which raises on
    // failure so that nothing is stored; VID 22; BLANC_NOM numbered with its
    // place). DAT_VIEP and KOL_M are left to the user.
    void NEW_ZAP();

    // "Сформировать": the items editor (Global.Tag 30 while it is open); then
    // an empty KOL_M is counted from the items, and with a control date the
    // outstanding items are recounted.
    void formItems();

    // Mode 1: KOL_NV := KOL_M − items carried out (never below 0), only with
    // a control date of 2014 or later. Mode 2: KOL_M := the number of items.
    // Only for a prescription of the user's department. Then RecalcPercent.
    void RecountFromItems(int mode);
    // PROZ := the percentage when both counts and the control date are set
    // (and the counts make sense); otherwise cleared.
    void RecalcPercent();

    // Leaving "Кол-во выписанных пунктов :", the outstanding-items editor and
    // "Дата контрольной проверки:".
    void kolMLeft();
    void kolNvLeft();
    void controlDateLeft();
    // The items grid's pop-up menu: the control date as the execution date of
    // the current item, or of every item that has none yet.
    void markItemsDone(bool allOpen);

    // The checks of the control result on "Выход"; refuses three times with
    // the information box, then asks whether to leave.
    bool ValidateControlResult();
    int refusedExits() const { return refused_; }
    // Leaving an inspection's prescriptions with a due date in the future:
    // offers and plans the control inspection (kind 2) with its object.
    // Returns the new inspection's UNI, or nothing.
    std::optional<int> OfferControlInspection();
    // "Выход": the required-field check (raises), ValidateControlResult, the
    // offer. True when the window may close.
    bool exitClicked();

    // "  Удалить": refused while a control inspection names the
    // prescription, before the question and again in the deletion's own
    // write with the prescription locked; otherwise the prescription and its
    // items in that write. True when none is left.
    bool deleteCurrent();

    // "Предписание": blank "predp", "predp_go" or "predp_chs".
    documents::PrintResult print(int tag);

    void chooseInspector();
    void chooseSubObject();
    void clearSubObject();
    void inspectionChosen();

    // Keeps AGS_WORK on the current prescription's items and the covered
    // objects list on its inspection.
    void syncItems(bool reload = false);

    // Closing (any way): the required-field check (raises: stays open),
    // pending edits stored, OB_PREDP, AGS_WORK and the kinds closed.
    void closeWindow();

private:
    int itemCount(bool onlyOpen) const;
    void store(db::Dataset& d) const;
    bool ownDepartment() const;

    TDataModule1& dm_;
    int context_;
    int refused_ = 0;
    std::unique_ptr<db::Dataset> kinds_;
};

} // namespace inspections

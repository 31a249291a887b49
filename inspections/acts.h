#pragma once
// What the acts window does, without a screen. The window works on the
// shared dataset OB_ACT of the data module (the acts of inspection) and the
// violation items ACT_NAR of the current act.
//
// Opening contexts (Global.Tag at creation): 5 the acts of the current
// inspection (PROV_OBS), 10 the acts of the current object (OBJ), 95 and 96
// the one act Global.ppr_result_id_raion / _uni, 90 the journal viewer's row.
// Acts are created only in context 5. Closing the window in context 5 makes
// the date of the inspection's latest act the inspection's end date DAT_F
// (no dated act: DAT_F is cleared).
#include "documents/print.h"
#include "platform/db/dataset.h"

#include <QDate>
#include <QString>

class TDataModule1;

namespace inspections {

// The violation items editor the acts and prescriptions windows open
// (Global.Tag 20: items of the current act, 30: of the current prescription).
inline const QString kItemsEditorClass = QStringLiteral("Tact_meropr_form");

class ActsLogic {
public:
    // Remembers the opening context Global.Tag.
    explicit ActsLogic(TDataModule1& dm);

    int context() const { return context_; }
    db::Dataset& acts() const;
    db::Dataset& items() const;

    // "Акты проверок ППБ", "Акты проверок в области ГО", "Акты проверок в
    // области ГНЗНТЧС" by supervision type; "Акты" for any other.
    static QString captionFor(int typNadzor);
    // Whether "      Новая" is enabled (not in contexts 10, 90, 95, 96).
    bool canCreate() const;

    // Selects the acts of the opening context (OB_ACT) and their items.
    void RANGE_ZAP();

    // Appends and stores a new act of the current inspection: its keys,
    // object, kind, supervision type, sub-object and inspector copied, DAT and
    // DAT_VIP today, NOM from the database numbering ("ob_act", year of DAT,
    // supervision type; a numbering failure raises and nothing is stored),
    // BLANC_NOM the inspection's order number. KOL_M stays empty.
    void NEW_ZAP();

    // "Сформировать": the items editor for the current act (Global.Tag 20 while
    // it is open), then CheckPointCount.
    void formItems();
    // Compares the act's items with KOL_M: an empty KOL_M takes the count at
    // once; a different one is corrected when the user agrees ("... Исправить?").
    // Without ask a different KOL_M is left as it is.
    void CheckPointCount(bool ask = true);
    // The number of items of the current act in the database.
    int itemCount() const;

    // "  Удалить": the current act and its items, after the question, in one
    // transaction. Returns true when no act is left (the window closes).
    bool deleteCurrent();

    // "Акт": stores pending edits and prints through the blank of the act's
    // supervision type ("act", "act_go", "act_chs"); tag 1 lets the user
    // choose the blank first.
    documents::PrintResult print(int tag);

    // "Другой инспектор :", "Подобъект :" and its clear button.
    void chooseInspector();
    void chooseSubObject();
    void clearSubObject();
    // Another inspection was chosen in "Проверка по распоряжению №:": the
    // act's kind follows it.
    void inspectionChosen();

    // Keeps ACT_NAR on the items of the current act (reload: read them again
    // even when it already shows that act).
    void syncItems(bool reload = false);

    // Closing the window: the required-field check of the current act
    // (raising db::Error keeps the window open), pending edits stored, in
    // context 5 the inspection's end date, then OB_ACT and ACT_NAR closed.
    void closeWindow();
    // The inspection's DAT_F := the latest DAT among its acts (cleared when
    // none is dated), stored at once. Returns the date (invalid when none).
    QDate updateInspectionEnd();

private:
    void postIfEditing(db::Dataset& d) const;

    TDataModule1& dm_;
    int context_;
};

} // namespace inspections

#pragma once
// What the windows of outgoing papers do, without a screen: information
// letters ("Информационные письма", kinds COD_P above 29, the shared dataset
// OB_PRED) and representations ("Представления", kind 1, the shared dataset
// OB_PREDST). Both keep their rows in OB_PRED.
//
// Opening contexts (Global.Tag at creation): letters 5 (the current
// inspection PROV_OBS), 10 (the current object OBJ) and 90 (the journal
// viewer's row); representations 60 (the current case OB_ADMPR), 95 and 96
// (the one record Global.ppr_result_id_raion / _uni) and 90. A new row is
// filled only where the context tells what it belongs to: letters in 5 and
// 10, representations in 60.
#include "platform/db/dataset.h"

#include <QString>
#include <memory>
#include <optional>

class TDataModule1;

namespace inspections {

enum class Paper { Letter, Representation };

// The addressee kind OUT_ORG of a letter of the kind COD_P: 30 the
// prosecutor's office (4), 32 the higher department (2), 36 an agency (1),
// 31, 33, 34, 35 the authorities (3); nothing for other kinds.
std::optional<int> addresseeOfKind(int kind);

class PapersLogic {
public:
    // Remembers the opening context Global.Tag.
    PapersLogic(TDataModule1& dm, Paper paper);
    ~PapersLogic();

    Paper paper() const { return paper_; }
    int context() const { return context_; }
    // "Информационные письма" / "Представления".
    QString caption() const;
    // The shared dataset of the window: OB_PRED or OB_PREDST.
    db::Dataset& papers() const;
    // The two reference lists: the kinds (AGS_PRED above 29, or 1) and the results (AGS_NEISPR_GIDR).
    db::Dataset& kinds() const { return *kinds_; }
    db::Dataset& results() const { return *results_; }
    // "      Новая" is offered.
    bool canCreate() const;

    // Opens and fetches, or closes, the two reference lists.
    void OpenLookups(bool open);
    // Selects the rows of the opening context.
    void Range_zap();
    // A new row of the context's owner, stored at once. A failed key or
    // number request raises and nothing is stored.
    void NEW_ZAP();

    // Leaving the kind list: OUT_ORG follows the kind (letters).
    void kindLeft();
    // Leaving "Дата отправления": GOD follows the year of DAT_S.
    void dateLeft();

    // "  Удалить": the current row after the question; true when none is left.
    bool deleteCurrent();
    void chooseInspector();
    void chooseSubObject();
    void clearSubObject();
    // Another inspection in "Проверка по распоряжению №:": its kind is copied.
    void inspectionChosen();
    // Closing: the required-field check of the current row (raising keeps
    // the window open), pending edits stored, the dataset and the lists closed.
    void closeWindow();

private:
    void postIfEditing();

    TDataModule1& dm_;
    Paper paper_;
    int context_;
    std::unique_ptr<db::Dataset> kinds_;
    std::unique_ptr<db::Dataset> results_;
};

} // namespace inspections

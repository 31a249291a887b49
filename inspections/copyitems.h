#pragma once
// Copying violation items from earlier documents of the department into the
// current one: the user lists prescriptions, acts or case protocols of a
// period (narrowed by supervision type, object name and object kinds),
// gathers items of them into a selection and copies the whole selection into
// the current prescription, act or case of the data module.
//
// The target comes from the window's tag: 0 the current prescription
// (OB_PREDP / AGS_WORK), 1 the current act (OB_ACT / ACT_NAR), 2 the current
// case (OB_ADMPR / ADMP_NAR). Copies take the current object's (OBJ)
// COD_IDENT and the next free item number of the target document; copies
// into a prescription take its deadline.
//
// Every typed text and every key reaches the database as a parameter.
#include "platform/db/dataset.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QVariantMap>
#include <memory>

class TDataModule1;

namespace inspections {

struct ItemsKind;

class CopyItemsLogic {
public:
    // Document kinds of the list "Отображать документы:".
    enum DocKind { Prescriptions = 0, Acts = 1, Protocols = 2 };
    // Item tables of the selection (the TIP of Punkt_for_copy).
    enum Table { PrescriptionItems = 0, ActItems = 1, CaseItems = 2 };

    // tag: 0 prescription, 1 act, 2 case; raises db::Error otherwise.
    CopyItemsLogic(TDataModule1& dm, int tag);
    ~CopyItemsLogic();
    CopyItemsLogic(const CopyItemsLogic&) = delete;
    CopyItemsLogic& operator=(const CopyItemsLogic&) = delete;

    int tag() const { return tag_; }
    const ItemsKind& target() const { return *target_; }

    db::Dataset& documents() const { return *documents_; }   // IBQuery_vibr_predp
    db::Dataset& items() const { return *items_; }           // IBQ_punkt_predp
    db::Dataset& selection() const { return *selection_; }   // IBQ_Predpfor_copy
    db::DataSource& documentsSource() const { return *documentsSrc_; }
    db::DataSource& itemsSource() const { return *itemsSrc_; }
    db::DataSource& selectionSource() const { return *selectionSrc_; }

    // Showing the window: empty selection, no name or kind filter, the last
    // 14 days up to today, "Акты" (or "Предписания" for a prescription), applied.
    void show(const QDate& today = QDate::currentDate());
    // "Номер предписания в которое будут копироваться пункты : " + number, ...
    QString heading() const;
    // "Список выписанных предписаний:", ...
    QString listCaption() const;

    // ---- the documents list
    void setPeriod(const QDate& from, const QDate& to);
    QDate periodFrom() const { return from_; }
    QDate periodTo() const { return to_; }
    void setDocKind(DocKind k) { docKind_ = k; }
    DocKind docKind() const { return docKind_; }
    // "Надзор": 0 all, 1 ГПН, 2 ГНГО, 3 ГНЗНТЧС.
    void setSupervision(int s) { supervision_ = s; }
    int supervision() const { return supervision_; }
    // "Применить": the documents of the filter, then the items of the first.
    // A failing selection leaves the lists empty and is not reported.
    void apply();
    // The documents selection and its parameters as apply() builds them.
    QString documentsSql(QVariantMap* params = nullptr) const;
    // The items of the current document (after a move in the documents list).
    void documentMoved();

    // ---- name filter (object name, case-insensitive, "%" and "_" literal)
    // The field changed: true when the search timer is to restart (a text of
    // three characters or more, or a name filter in force).
    bool nameEdited(const QString& text) const;
    // The timer fired: the condition from the text (none below three
    // characters), then "Применить".
    void nameTimer(const QString& text);
    QString nameFilter() const { return namePattern_; }

    // ---- object-kind filter: the kinds the object-kind picker left in ObjectKindFilter
    bool kindFilterActive() const;
    // SpeedButton2: no kind filter (not applied).
    void clearKindFilter();

    // ---- selection
    // Punkt_for_copy: adds an item (nothing when already selected) or removes it.
    void punktForCopy(qint64 owner, int raion, qint64 cod, bool remove, Table table);
    // The current item of the item list.
    void addCurrentItem();
    // Every item of the current document.
    void addAllItems();
    // The current row of the selection.
    void removeCurrentSelected();
    // "Удалить всё".
    void removeAll();
    int selectedCount() const;

    // "Скопировать": every selected row with a kind name, reference or
    // wording becomes an item of the target (a blank current target item is
    // dropped first). The selection stays. Returns the number of copies.
    int copy();

private:
    struct Key {
        qint64 owner;
        int raion;
        qint64 cod;
        bool operator==(const Key& o) const { return owner == o.owner && raion == o.raion && cod == o.cod; }
    };
    void rebuildSelection();
    void openItemsOfCurrent();
    Table tableOfKind() const;

    TDataModule1& dm_;
    int tag_;
    const ItemsKind* target_;
    std::unique_ptr<db::Dataset> documents_, items_, selection_;
    std::unique_ptr<db::DataSource> documentsSrc_, itemsSrc_, selectionSrc_;
    QDate from_, to_;
    DocKind docKind_ = Acts;
    int supervision_ = 0;
    QString namePattern_;
    QList<Key> selected_[3];
};

} // namespace inspections

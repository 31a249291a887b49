#pragma once
// Violation items of a document: the violations an inspection act found
// (ACT_NAR), the measures a prescription orders (AGS_WORK) and the
// violations of an administrative case (ADMP_NAR). The three tables have one
// shape; the opening context (Global.Tag 20, 30, 60) chooses the table, the
// owner document of the data module (OB_ACT, OB_PREDP, OB_ADMPR) and the
// controls in play.
//
// ViolationEditor is the items window without a screen: the caller positions
// the owner dataset on the document, sets Global.Tag, creates the window and
// shows it modally; the editor works on the shared item dataset and leaves it
// open on all items of the document, ordered by NUM_PP.
//
// Item numbers (NUM_PP) are the largest number of the document + 1, so a
// number freed by a deletion is not given again; numbers are never
// renumbered and may be typed by hand.
#include "platform/db/dataset.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QUrl;
class TDataModule1;

namespace inspections {

// ---------------------------------------------------------------- the three item tables

struct ItemsKind {
    int tag;             // opening context (Global.Tag)
    QString table;       // item table and shared dataset: ACT_NAR, AGS_WORK, ADMP_NAR
    QString link;        // column naming the owner: ACT, PREDP, COD
    QString key;         // the item's own number: COD, COD, UNI
    QString generator;   // generator of the item number
    QString owner;       // owner dataset: OB_ACT, OB_PREDP, OB_ADMPR
    QString caption;     // window caption
    QString numberLabel; // "Номер текущего акта : "
    QString numberField; // owner field shown beside it
    QString exportName;  // file name of "Экспорт в Excel"
    int copyTag;         // Tag of the copy window for this target
};

// The kind of a context (20, 30, 60); null for any other value.
const ItemsKind* itemsKindOf(int tag);
// The kind whose copy window tag is copyTag (0 prescription, 1 act, 2 case); null otherwise.
const ItemsKind* itemsKindOfCopyTag(int copyTag);
const ItemsKind& actItems();
const ItemsKind& prescriptionItems();
const ItemsKind& caseItems();

// Standard selection of a document's items: "select * from <table> where
// id_raion=:P1 and <link>=:P2 order by NUM_PP".
QString itemsSelectSql(const ItemsKind& k);
// Reopens the kind's shared item dataset on all items of the owner's current row.
void openItemsOfOwner(TDataModule1& dm, const ItemsKind& k);
// Opens it so when it is closed or stands on an item of another document.
void ensureItemsOfOwner(TDataModule1& dm, const ItemsKind& k);

// The number a new item of the document takes: the largest NUM_PP + 1 (1 for none).
int nextItemNumber(TDataModule1& dm, const ItemsKind& k, const QVariant& raion, const QVariant& owner);

// An item whose kind name, full reference and wording are all empty.
bool isBlankItem(db::Dataset& items);

// The values a new item takes besides its keys and number.
struct ItemValues {
    QVariant docCod, name, fullNameDoc, naimen, codMeropr, codIdent, mestoNar;
};
// Appends one item to the document that the owner dataset stands on and posts
// it: ID_RAION and the link from the owner, the item number from the
// generator, NUM_PP = nextItemNumber, for prescriptions SROK_VIP := the
// prescription's DAT_VIEP. The item stays current.
void appendItem(TDataModule1& dm, const ItemsKind& k, const ItemValues& v);

// Detaches a dataset's before-scroll handler (the required-field check a
// deletion may have bound) while rows are written in bulk; puts it back after.
class BeforeScrollOff {
public:
    explicit BeforeScrollOff(db::Dataset& d) : d_(d), saved_(std::move(d.beforeScroll)) { d_.beforeScroll = nullptr; }
    ~BeforeScrollOff() { d_.beforeScroll = std::move(saved_); }
    BeforeScrollOff(const BeforeScrollOff&) = delete;
    BeforeScrollOff& operator=(const BeforeScrollOff&) = delete;

private:
    db::Dataset& d_;
    std::function<void(db::Dataset&)> saved_;
};

// The first value of a selection (invalid when there is no row), on the reading transaction.
QVariant selectValue(TDataModule1& dm, const QString& sql, const QVariantMap& params = {});

// ---------------------------------------------------------------- kinds of violations

// One line of the kind picker: a group (id = -COD) or a kind (id = COD).
struct KindLine {
    int id = 0;
    QString shortName; // NAME1: the line's text
    QString name;      // NAME: the full name written into items
    int cod = 0;
    bool group() const { return id <= 0; }
};
// Groups of a supervision type, each followed by its kinds; with group != 0
// only that group and its kinds.
std::vector<KindLine> readKindLines(TDataModule1& dm, int typNadzor, int group = 0);
// Shows the kind picker ("Выбор вида мероприятия") over the lines with the
// line of current selected; the chosen kind code, nothing when cancelled.
std::optional<int> pickKind(const std::vector<KindLine>& lines, const QVariant& current);

// ---------------------------------------------------------------- regulation texts

// Opens the text of a regulation (a row of AGS_VID_DOC): fire-safety
// regulations (type 1) from the information system at Global.Path_infosystem
// (a folder or an "http://" address) by the column named in Global.field_nsis
// (ADRES_O when the row has no such column), civil-defence and emergency ones
// (types 2, 3) through the outside viewer at Global.Path_go_chs, started with
// "-s" and the regulation's name. Failures are told through report.
struct RegulationRow {
    int typNadzor = 0;
    QString naim;
    QString address; // the information-system column
};
enum class RegulationViewMode {
    Editor,    // "http://" addresses and the "index.htm" fallback; messages through the information box
    Reference, // ADRES_O only, no address or index fallback
};
void openRegulationText(const RegulationRow& row, RegulationViewMode mode, const std::function<void(const QString&)>& report);

// How outside programs are started (QProcess::startDetached unless a test replaces it).
using StartProgramHook = std::function<bool(const QString& program, const QStringList& args, const QString& dir)>;
StartProgramHook setStartProgramHook(StartProgramHook hook);
// Whether a file exists (QFileInfo unless a test replaces it).
using FileExistsHook = std::function<bool(const QString& path)>;
FileExistsHook setFileExistsHook(FileExistsHook hook);

// ---------------------------------------------------------------- the items window's logic

class ViolationEditor {
public:
    // Raises db::Error for a context other than 20, 30, 60.
    ViolationEditor(TDataModule1& dm, int tag);
    ~ViolationEditor();
    ViolationEditor(const ViolationEditor&) = delete;
    ViolationEditor& operator=(const ViolationEditor&) = delete;

    const ItemsKind& kind() const { return kind_; }
    TDataModule1& dm() const { return dm_; }
    db::Dataset& items() const;
    db::Dataset& owner() const;
    db::DataSource& itemsSource() const;
    db::Dataset& regulations() const; // AGS_VID_DOC of the owner's supervision type
    db::Dataset& objectList() const;  // COD_IDENT, OBJCT_NAME of the object box
    db::Dataset& objectFilterList() const; // the objects of "Фильтр нарушений"

    // Creation: buttons by context, regulations and kinds of the owner's
    // supervision type, tabs, objects, the item list (all items) and the counts.
    void create();

    QString caption() const { return kind_.caption; }
    QString numberText() const;   // label + owner's number
    QString objectTitle() const;  // the current object (OBJ) as shown above the list
    int typNadzor() const { return typNadzor_; }

    // Controls of the context.
    bool responsibleVisible() const { return kind_.tag == 20; }
    bool datesVisible() const { return kind_.tag == 30; }
    bool copyFromActVisible() const { return copyFromAct_; }
    void setCopyFromActVisible(bool on) { copyFromAct_ = on; }
    bool copyUnexecutedVisible() const { return copyUnexecuted_; }
    bool objectFilterVisible() const { return objectCount_ > 1; }
    // Entries of the object box ("Общее" included).
    int objectBoxCount() const;
    // The name of an object box entry by its code; empty when none.
    QString objectName(const QString& code) const;

    // ---- tabs: tab 0 "Все" (all items), then one per group of the supervision type
    struct Tab {
        int code = 0;
        QString name;
        int count = 0;
        QString caption() const;
    };
    const std::vector<Tab>& tabs() const { return tabs_; }
    int currentTab() const { return tab_; }
    // Counts the items by group and captions the tabs.
    void refreshGroupTabs();
    // Items of the document (all of them, whatever the list shows).
    int itemCount() const { return total_; }
    // Reopens the list for the tab's group (items of kind 0 show on every tab).
    void selectTab(int index);
    // "Отобразить все нарушения по проверке".
    void showAllItems();
    // An object of "Фильтр нарушений": only its items.
    void filterByObject(const QString& code);
    // Reopens the list for the current tab or object, staying on the item by key when it is listed.
    void reloadList();
    bool hasItems() const;

    // ---- items
    // "Добавить новое": a new item, then the kind picker for it; cancelling the
    // picker removes that new item (and nothing else).
    void addNewItem();
    // Appends a new item without the picker (Newzap_act / Newzap_predp / Newzap_admdelo).
    void appendNewItem();
    // "Вид нарушения": the picker for the current item.
    void chooseKind();
    // The kind a picker run chose (nothing: cancelled) applied to the current
    // item; forNewItem when the picker was opened for the item just added.
    void kindChosen(std::optional<int> code, bool forNewItem);
    // The picker lines of the current tab's group.
    std::vector<KindLine> kindLines() const;
    // "Наименование нарушения".
    void chooseWording();
    // "Основной документ".
    void chooseRegulation();
    // Leaving the regulation box, which shows shownName.
    void regulationBoxLeft(const QString& shownName);
    // "Просмотреть документ".
    void viewDocument();
    // The button beside the object box: MESTO_NAR := the object's name.
    void copyObjectNameToPlace();
    // "Удалить нарушение"; true when the list is empty afterwards (the window closes).
    bool deleteItem();
    // "Скопировать из акта": every item of the inspection's acts.
    void copyFromAct();
    // "Скопировать невып. мероприятия предписания": the open measures of the
    // prescription that the act's inspection controls.
    void copyUnexecutedMeasures();
    // "Скопировать из других": the copy window.
    void copyFromOthers();
    // "Отметить по дате контрольной проверки": the current measure.
    void markByControlDate();
    // "Отметить все как выполненные": every measure of the prescription that has no execution date.
    void markAllExecuted();
    // Closing: the required-field check of the current item (raises to keep
    // the window open), the pending edit posted, the list reopened on all items.
    void close();

private:
    QVariant ownerValue(const QString& field) const;
    QString listCondition(QVariantMap& params) const;
    void reopenList(const QVariant& stayOn);
    void loadObjects();
    void rememberNew();
    void postItems();
    void fillNewItem(ItemValues& v) const;

    TDataModule1& dm_;
    const ItemsKind& kind_;
    int typNadzor_ = 0;
    bool copyFromAct_ = false;
    bool copyUnexecuted_ = false;
    std::vector<Tab> tabs_;
    int tab_ = 0;
    int total_ = 0;
    QString objectFilter_; // object code of "Фильтр нарушений", empty when none
    int objectCount_ = 0;
    QVariant justAdded_;   // key of the item "Добавить новое" made last
    std::unique_ptr<db::Dataset> objects_;
    std::unique_ptr<db::Dataset> filterObjects_;
};

} // namespace inspections

/*
 * Keeps the numbered violation items of an act, a prescription or an administrative case, and
 * fills them from kinds, stock wordings, regulations and other documents. One ItemsKind record per
 * document type supplies the table, link, key and generator names, so the same functions serve all
 * three. ViolationEditor works on datasets shared through TDataModule1: create() takes its context
 * from the owner's current row and has to run before the other operations. Actions change the
 * current item or append through appendItem, and then read the tab counts or the list again where
 * these may have changed. close() gives the shared items dataset back with the owner's full list.
 */
#include "inspections/violations.h"

#include "inspections/copyitemsform.h"
#include "inspections/violationskinds.h"
#include "platform/ui/messages.h"
#include "shell/datamodule.h"
#include "shell/global.h"
#include "shell/objectcard.h"
#include "platform/settings/paths.h"
#include "shell/routines.h"
#include "shell/spravform.h"

#include <QApplication>
#include <algorithm>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QPushButton>
#include <QUrl>

namespace inspections {

namespace {

const QString kRaion = QStringLiteral("ID_RAION");

// The initialisers are positional: tag, item table, column linking to the owner, item key,
// generator, owner table, then texts, and the copy tag last. The link column holds the owner's
// UNI, so the items of an act are the ACT_NAR rows whose ACT equals OB_ACT.UNI within the same
// ID_RAION.
const ItemsKind kAct{20,
                     QStringLiteral("ACT_NAR"),
                     QStringLiteral("ACT"),
                     QStringLiteral("COD"),
                     QStringLiteral("GEN_ACT_NAR"),
                     QStringLiteral("OB_ACT"),
                     QStringLiteral("Окно ввода нарушений акта"),
                     QStringLiteral("Номер текущего акта : "),
                     QStringLiteral("BLANC_NOM"),
                     QStringLiteral("Список нарушений акта.xls"),
                     1};
const ItemsKind kPrescription{30,
                              QStringLiteral("AGS_WORK"),
                              QStringLiteral("PREDP"),
                              QStringLiteral("COD"),
                              QStringLiteral("GEN_PREDP"),
                              QStringLiteral("OB_PREDP"),
                              QStringLiteral("Окно ввода нарушений предписания"),
                              QStringLiteral("Номер текущего предписания : "),
                              QStringLiteral("BLANC_NOM"),
                              QStringLiteral("Список нарушений предписания.xls"),
                              0};
// COD is the link to the owner here and UNI is the item key, whereas in the two records above COD
// is the item key. Code that handles items has to go through k.key and k.link; a literal COD would
// address the case instead of one of its items.
const ItemsKind kCase{60,
                      QStringLiteral("ADMP_NAR"),
                      QStringLiteral("COD"),
                      QStringLiteral("UNI"),
                      QStringLiteral("GEN_ADMP_NAR_ID"),
                      QStringLiteral("OB_ADMPR"),
                      QStringLiteral("Окно ввода нарушений административного дела"),
                      QStringLiteral("Номер текущего адм. дела : "),
                      QStringLiteral("NOM"),
                      QStringLiteral("Список нарушений административного дела.xls"),
                      2};

// Zero counts as set, because its text "0" is not blank. Where code 0 stands for no kind, as with
// COD_MEROPR in chooseWording, the caller has to test for it separately.
bool isSet(const QVariant& v) { return v.isValid() && !v.isNull() && !v.toString().trimmed().isEmpty(); }

// A negative record number means there is no current row, as in an open but empty list. Testing
// this first lets callers read values without a separate check for a closed dataset.
bool hasRow(const db::Dataset& d) { return d.isOpen() && d.recNo() >= 0; }

// The hook lives in a function-local static, so it is constructed on first use, and it is returned
// by reference so that the setter can swap it in place. While it is empty, startProgram launches a
// real process.
StartProgramHook& startHook()
{
    static StartProgramHook h;
    return h;
}

FileExistsHook& existsHook()
{
    static FileExistsHook h;
    return h;
}

// A hook receives the path as it was configured. The real check runs on the path translated by
// paths::mapPath, so both see the same logical path but not necessarily the same text.
bool fileExists(const QString& path)
{
    if (existsHook())
        return existsHook()(path);
    return QFileInfo::exists(paths::mapPath(path));
}

// The detached start does not wait for the program: true says it was launched, not that it opened
// the document. A hook gets the unmapped program and folder.
bool startProgram(const QString& program, const QStringList& args, const QString& dir)
{
    if (startHook())
        return startHook()(program, args, dir);
    return QProcess::startDetached(paths::mapPath(program), args, paths::mapPath(dir));
}

void openPath(const QString& path)
{
    showUrl(QUrl::fromLocalFile(paths::mapPath(path)), QStringLiteral("документ"));
}

// The rows of a selection as name -> value maps.
std::vector<QVariantMap> readRows(TDataModule1& dm, const QString& sql, const QVariantMap& params)
{
    // The whole selection is held in memory and the statement is closed before returning, so
    // callers can insert into or delete from item tables while they walk the rows.
    std::vector<QVariantMap> out;
    db::Statement q(dm.IBDatabase_main, dm.IBTransaction1, sql);
    for (auto it = params.begin(); it != params.end(); ++it)
        q.setParam(it.key(), it.value());
    q.execute();
    const auto& cols = q.columns();
    while (!q.eof()) {
        QVariantMap row;
        // Values are keyed by column name. Two columns of the same name would collapse into one,
        // the later replacing the earlier, so a joined select should take its star from one table,
        // as the copy queries do with B.*.
        for (size_t i = 0; i < cols.size(); ++i)
            row.insert(cols[i].name, q.value(int(i)));
        out.push_back(std::move(row));
        q.next();
    }
    q.close();
    return out;
}

// The counterpart of isBlankItem for rows from readRows. A column absent from the map gives an
// invalid value and counts as blank. A row that has just a kind code, an object or a place is
// still blank, and the copy functions skip it.
bool blankRow(const QVariantMap& r)
{
    return !isSet(r.value(QStringLiteral("NAME"))) && !isSet(r.value(QStringLiteral("FULL_NAME_DOC"))) &&
           !isSet(r.value(QStringLiteral("NAIMEN")));
}

} // namespace

// ---------------------------------------------------------------- the three item tables

const ItemsKind* itemsKindOf(int tag)
{
    // An unknown tag gives null rather than a default kind; the ViolationEditor constructor turns
    // that null into an exception.
    switch (tag) {
    case 20: return &kAct;
    case 30: return &kPrescription;
    case 60: return &kCase;
    default: return nullptr;
    }
}

// Copy tags are a second numbering, separate from the window tags: 0 corresponds to 30, 1 to 20
// and 2 to 60. They repeat the last member of each record above, so both places have to change
// together.
const ItemsKind* itemsKindOfCopyTag(int copyTag)
{
    switch (copyTag) {
    case 0: return &kPrescription;
    case 1: return &kAct;
    case 2: return &kCase;
    default: return nullptr;
    }
}

const ItemsKind& actItems() { return kAct; }
const ItemsKind& prescriptionItems() { return kPrescription; }
const ItemsKind& caseItems() { return kCase; }

// Table and link names are joined into the text because SQL identifiers cannot be bound as
// parameters; they come from the constant records, while the owner's values go through P1 and P2.
QString itemsSelectSql(const ItemsKind& k)
{
    return QStringLiteral("select * from ") + k.table + QStringLiteral(" where id_raion=:P1 and ") + k.link +
           QStringLiteral("=:P2 order by NUM_PP");
}

// Replaces any narrowing with the owner's full list. Without an owner row both parameters are
// null, and since a comparison with null matches nothing in SQL, the list opens empty instead of
// showing another document's items.
void openItemsOfOwner(TDataModule1& dm, const ItemsKind& k)
{
    db::Dataset& owner = dm.ds(k.owner);
    db::Dataset& items = dm.ds(k.table);
    items.checkBrowse();
    items.close();
    items.setSelectSql(itemsSelectSql(k));
    items.setParam(QStringLiteral("P1"), hasRow(owner) ? owner.value(kRaion) : QVariant());
    items.setParam(QStringLiteral("P2"), hasRow(owner) ? owner.value(QStringLiteral("UNI")) : QVariant());
    items.open();
}

// Leaves the list alone if it already belongs to the owner's current document, judged by the
// current item or, for an empty list, by the bound P1 and P2. This keeps a tab or object narrowing
// and the cursor in place when appendItem runs from the editor; otherwise the full list is opened.
void ensureItemsOfOwner(TDataModule1& dm, const ItemsKind& k)
{
    db::Dataset& owner = dm.ds(k.owner);
    db::Dataset& items = dm.ds(k.table);
    if (items.isOpen() && items.recNo() >= 0 && hasRow(owner) &&
        items.value(kRaion).toString() == owner.value(kRaion).toString() &&
        items.value(k.link).toString() == owner.value(QStringLiteral("UNI")).toString())
        return;
    // An empty list of this document (whatever it is narrowed to) stays as it is.
    if (items.isOpen() && items.recNo() < 0 && hasRow(owner) && items.hasParam(QStringLiteral("P1")) &&
        items.hasParam(QStringLiteral("P2")) && items.param(QStringLiteral("P1")).toString() == owner.value(kRaion).toString() &&
        items.param(QStringLiteral("P2")).toString() == owner.value(QStringLiteral("UNI")).toString())
        return;
    openItemsOfOwner(dm, k);
}

// Returns the first column of the first row, or an invalid value when there is no row. With isSet
// a missing row and a null column therefore look the same, and toInt() on either gives 0.
QVariant selectValue(TDataModule1& dm, const QString& sql, const QVariantMap& params)
{
    db::Statement q(dm.IBDatabase_main, dm.IBTransaction1, sql);
    for (auto it = params.begin(); it != params.end(); ++it)
        q.setParam(it.key(), it.value());
    q.execute();
    const QVariant v = q.eof() ? QVariant() : q.value(0);
    q.close();
    return v;
}

// Takes the highest stored number plus one, so gaps stay: items 1, 2 and 5 give 6, and a document
// without items gives 1. It asks the database, not the open list, so a narrowed list cannot lead
// to a number that is already used by a hidden item.
int nextItemNumber(TDataModule1& dm, const ItemsKind& k, const QVariant& raion, const QVariant& owner)
{
    const QVariant max = selectValue(dm,
                                     QStringLiteral("select max(NUM_PP) from ") + k.table +
                                         QStringLiteral(" where ID_RAION=:R and ") + k.link + QStringLiteral("=:U"),
                                     {{QStringLiteral("R"), raion}, {QStringLiteral("U"), owner}});
    return (max.isNull() ? 0 : max.toInt()) + 1;
}

// Tests the current row, so callers check hasRow first. The kind code, object and place are
// ignored: an item that holds just the default object from fillNewItem still counts as blank and
// may be replaced by a copy.
bool isBlankItem(db::Dataset& items)
{
    return items.field(QStringLiteral("NAME")).asString().trimmed().isEmpty() &&
           items.field(QStringLiteral("FULL_NAME_DOC")).asString().trimmed().isEmpty() &&
           items.field(QStringLiteral("NAIMEN")).asString().trimmed().isEmpty();
}

// Creates one item and posts it at once. It throws db::Error if the owner has no row or lacks
// either part of its key, before anything is changed. Afterwards the new item is the current row,
// and appendNewItem and kindChosen depend on that.
void appendItem(TDataModule1& dm, const ItemsKind& k, const ItemValues& v)
{
    db::Dataset& owner = dm.ds(k.owner);
    db::Dataset& items = dm.ds(k.table);
    if (!hasRow(owner) || !isSet(owner.value(kRaion)) || !isSet(owner.value(QStringLiteral("UNI"))))
        throw db::Error(QStringLiteral("Не выбран документ, в который записываются нарушения"));
    // Settles a pending edit here because ensureItemsOfOwner may return early without doing so,
    // and nextItemNumber can count only what has been written.
    items.checkBrowse();
    ensureItemsOfOwner(dm, k);
    const QVariant raion = owner.value(kRaion);
    const QVariant uni = owner.value(QStringLiteral("UNI"));
    // The key and the number are obtained before append(), so a failure in either call leaves the
    // shared dataset out of insert state.
    const qint64 key = dm.NextGenId(k.generator);
    const int number = nextItemNumber(dm, k, raion, uni);
    items.append();
    try {
        items.field(kRaion) = raion;
        items.field(k.key) = key;
        items.field(k.link) = uni;
        items.field(QStringLiteral("NUM_PP")) = number;
        // Only a prescription item starts with a value taken from its document: the owner's
        // DAT_VIEP becomes the item's SROK_VIP. For the other kinds nothing is preset beyond keys
        // and number.
        if (k.tag == 30)
            items.field(QStringLiteral("SROK_VIP")) = owner.value(QStringLiteral("DAT_VIEP"));
        // Null values are left out, so an ItemValues with nothing filled in still makes a valid
        // call and yields an item with just its keys and number. A non-null empty string is
        // written as it is.
        auto put = [&](const char* field, const QVariant& value) {
            if (value.isValid() && !value.isNull())
                items.field(QString::fromLatin1(field)) = value;
        };
        put("DOC_COD", v.docCod);
        put("NAME", v.name);
        put("FULL_NAME_DOC", v.fullNameDoc);
        put("NAIMEN", v.naimen);
        put("COD_MEROPR", v.codMeropr);
        put("COD_IDENT", v.codIdent);
        put("MESTO_NAR", v.mestoNar);
        items.post();
    } catch (...) {
        // The dataset is shared, so an unfinished insert must not survive the failure: the next
        // checkBrowse could try to post it again. The state is tested because the exception may
        // come after the insert has already ended.
        if (items.editing())
            items.cancel();
        throw;
    }
}

// ---------------------------------------------------------------- kinds

std::vector<KindLine> readKindLines(TDataModule1& dm, int typNadzor, int group)
{
    // The two sort keys put each group directly before its children. With groups 10 and 20 and
    // children 11 and 12 of group 10, the keys are (10,0), (10,11), (10,12), (20,0). Group 0 turns
    // the narrowing off; any other value returns that group's own row and its direct children.
    const auto rows = readRows(
        dm,
        QStringLiteral("select t.COD, t.PARENT, t.NAME, t.NAME1 from AGS_VID_MEROPR t where t.TYP_NADZOR=:T and "
                       "(CAST(:G AS INTEGER)=0 or t.COD=CAST(:G AS INTEGER) or t.PARENT=CAST(:G AS INTEGER)) "
                       "order by case when coalesce(t.PARENT,0)=0 then t.COD else t.PARENT end, "
                       "case when coalesce(t.PARENT,0)=0 then 0 else t.COD end"),
        {{QStringLiteral("T"), typNadzor}, {QStringLiteral("G"), group}});
    std::vector<KindLine> out;
    out.reserve(rows.size());
    for (const QVariantMap& r : rows) {
        KindLine l;
        l.cod = r.value(QStringLiteral("COD")).toInt();
        // A group's line gets its code negated and a child's line keeps it, so a group with code
        // 201 has id -201 and a child with code 205 has id 205. The positive code stays available
        // in cod for both.
        l.id = r.value(QStringLiteral("PARENT")).toInt() == 0 ? -l.cod : l.cod;
        l.shortName = r.value(QStringLiteral("NAME1")).toString();
        l.name = r.value(QStringLiteral("NAME")).toString();
        // The short name is what the picker shows first, so a kind without one falls back to its
        // full name instead of giving an empty line.
        if (l.shortName.isEmpty())
            l.shortName = l.name;
        out.push_back(l);
    }
    return out;
}

std::optional<int> pickKind(const std::vector<KindLine>& lines, const QVariant& current)
{
    Tvibor_meropr_Form f(QApplication::activeWindow());
    f.setWindowTitle(QStringLiteral("Выбор вида мероприятия"));
    for (const KindLine& l : lines)
        f.addLine(l.shortName, l.id, l.name, l.cod);
    f.selectLine(0);
    f.BitBtn1->setEnabled(false);
    if (isSet(current))
        f.selectId(current.toInt());
    // The dialog returns a chosen kind as 1000 plus its code, which keeps it apart from ordinary
    // dialog results: 1205 means kind 205. Anything up to 1000 counts as no choice, so a kind code
    // has to be above zero to be returned.
    const int r = ui::messages().exec(&f);
    if (r > 1000)
        return r - 1000;
    return std::nullopt;
}

// ---------------------------------------------------------------- regulation texts

StartProgramHook setStartProgramHook(StartProgramHook hook)
{
    // Hands back the previous hook so that the caller can restore it afterwards. Setting an empty
    // hook switches back to starting real processes.
    StartProgramHook old = std::move(startHook());
    startHook() = std::move(hook);
    return old;
}

// Works like setStartProgramHook. An empty hook brings back the check of the real file system
// through mapped paths.
FileExistsHook setFileExistsHook(FileExistsHook hook)
{
    FileExistsHook old = std::move(existsHook());
    existsHook() = std::move(hook);
    return old;
}

// Type 1 opens a page or file made of the configured base plus the regulation's address; types 2
// and 3 start an external program with the regulation's number; for other types nothing happens.
// Problems go to the report callback, so the caller decides how to show them.
void openRegulationText(const RegulationRow& row, RegulationViewMode mode,
                        const std::function<void(const QString&)>& report)
{
    const QString bs = QStringLiteral("\\");
    if (row.typNadzor == 1) {
        const QString base = Global.Path_infosystem;
        QString path = base + row.address;
        if (mode == RegulationViewMode::Editor && base.startsWith(QStringLiteral("http://"), Qt::CaseInsensitive)) {
            if (row.address.trimmed().isEmpty())
                report(QStringLiteral("Документ в базе не найден!"));
            else
                showUrl(QUrl(path), QStringLiteral("документ"));
            return;
        }
        if (fileExists(path)) {
            openPath(path);
            return;
        }
        // The base and the address may use different separators. A path that contains a backslash
        // is tried again with all slashes turned, so C:\base\docs/1.htm becomes
        // C:\base\docs\1.htm. A path with forward slashes alone is left as it is.
        if (path.contains(bs)) {
            path.replace(QLatin1Char('/'), QLatin1Char('\\'));
            if (fileExists(path)) {
                openPath(path);
                return;
            }
        }
        // In Editor mode a missing document falls back to the start page of the base. As path is
        // reassigned, the message below names index.htm, not the document's file, when that is
        // missing too.
        if (mode == RegulationViewMode::Editor) {
            path = base + QStringLiteral("index.htm");
            if (fileExists(path)) {
                openPath(path);
                return;
            }
        }
        report(QStringLiteral("Информационная система по указанному пути :'") + path + QStringLiteral("'") +
               QStringLiteral(" не найдена!"));
    } else if (row.typNadzor == 2 || row.typNadzor == 3) {
        QString program = Global.Path_go_chs;
        QString name = row.naim;
        // The program gets the part after the first Latin letter N, trimmed: "Приказ N 12" becomes
        // "12". A name without that letter is passed whole.
        const int n = name.indexOf(QLatin1Char('N'));
        if (n >= 0)
            name = name.mid(n + 1);
        name = name.trimmed();
        // The working folder is everything before the last separator of either sort: for
        // C:\docs\run.exe the cut is at 7 and the folder is C:\docs. Taking the larger of the two
        // positions handles mixed separators, and a bare program name gives an empty folder.
        auto run = [&](const QString& p) {
            const int cut = std::max(p.lastIndexOf(QLatin1Char('\\')), p.lastIndexOf(QLatin1Char('/')));
            if (!startProgram(p, {QStringLiteral("-s"), name}, cut >= 0 ? p.left(cut) : QString()))
                report(QStringLiteral("Не удалось запустить программу документов ГО/ЧС: ") + p);
        };
        if (fileExists(program)) {
            run(program);
            return;
        }
        // The second attempt works on a copy, so the message below still shows the path as
        // configured.
        if (program.contains(bs)) {
            QString other = program;
            other.replace(QLatin1Char('/'), QLatin1Char('\\'));
            if (fileExists(other)) {
                run(other);
                return;
            }
        }
        report(QStringLiteral("Программа Zaro по указаному пути :'") + program + QStringLiteral("'") +
               QStringLiteral(" не найдена!"));
    }
}

// ---------------------------------------------------------------- the items window's logic

QString ViolationEditor::Tab::caption() const
{
    // A zero count is not shown: 12 items give "Все(12)", none give "Все".
    return count != 0 ? name + QStringLiteral("(") + QString::number(count) + QStringLiteral(")") : name;
}

// An unknown tag throws from the initialiser list, before the body runs, so an editor without a
// document kind cannot exist and the other methods use kind_ unchecked.
ViolationEditor::ViolationEditor(TDataModule1& dm, int tag)
    : dm_(dm), kind_([tag]() -> const ItemsKind& {
          const ItemsKind* k = itemsKindOf(tag);
          if (!k)
              throw db::Error(QStringLiteral("Окно ввода нарушений открывается только из акта, предписания или "
                                             "административного дела"));
          return *k;
      }())
{
    // These two lists belong to the editor itself, unlike the datasets taken from dm_, so their
    // selection and cursor affect no other window. They stay closed until loadObjects().
    objects_ = std::make_unique<db::Dataset>(dm_.IBDatabase_main, dm_.IBTransaction1, QStringLiteral("OBJECT_BOX"));
    objects_->setReadOnly(true);
    filterObjects_ =
        std::make_unique<db::Dataset>(dm_.IBDatabase_main, dm_.IBTransaction1, QStringLiteral("OBJECT_FILTER"));
    filterObjects_->setReadOnly(true);
}

ViolationEditor::~ViolationEditor() = default;

// This and the next accessors return datasets of the data module. Moving the cursor, closing or
// changing the select text there is seen by whoever else uses the same dataset.
db::Dataset& ViolationEditor::items() const { return dm_.ds(kind_.table); }
db::Dataset& ViolationEditor::owner() const { return dm_.ds(kind_.owner); }
db::DataSource& ViolationEditor::itemsSource() const { return dm_.src(QStringLiteral("DS_") + kind_.table); }
db::Dataset& ViolationEditor::regulations() const { return dm_.ds(QStringLiteral("AGS_VID_DOC")); }
db::Dataset& ViolationEditor::objectList() const { return *objects_; }
db::Dataset& ViolationEditor::objectFilterList() const { return *filterObjects_; }

// Gives an invalid value for a missing row and also for a field this owner table does not have, so
// the same code can ask for UNI_PROVERKA or COD_IDENT whatever the document kind.
QVariant ViolationEditor::ownerValue(const QString& field) const
{
    db::Dataset& o = owner();
    return hasRow(o) && o.hasField(field) ? o.value(field) : QVariant();
}

// The owner has to stand on its document beforehand. The supervision type is read first because
// the reference lists are bound to it, and tab and object filter are reset before the list opens
// so that it shows everything. The tabs come last and count stored rows.
void ViolationEditor::create()
{
    typNadzor_ = ownerValue(QStringLiteral("TYP_NADZOR")).toInt();
    const QVariant raion = ownerValue(kRaion);
    const QVariant inspection = ownerValue(QStringLiteral("UNI_PROVERKA"));

    // Buttons of the context.
    copyUnexecuted_ = false;
    // For an act, copying unexecuted measures is offered only if its inspection names a
    // prescription in PROV_OB; an inspection alone is not enough. A prescription, by contrast,
    // needs just an inspection to copy from its acts.
    if (kind_.tag == 20 && isSet(inspection))
        copyUnexecuted_ = isSet(selectValue(
            dm_, QStringLiteral("select c.UNI_PREDP from PROV_OB c where c.UNI=:P and c.ID_RAION=:R"),
            {{QStringLiteral("P"), inspection}, {QStringLiteral("R"), raion}}));
    if (kind_.tag == 30)
        copyFromAct_ = isSet(inspection);

    // Regulations and kinds of the document's supervision type.
    db::Dataset& regs = regulations();
    // The dataset is shared, so a filter, select text or pending edit left from other use is
    // cleared before it is bound to this type. Fetching all rows makes the full list available to
    // the later locate calls and the picker.
    regs.checkBrowse();
    regs.close();
    regs.setFilter({});
    regs.setSelectSql(QStringLiteral("select * from AGS_VID_DOC where TYP_NADZOR=:T order by NOM"));
    regs.setParam(QStringLiteral("T"), typNadzor_);
    regs.open();
    regs.fetchAll();

    // chooseWording later searches this dataset by code or name, so it has to hold the kinds of
    // the document's own type.
    db::Dataset& kinds = dm_.ds(QStringLiteral("AGS_VID_MEROPR"));
    kinds.close();
    kinds.setSelectSql(QStringLiteral("select * from AGS_VID_MEROPR where TYP_NADZOR=:T order by COD"));
    kinds.setParam(QStringLiteral("T"), typNadzor_);
    kinds.open();
    kinds.fetchAll();

    loadObjects();
    tab_ = 0;
    objectFilter_.clear();
    reopenList(QVariant());
    refreshGroupTabs();
}

// Fills two lists from one query: filterObjects_ holds the real objects, and objects_ gains a
// general entry with code 0 when there is more than one. The objects come from the inspection if
// it lists some, otherwise from the document itself. Without an ID_RAION the count stays 0.
void ViolationEditor::loadObjects()
{
    const QVariant raion = ownerValue(kRaion);
    const QVariant inspection = ownerValue(QStringLiteral("UNI_PROVERKA"));
    objectCount_ = 0;
    QString sql;
    QVariantMap params{{QStringLiteral("R"), raion}};
    if (isSet(raion) && isSet(inspection)) {
        params.insert(QStringLiteral("P"), inspection);
        objectCount_ = selectValue(dm_,
                                   QStringLiteral("select count(*) from OB_PROV_TO_OBJCT L") +
                                       oneObjectCardJoin(QStringLiteral("A"), QStringLiteral("L"),
                                                         QStringLiteral("COD_IDENT"), QStringLiteral(" join")) +
                                       QStringLiteral(" where L.ID_RAION=:R and L.UNI_PROVERKA=:P"),
                                   params)
                           .toInt();
        if (objectCount_ > 0)
            sql = QStringLiteral("select A.COD_IDENT, A.OBJCT_NAME, L.UNI as ORD from OB_PROV_TO_OBJCT L") +
                  oneObjectCardJoin(QStringLiteral("A"), QStringLiteral("L"), QStringLiteral("COD_IDENT"),
                                    QStringLiteral(" join")) +
                  QStringLiteral(" where L.ID_RAION=:R and L.UNI_PROVERKA=:P");
    }
    if (sql.isEmpty()) {
        // Without an order (or an order that lists no object) the document's own object.
        params.remove(QStringLiteral("P"));
        // The fallback text uses :R and :C but not :P, and the open lambda binds every entry of
        // params, so the map has to match the text chosen here.
        params.insert(QStringLiteral("C"), ownerValue(QStringLiteral("COD_IDENT")));
        sql = QStringLiteral("select A.COD_IDENT, A.OBJCT_NAME, 0 as ORD from OBJCT A where A.ID_RAION=:R and "
                             "A.COD_IDENT=:C");
        objectCount_ = isSet(raion) ? selectValue(dm_,
                                                  QStringLiteral("select count(*) from OBJCT A where A.ID_RAION=:R "
                                                                 "and A.COD_IDENT=:C"),
                                                  params)
                                          .toInt()
                                    : 0;
    }
    auto open = [&](db::Dataset& d, const QString& text) {
        d.close();
        d.setSelectSql(text);
        for (auto it = params.begin(); it != params.end(); ++it)
            d.setParam(it.key(), it.value());
        d.open();
        d.fetchAll();
    };
    open(*filterObjects_, sql + QStringLiteral(" order by 3"));
    // The general entry carries ORD -1 and so sorts before the rest; sorting by position 3 works
    // for the single select and for the union alike. Three objects give four rows in the box,
    // while one object gives one row and no general entry.
    if (objectCount_ > 1)
        open(*objects_, QStringLiteral("select cast('0' as varchar(10)) as COD_IDENT, cast('Общее' as varchar(200)) "
                                       "as OBJCT_NAME, cast(-1 as integer) as ORD from RDB$DATABASE union all ") +
                            sql + QStringLiteral(" order by 3"));
    else
        open(*objects_, sql + QStringLiteral(" order by 3"));
}

// Counts the rows of the box, general entry included, so it differs from objectCount_ when there
// are several objects: three objects make it 4. fillNewItem relies on 2 or more meaning that there
// is a choice to make.
int ViolationEditor::objectBoxCount() const { return objects_->isOpen() ? objects_->recordCount() : 0; }

// Scans by row index, so the current row of the box does not move. An unknown or empty code gives
// an empty string; code 0 gives "Общее" if the general entry is present.
QString ViolationEditor::objectName(const QString& code) const
{
    if (!objects_->isOpen() || code.isEmpty())
        return {};
    const int c = objects_->fieldIndex(QStringLiteral("COD_IDENT"));
    const int n = objects_->fieldIndex(QStringLiteral("OBJCT_NAME"));
    for (int r = 0; r < objects_->recordCount(); ++r)
        if (objects_->valueAt(r, c).toString() == code)
            return objects_->valueAt(r, n).toString();
    return {};
}

QString ViolationEditor::numberText() const
{
    return kind_.numberLabel + ownerValue(kind_.numberField).toString();
}

QString ViolationEditor::objectTitle() const { return ObjectTitle(dm_.OBJ()); }

// Counts, numbers and copies are read by separate SQL statements, which cannot see an edit still
// held in the dataset. Calling this first brings both to the same state. A closed dataset is left
// alone.
void ViolationEditor::postItems()
{
    db::Dataset& d = items();
    if (d.isOpen())
        d.checkBrowse();
}

bool ViolationEditor::hasItems() const
{
    db::Dataset& d = items();
    return d.isOpen() && !d.isEmpty();
}

// ---- tabs and the list

void ViolationEditor::refreshGroupTabs()
{
    postItems();
    const QVariantMap p{{QStringLiteral("R"), ownerValue(kRaion)},
                        {QStringLiteral("U"), ownerValue(QStringLiteral("UNI"))}};
    // The total covers the whole document whatever the list is narrowed to, so markAllExecuted can
    // use it to tell an empty document from an empty tab.
    total_ = selectValue(dm_,
                         QStringLiteral("select count(*) from ") + kind_.table +
                             QStringLiteral(" n where n.ID_RAION=:R and n.") + kind_.link + QStringLiteral("=:U"),
                         p)
                 .toInt();
    QVariantMap gp = p;
    gp.insert(QStringLiteral("T"), typNadzor_);
    // An item counts for a group only through a kind whose PARENT is that group. Items without a
    // kind, or whose kind is itself a group, appear just in the total, so with 10 items, two of
    // them lacking a kind, the group counts add up to at most 8.
    const auto groups = readRows(
        dm_,
        QStringLiteral("select g.COD, g.NAME1, (select count(*) from ") + kind_.table +
            QStringLiteral(" n join AGS_VID_MEROPR k on k.COD=n.COD_MEROPR where n.ID_RAION=:R and n.") + kind_.link +
            QStringLiteral("=:U and k.PARENT=g.COD) as CNV from AGS_VID_MEROPR g where g.TYP_NADZOR=:T and "
                           "coalesce(g.PARENT,0)=0 order by g.COD"),
        gp);
    tabs_.clear();
    tabs_.push_back(Tab{0, QStringLiteral("Все"), total_});
    for (const QVariantMap& g : groups)
        tabs_.push_back(Tab{g.value(QStringLiteral("COD")).toInt(), g.value(QStringLiteral("NAME1")).toString(),
                            g.value(QStringLiteral("CNV")).toInt()});
    // The tabs are rebuilt from the database and may have become fewer; an index past the end
    // returns to the first tab, because listCondition and kindLines use it as a position in tabs_.
    if (tab_ >= int(tabs_.size()))
        tab_ = 0;
}

// The object filter takes precedence over the tab, and the two are not combined. Only the
// parameter named in the returned text is added to params, since reopenList binds the whole map.
// Under a group tab, items with kind code 0 are listed as well, so that items still without a kind
// stay reachable.
QString ViolationEditor::listCondition(QVariantMap& params) const
{
    if (!objectFilter_.isEmpty()) {
        params.insert(QStringLiteral("OBJ"), objectFilter_);
        return QStringLiteral(" and COD_IDENT=:OBJ");
    }
    if (tab_ > 0 && tab_ < int(tabs_.size())) {
        params.insert(QStringLiteral("GRP"), tabs_[size_t(tab_)].code);
        return QStringLiteral(" and (COD_MEROPR=0 or COD_MEROPR in (select COD from AGS_VID_MEROPR where "
                              "PARENT=:GRP))");
    }
    return {};
}

// P1 and P2 have to keep these names: ensureItemsOfOwner looks for them to recognise an empty
// narrowed list of the same document. listCondition runs before the parameters are bound because
// it adds its own. The cursor returns to stayOn if that item is still in the narrowed list.
void ViolationEditor::reopenList(const QVariant& stayOn)
{
    db::Dataset& d = items();
    QVariantMap params{{QStringLiteral("P1"), ownerValue(kRaion)},
                       {QStringLiteral("P2"), ownerValue(QStringLiteral("UNI"))}};
    const QString cond = listCondition(params);
    d.checkBrowse();
    d.close();
    d.setSelectSql(QStringLiteral("select * from ") + kind_.table + QStringLiteral(" where id_raion=:P1 and ") +
                   kind_.link + QStringLiteral("=:P2") + cond + QStringLiteral(" order by NUM_PP"));
    for (auto it = params.begin(); it != params.end(); ++it)
        d.setParam(it.key(), it.value());
    d.open();
    d.fetchAll(); // a document has a few dozen items at most
    if (isSet(stayOn))
        d.locate(kind_.key, stayOn);
}

// The key is read before reopening because closing the dataset loses the current row.
void ViolationEditor::reloadList()
{
    db::Dataset& d = items();
    const QVariant key = hasRow(d) ? d.value(kind_.key) : QVariant();
    reopenList(key);
}

// The object filter is cleared because listCondition prefers it to the tab; if it stayed, choosing
// a tab would not change the list. An index outside the tabs is ignored.
void ViolationEditor::selectTab(int index)
{
    if (index < 0 || index >= int(tabs_.size()))
        return;
    postItems();
    tab_ = index;
    objectFilter_.clear();
    reloadList();
}

void ViolationEditor::showAllItems()
{
    postItems();
    objectFilter_.clear();
    tab_ = 0;
    reloadList();
    refreshGroupTabs();
}

// The tab is kept while the object filter overrides it, so passing an empty code brings back the
// list of the current tab.
void ViolationEditor::filterByObject(const QString& code)
{
    postItems();
    objectFilter_ = code;
    reloadList();
    refreshGroupTabs();
}

// ---- items

void ViolationEditor::fillNewItem(ItemValues& v) const
{
    // With several entries in the box the object is left null for the user to choose. Otherwise
    // the object card's current row is preferred, then the single row of the box, and last the
    // document's own object.
    if (objectBoxCount() >= 2)
        return;
    db::Dataset& obj = dm_.OBJ();
    if (hasRow(obj) && isSet(obj.value(QStringLiteral("COD_IDENT"))))
        v.codIdent = obj.value(QStringLiteral("COD_IDENT"));
    else if (objectBoxCount() == 1)
        v.codIdent = objects_->valueAt(0, objects_->fieldIndex(QStringLiteral("COD_IDENT")));
    else
        v.codIdent = ownerValue(QStringLiteral("COD_IDENT"));
}

// The key is remembered so that kindChosen can recognise this very item if the picker is
// cancelled.
void ViolationEditor::appendNewItem()
{
    ItemValues v;
    fillNewItem(v);
    appendItem(dm_, kind_, v);
    justAdded_ = items().value(kind_.key);
}

// The item is already stored when the picker opens, so cancelling has to delete it again; the true
// argument asks kindChosen for that.
void ViolationEditor::addNewItem()
{
    appendNewItem();
    kindChosen(pickKind(kindLines(), items().value(QStringLiteral("COD_MEROPR"))), true);
}

// Under a group tab the picker offers that group and its children. On the first tab, code 0 makes
// readKindLines return all kinds of the type.
std::vector<KindLine> ViolationEditor::kindLines() const
{
    const int group = tab_ > 0 && tab_ < int(tabs_.size()) ? tabs_[size_t(tab_)].code : 0;
    return readKindLines(dm_, typNadzor_, group);
}

// Uses the same picker as addNewItem, but passes false, so cancelling leaves an existing item as
// it was.
void ViolationEditor::chooseKind()
{
    if (!hasItems())
        return;
    postItems();
    kindChosen(pickKind(kindLines(), items().value(QStringLiteral("COD_MEROPR"))), false);
}

void ViolationEditor::kindChosen(std::optional<int> code, bool forNewItem)
{
    db::Dataset& d = items();
    // The remembered key is taken and cleared at once, whatever the outcome. It therefore serves
    // for one call, and a later cancellation cannot delete an item added earlier.
    const QVariant added = justAdded_;
    justAdded_ = QVariant();
    if (code) {
        // The item stores the kind's text next to its code, so both are written in the same edit;
        // chooseWording can fall back to the text when the code is missing.
        const QVariant name = selectValue(dm_, QStringLiteral("select NAME from AGS_VID_MEROPR where COD=:C"),
                                          {{QStringLiteral("C"), *code}});
        d.edit();
        d.field(QStringLiteral("NAME")) = name;
        d.field(QStringLiteral("COD_MEROPR")) = *code;
        d.post();
    } else if (forNewItem && hasRow(d) && isSet(added) && d.value(kind_.key).toString() == added.toString()) {
        // The picker was cancelled for the item just added: that item goes, no other.
        d.checkBrowse();
        d.remove();
    }
    refreshGroupTabs();
}

// Finds the item's kind, reads the wordings for it, and copies the chosen one into the item. The
// kind is searched by code and then by name, because an item may have a name with code 0.
void ViolationEditor::chooseWording()
{
    if (!hasItems())
        return;
    postItems();
    db::Dataset& d = items();
    db::Dataset& kinds = dm_.ds(QStringLiteral("AGS_VID_MEROPR"));
    if (!kinds.isOpen())
        kinds.open();
    const QString name = d.field(QStringLiteral("NAME")).asString();
    const QVariant codMeropr = d.value(QStringLiteral("COD_MEROPR"));
    bool found = false;
    if (isSet(codMeropr) && codMeropr.toInt() != 0)
        found = kinds.locate(QStringLiteral("COD"), codMeropr);
    if (!found && !name.trimmed().isEmpty())
        found = kinds.locate(QStringLiteral("NAME"), name, db::LocateOptions{true, false});
    if (!found) {
        ui::messages().spravka(name.trimmed().isEmpty() ? QStringLiteral("Введите вид нарушения и повторите попытку")
                                                        : QStringLiteral("По данному виду нарушения наименований не найдено!"));
        return;
    }

    db::Dataset& wordings = dm_.ds(QStringLiteral("AGS_VID_NAR"));
    QString sql = QStringLiteral("select * from AGS_VID_NAR where TYP_NADZOR=:T and COD_MEROPR=:K");
    db::Dataset& obj = dm_.OBJ();
    // With an object card present, only its own class and class 0 are offered: for VEDOM 5 the
    // condition is VEDOM in (0, 5). Without a card the wordings of every class are listed, and V
    // must not be bound because the text does not contain it.
    const bool byClass = hasRow(obj);
    if (byClass)
        sql += QStringLiteral(" and VEDOM in (0, :V)");
    // The null test is needed because in SQL null <> 1 is not true, and wordings without a
    // regulation would otherwise drop out.
    sql += QStringLiteral(" and (DOC_COD <> 1 or DOC_COD is Null) order by ID_RAION, UNI");
    wordings.checkBrowse();
    wordings.close();
    wordings.setSelectSql(sql);
    wordings.setParam(QStringLiteral("T"), kinds.value(QStringLiteral("TYP_NADZOR")));
    wordings.setParam(QStringLiteral("K"), kinds.value(QStringLiteral("COD")));
    if (byClass)
        wordings.setParam(QStringLiteral("V"), obj.value(QStringLiteral("VEDOM")));
    wordings.open();
    if (wordings.isEmpty()) {
        ui::messages().spravka(QStringLiteral("По данному виду нарушения наименований не найдено!"));
        return;
    }

    Tsprav_Form f(QApplication::activeWindow());
    f.setWindowTitle(QStringLiteral("Выбор наименования нарушения"));
    f.setDataSource(&dm_.src(QStringLiteral("DS_AGS_VID_NAR")));
    f.addColumn(QStringLiteral("FULL_NAME_DOC"), QStringLiteral("Документ"), 260);
    f.addColumn(QStringLiteral("NAIMEN"), QStringLiteral("Наименование нарушения"), 840);
    f.showMemo(QStringLiteral("NAIMEN"));
    f.showPanel(Tsprav_Form::ViolationWordings);
    ui::messages().exec(&f);
    if (!f.takeChoice() || !hasRow(wordings))
        return;

    const QVariant wording = wordings.value(QStringLiteral("NAIMEN"));
    const QVariant wDoc = wordings.value(QStringLiteral("DOC_COD"));
    const QVariant wFull = wordings.value(QStringLiteral("FULL_NAME_DOC"));
    const QVariant wKind = wordings.value(QStringLiteral("COD_MEROPR"));
    d.edit();
    try {
        d.field(QStringLiteral("NAIMEN")) = wording;
        // The regulation text and code are replaced only if the wording has them, so a wording
        // without a regulation keeps what the item already had. The wording text itself is
        // overwritten in any case.
        if (isSet(wFull))
            d.field(QStringLiteral("FULL_NAME_DOC")) = wFull;
        if (isSet(wDoc))
            d.field(QStringLiteral("DOC_COD")) = wDoc;
        bool kindChanged = false;
        // The wordings were selected by the located kind's code, so a difference arises, for
        // instance, when that kind was found by name: an item with code 0 and the name of kind 205
        // leads to this question. locate also moves kinds to the row whose names and code are used
        // below. Answering no still keeps the new wording.
        if (isSet(wKind) && wKind.toInt() != d.field(QStringLiteral("COD_MEROPR")).asInt() &&
            kinds.locate(QStringLiteral("COD"), wKind)) {
            const QString question = QStringLiteral("Вид нарушения не соответствует виду нарушения в справочнике: ") +
                                     QStringLiteral("\"") + kinds.field(QStringLiteral("NAME1")).asString() +
                                     QStringLiteral("\"") + QStringLiteral(".") + QStringLiteral("\r") +
                                     QStringLiteral(" Изменить вид нарушения?");
            if (ui::messages().question(question, QStringLiteral("Справка"))) {
                d.field(QStringLiteral("COD_MEROPR")) = kinds.value(QStringLiteral("COD"));
                d.field(QStringLiteral("NAME")) = kinds.value(QStringLiteral("NAME"));
                kindChanged = true;
            }
        }
        d.post();
        // Only a changed kind can move an item between groups, so the counts are not read again
        // otherwise.
        if (kindChanged)
            refreshGroupTabs();
    } catch (...) {
        // As in appendItem, a failed edit is cancelled so that the shared dataset does not stay in
        // edit state.
        if (d.editing())
            d.cancel();
        throw;
    }
}

// The picker opens on the item's present regulation. A choice sets the code and also overwrites
// the full reference with the short name, so clause numbers typed there earlier are replaced.
void ViolationEditor::chooseRegulation()
{
    if (!hasItems())
        return;
    postItems();
    db::Dataset& d = items();
    db::Dataset& regs = regulations();
    const QVariant current = d.value(QStringLiteral("DOC_COD"));
    if (isSet(current))
        regs.locate(QStringLiteral("NOM"), current);
    Tsprav_Form f(QApplication::activeWindow());
    f.setWindowTitle(QStringLiteral("Выбор основного документа требования которого нарушены"));
    f.setDataSource(&dm_.src(QStringLiteral("DS_AGS_VID_DOC")));
    f.addColumn(QStringLiteral("NAIM"), QStringLiteral("Название"), 100, Qt::AlignCenter);
    f.addColumn(QStringLiteral("NAIM_FULL"), QStringLiteral("Описание"), 1500);
    f.showPanel(Tsprav_Form::Documents);
    ui::messages().exec(&f);
    if (f.takeChoice() && hasRow(regs)) {
        d.edit();
        d.field(QStringLiteral("DOC_COD")) = regs.value(QStringLiteral("NOM"));
        d.field(QStringLiteral("FULL_NAME_DOC")) = regs.value(QStringLiteral("NAIM"));
        d.post();
    } else if (isSet(current)) {
        // The picker works on the shared regulations dataset, so after a cancelled choice its
        // current row is put back on the item's regulation.
        regs.locate(QStringLiteral("NOM"), current);
    }
}

// Fills the full reference with the name shown in the box, unless the text looks like a detailed
// one: "ППР п. 12" contains "п." and stays, while a plain "ППР" is replaced. A blank box changes
// nothing.
void ViolationEditor::regulationBoxLeft(const QString& shownName)
{
    if (!hasItems() || shownName.trimmed().isEmpty())
        return;
    db::Dataset& d = items();
    const QString full = d.field(QStringLiteral("FULL_NAME_DOC")).asString();
    // A reference that names a clause or several documents is the inspector's own: it stays.
    if (full.contains(QLatin1Char(',')) || full.contains(QStringLiteral("п.")) || full.contains(QLatin1Char(';')))
        return;
    // Equal text needs no write, but if an edit is under way the method goes on, so that the
    // pending change is posted as well.
    if (full == shownName && !d.editing())
        return;
    d.edit();
    d.field(QStringLiteral("FULL_NAME_DOC")) = shownName;
    d.post();
}

void ViolationEditor::viewDocument()
{
    db::Dataset& d = items();
    db::Dataset& regs = regulations();
    const QVariant doc = hasRow(d) ? d.value(QStringLiteral("DOC_COD")) : QVariant();
    if (!isSet(doc) || !regs.isOpen() || !regs.locate(QStringLiteral("NOM"), doc)) {
        ui::messages().spravka(QStringLiteral("Документ в базе не найден!"));
        return;
    }
    RegulationRow row;
    row.typNadzor = regs.field(QStringLiteral("TYP_NADZOR")).asInt();
    row.naim = regs.field(QStringLiteral("NAIM")).asString();
    // Global.field_nsis names the column that holds the address. A blank setting or a column the
    // table lacks falls back to ADRES_O, so a wrong setting does not cause a read of a missing
    // field.
    const QString column = Global.field_nsis.trimmed();
    row.address = !column.isEmpty() && regs.hasField(column) ? regs.field(column).asString()
                                                            : regs.field(QStringLiteral("ADRES_O")).asString();
    openRegulationText(row, RegulationViewMode::Editor, [](const QString& m) { ui::messages().spravka(m); });
}

void ViolationEditor::copyObjectNameToPlace()
{
    if (!hasItems())
        return;
    db::Dataset& d = items();
    // The name comes from the object box, so an item assigned to code 0 gets "Общее" as its place
    // when that entry exists. An object that is not in the box leaves the place unchanged.
    const QString name = objectName(d.field(QStringLiteral("COD_IDENT")).asString());
    if (name.isEmpty())
        return;
    d.edit();
    d.field(QStringLiteral("MESTO_NAR")) = name;
    d.post();
}

bool ViolationEditor::deleteItem()
{
    postItems();
    const bool empty = DeleteCurrentRecord(&items());
    refreshGroupTabs();
    return empty;
}

// Takes the items of every act of the same inspection, not of a single act, ordered by act and
// then by number. It serves prescriptions and cases; for an act it does nothing, since acts are
// the source.
void ViolationEditor::copyFromAct()
{
    if (kind_.tag == 20)
        return;
    postItems();
    const QVariant inspection = ownerValue(QStringLiteral("UNI_PROVERKA"));
    if (!isSet(inspection))
        return;
    if (!ui::messages().question(
            QStringLiteral("Вы уверены, что хотите скопировать все нарушения из акта по текущей проверке?"),
            QStringLiteral("Внимание!")))
        return;
    const auto rows = readRows(dm_,
                               QStringLiteral("select B.* from OB_ACT A join ACT_NAR B on A.ID_RAION=B.ID_RAION and "
                                              "A.UNI=B.ACT where A.ID_RAION=:R and A.UNI_PROVERKA=:P order by "
                                              "A.UNI, B.NUM_PP, B.COD"),
                               {{QStringLiteral("R"), ownerValue(kRaion)}, {QStringLiteral("P"), inspection}});
    if (rows.empty()) {
        ui::messages().spravka(QStringLiteral("Нет данных для копирования."));
        return;
    }
    db::Dataset& d = items();
    BeforeScrollOff bulk(d);
    // The blank item the user may be standing on is dropped so that no empty line precedes the
    // copies. This comes after the check for source rows, so a copy that finds nothing leaves the
    // list untouched.
    if (hasRow(d) && isBlankItem(d))
        d.remove();
    for (const QVariantMap& r : rows) {
        if (blankRow(r))
            continue;
        ItemValues v;
        v.docCod = r.value(QStringLiteral("DOC_COD"));
        v.name = r.value(QStringLiteral("NAME"));
        v.fullNameDoc = r.value(QStringLiteral("FULL_NAME_DOC"));
        v.naimen = r.value(QStringLiteral("NAIMEN"));
        v.codIdent = r.value(QStringLiteral("COD_IDENT"));
        v.codMeropr = r.value(QStringLiteral("COD_MEROPR"));
        v.mestoNar = r.value(QStringLiteral("MESTO_NAR"));
        // Each copy gets a fresh key and the next free number, not the source's: source items 1, 2
        // and 3 with 2 blank, copied into a document numbered up to 4, become 5 and 6.
        appendItem(dm_, kind_, v);
    }
    refreshGroupTabs();
}

// Follows the act's inspection to the prescription it checks, and copies those of its measures
// that have no DATE_VIP. Without an inspection or a prescription it ends silently.
void ViolationEditor::copyUnexecutedMeasures()
{
    if (kind_.tag != 20)
        return;
    postItems();
    const QVariant inspection = ownerValue(QStringLiteral("UNI_PROVERKA"));
    const QVariant raion = ownerValue(kRaion);
    if (!isSet(inspection))
        return;
    const QVariant prescription =
        selectValue(dm_, QStringLiteral("select c.UNI_PREDP from PROV_OB c where c.UNI=:P and c.ID_RAION=:R"),
                    {{QStringLiteral("P"), inspection}, {QStringLiteral("R"), raion}});
    if (!isSet(prescription))
        return;
    if (!ui::messages().question(QStringLiteral("Вы уверены, что хотите скопировать все невыполненные мероприятия из "
                                                "контроллируемого проверкой предписания?"),
                                 QStringLiteral("Внимание!")))
        return;
    const auto rows = readRows(dm_,
                               QStringLiteral("select B.* from AGS_WORK B where B.ID_RAION=:R and B.PREDP=:U and "
                                              "B.DATE_VIP is null order by B.NUM_PP, B.COD"),
                               {{QStringLiteral("R"), raion}, {QStringLiteral("U"), prescription}});
    db::Dataset& d = items();
    BeforeScrollOff bulk(d);
    bool blankDropped = false;
    for (const QVariantMap& r : rows) {
        // The blank item is removed inside the loop, so nothing is deleted when the query returned
        // no rows, and the flag limits this to one item. After the first copy the current row is
        // the one just appended, which is not blank.
        if (!blankDropped && hasRow(d) && isBlankItem(d) && d.field(kind_.key).asInt() != 0) {
            d.remove();
            blankDropped = true;
        }
        if (blankRow(r))
            continue;
        ItemValues v;
        // The object comes from the act, not from the source row as in copyFromAct, and the place
        // is not carried over.
        v.codIdent = ownerValue(QStringLiteral("COD_IDENT"));
        v.docCod = r.value(QStringLiteral("DOC_COD"));
        v.name = r.value(QStringLiteral("NAME"));
        v.fullNameDoc = r.value(QStringLiteral("FULL_NAME_DOC"));
        v.naimen = r.value(QStringLiteral("NAIMEN"));
        v.codMeropr = r.value(QStringLiteral("COD_MEROPR"));
        appendItem(dm_, kind_, v);
    }
    reloadList();
    refreshGroupTabs();
}

void ViolationEditor::copyFromOthers()
{
    postItems();
    {
        // The inner block destroys the form before the list is read again. The copy tag tells the
        // form which document kind it is opened for, in the numbering of itemsKindOfCopyTag.
        TForm_meropr_copy f(kind_.copyTag, QApplication::activeWindow());
        ui::messages().exec(&f);
    }
    postItems();
    reloadList();
    refreshGroupTabs();
}

// Marks the current item only and overwrites a date already there, unlike markAllExecuted, which
// leaves existing dates alone. The control date is required, because it is the value written.
void ViolationEditor::markByControlDate()
{
    if (kind_.tag != 30)
        return;
    if (!hasItems()) {
        ui::messages().spravka(QStringLiteral("У вас не введено ни одного мероприятия!"));
        return;
    }
    const QVariant control = ownerValue(QStringLiteral("DAT_K_P"));
    if (!isSet(control)) {
        ui::messages().spravka(
            QStringLiteral("Для отметки нарушений необходимо ввести дату контрольной проверки предписания!"));
        return;
    }
    db::Dataset& d = items();
    d.edit();
    d.field(QStringLiteral("DATE_VIP")) = control;
    d.post();
}

void ViolationEditor::markAllExecuted()
{
    if (kind_.tag != 30)
        return;
    postItems();
    // Brings total_ up to date before it is tested; the open list would not do, as a tab or object
    // filter may hide items that the update will cover.
    refreshGroupTabs();
    if (total_ == 0) {
        ui::messages().spravka(QStringLiteral("У вас не введено ни одного мероприятия!"));
        return;
    }
    const QVariant control = ownerValue(QStringLiteral("DAT_K_P"));
    if (!isSet(control)) {
        ui::messages().spravka(
            QStringLiteral("Для отметки нарушений необходимо ввести дату контрольной проверки предписания!"));
        return;
    }
    if (!ui::messages().question(
            QStringLiteral("Вы уверены, что хотите отметить все невыполненые мероприятия как выполненные?"),
            ui::kSpravkaCaption))
        return;
    // Only the measures without an execution date: a date already entered is the inspector's.
    dm_.execWrite(QStringLiteral("update AGS_WORK set DATE_VIP=:D where ID_RAION=:R and PREDP=:U and DATE_VIP is null"),
                  {{QStringLiteral("D"), control},
                   {QStringLiteral("R"), ownerValue(kRaion)},
                   {QStringLiteral("U"), ownerValue(QStringLiteral("UNI"))}});
    // The update went straight to the table and covered the whole prescription whatever the
    // filter, so the open list has to be read again to show the new dates.
    reloadList();
}

// The current item passes through CheckRecord before the pending edit is posted. The list is then
// reopened without tab or object narrowing, because other users of this shared dataset expect all
// items of the current document.
void ViolationEditor::close()
{
    db::Dataset& d = items();
    if (hasItems())
        dm_.CheckRecord(d);
    postItems();
    d.close();
    tab_ = 0;
    objectFilter_.clear();
    openItemsOfOwner(dm_, kind_);
}

} // namespace inspections

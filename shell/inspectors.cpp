/*
 * Lets the user edit inspectors and keeps the short name, by which other tables refer to an
 * inspector, in step with his row. The window passes user actions to InspectorsLogic, which hooks
 * the before-post, while-writing and after-post handlers of the shared FIO dataset for as long as
 * it lives. A typed password waits in newPassword_ until the before-post step checks and stores
 * it. A rename is checked before the post, carried to the other tables inside the same
 * transaction, and announced to the rest of the program afterwards through renamed_. A refusal
 * leaves the name of the faulty entry in refused_, from which the window sets the focus.
 */
#include "shell/inspectors.h"

#include "platform/ui/binder.h"
#include "platform/ui/datasetmodel.h"
#include "platform/ui/messages.h"
#include "platform/ui/teardown.h"
#include "platform/ui/widgets.h"
#include "schema/ownership.h"
#include "shell/datamodule.h"
#include "shell/documentsfollow.h"
#include "shell/global.h"
#include "shell/login.h"
#include "shell/mainlogic.h"
#include "shell/routines.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {

bool hasRow(const db::Dataset& d) { return d.isOpen() && d.recNo() >= 0; }

QString text(const db::Dataset& d, const char* field) { return d.value(QString::fromLatin1(field)).toString(); }

// Only the first row matters, so the query is closed as soon as it is known whether there is one.
// It reads through the shared IBTransaction1, not through the transaction of a write in progress.
bool exists(TDataModule1& dm, const QString& sql, const QVariantMap& params)
{
    db::Statement q(dm.IBDatabase_main, dm.IBTransaction1, sql);
    for (auto it = params.begin(); it != params.end(); ++it)
        q.setParam(it.key(), it.value());
    q.execute();
    const bool found = !q.eof();
    q.close();
    return found;
}

// The null test is needed because in SQL a null UVOLEN compared with 'Y' is neither true nor
// false: without it such an inspector would appear in neither the working nor the dismissed list.
const QString kWorking = QStringLiteral(" and (UVOLEN is null or UVOLEN<>'Y')");
const QString kDismissed = QStringLiteral(" and UVOLEN='Y'");

} // namespace

QString inspectorDeletionRefusal(TDataModule1& dm, int idRaion, const QString& shortName)
{
    // What assigns work or rights by his name: his objects first, then the rest.
    QString refusal;
    // A hit outside the object table is only remembered, because a later column may still belong
    // to the object table and its message takes precedence. If the first column hits and the third
    // is an object column that hits too, the answer is kInspectorHasObjects.
    for (const schema::NamingColumn& c : schema::inspectorNameColumns()) {
        // RDB$DATABASE holds exactly one row, so the query yields one row or none however many
        // records match. Table and column names are joined into the text because a parameter can
        // stand only for a value.
        const QString sql = QStringLiteral("select 1 from RDB$DATABASE where exists (select 1 from ") + c.table +
                            QStringLiteral(" where ID_RAION=:D and ") + c.column + QStringLiteral("=:S)");
        if (!exists(dm, sql, {{QStringLiteral("D"), idRaion}, {QStringLiteral("S"), shortName}}))
            continue;
        if (c.table == schema::kObjectTable)
            return kInspectorHasObjects;
        refusal = kInspectorIsAuthor;
    }
    if (!refusal.isEmpty())
        return refusal;
    // These tables are searched by their FAM column, which is compared with the whole short name
    // and not with the surname alone. They are reached only when no naming column had a hit.
    for (const char* table : {"OB_ACT", "OB_ADMPR", "OB_GALOB", "OB_PRED", "OB_PREDP", "OB_PROST", "PROV_OB"}) {
        const QString sql = QStringLiteral("select 1 from RDB$DATABASE where exists (select 1 from ") +
                            QString::fromLatin1(table) + QStringLiteral(" where ID_RAION=:D and FAM=:S)");
        if (exists(dm, sql, {{QStringLiteral("D"), idRaion}, {QStringLiteral("S"), shortName}}))
            return kInspectorIsAuthor;
    }
    return {};
}

namespace {

// Whether another inspector of the department (not the row of ownPassword)
// has the short name.
bool nameTaken(db::Database& db, db::Transaction& t, int idRaion, const QString& shortName, const QString& ownPassword)
{
    // The short name is not read from a column but built for each row by the function that built
    // the name being compared, so both sides follow the same format. The loop stops at the first
    // namesake. Passwords are compared exactly here, so ownPassword must be the stored value,
    // letter case included.
    db::Statement q(db, t, QStringLiteral("select F_PASSWORD, FAM, NAME, OTCH from FIO where ID_RAION=:R"));
    q.setParam(QStringLiteral("R"), idRaion);
    bool taken = false;
    for (q.execute(); !q.eof() && !taken; q.next())
        taken = q.value(0).toString() != ownPassword &&
                TDataModule1::shortName(q.value(1).toString(), q.value(2).toString(), q.value(3).toString()) ==
                    shortName;
    q.close();
    return taken;
}

} // namespace

QString inspectorNameRefusal(db::Database& db, db::Transaction& t, int idRaion, const QString& shortName,
                             const QString& ownPassword)
{
    // The length is checked against each column that will have to hold the name, and the first one
    // too narrow is reported. With a column of 20 characters, a name of 22 is refused and one of
    // 20 passes. A reported length of zero or less sets no limit.
    for (const schema::NamingColumn& c : schema::inspectorNameColumns()) {
        const int holds = schema::columnLength(db, t, c.table, c.column);
        if (holds > 0 && shortName.size() > holds)
            return kInspectorNameTooLong.arg(shortName).arg(holds).arg(c.label);
    }
    if (nameTaken(db, t, idRaion, shortName, ownPassword))
        return kInspectorNameTaken.arg(shortName);
    return {};
}

InspectorNameCarried carryInspectorName(db::Database& db, db::Transaction& t, int idRaion, const QString& password,
                                        const QString& oldName, const QString& newName)
{
    // An empty answer from the lock means the row was not found under this key; nothing is carried
    // then and the default result is returned.
    InspectorNameCarried c;
    // Locked first: the row another user renames or deletes meanwhile waits
    // for this write, or this one fails on the row's own write.
    if (db.lockRow(t, QStringLiteral("FIO"), {QStringLiteral("ID_RAION"), QStringLiteral("F_PASSWORD")},
                   {idRaion, password})
            .isEmpty())
        return c;
    // The same check has already run before the post, but outside this transaction. Repeating it
    // here, after the lock, catches a namesake that has appeared since, and the exception stops
    // the write before any naming record is touched.
    const QString refusal = inspectorNameRefusal(db, t, idRaion, newName, password);
    if (!refusal.isEmpty())
        throw db::Error(refusal);
    // Checked after the new name, so an unacceptable new name is refused even when the old one is
    // shared. If two inspectors are both "Иванов И.И." and one becomes "Петров И.И.", the records
    // under "Иванов И.И." stay untouched.
    if (nameTaken(db, t, idRaion, oldName, password)) {
        c.keptByNamesake = true;
        return c;
    }
    // The department is part of the selection: an inspector elsewhere with the same short name
    // keeps his records.
    schema::carryNamingRows(db, t, schema::inspectorNameColumns(), {idRaion}, oldName, newName);
    return c;
}

bool passwordTaken(TDataModule1& dm, int idRaion, const QString& password, const QString& ownPassword)
{
    // The match ignores letter case but the exclusion of the own row does not, so ownPassword must
    // be passed as stored. Changing one's own "abc" to "ABC" is therefore allowed, since the row
    // holding "abc" is left out. The cast gives the parameter a type, which the server cannot
    // infer inside upper().
    return exists(dm,
                  QStringLiteral("select 1 from RDB$DATABASE where exists (select 1 from FIO where ID_RAION=:R and "
                                 "upper(F_PASSWORD)=upper(cast(:P as varchar(30))) and F_PASSWORD<>:OWN)"),
                  {{QStringLiteral("R"), idRaion}, {QStringLiteral("P"), password}, {QStringLiteral("OWN"), ownPassword}});
}

// ---------------------------------------------------------------- logic

InspectorsLogic::InspectorsLogic(TDataModule1& dm) : dm_(dm)
{
    // The dataset is shared, so its present handlers are kept, called from the new ones and put
    // back by the destructor. The new handlers capture this, so they must not outlive the object.
    db::Dataset& f = fio();
    savedBeforePost_ = f.beforePost;
    f.beforePost = [this](db::Dataset& d) { beforePost(d); };
    savedWhileWriting_ = f.whileWriting;
    f.whileWriting = [this](db::Dataset& d, db::Transaction& t) { whileWriting(d, t); };
    savedAfterPost_ = f.afterPost;
    f.afterPost = [this](db::Dataset& d) { afterPost(d); };
    // A password typed for one inspector must not be stored in another's row, so moving to a
    // different row discards it.
    rowConn_ = QObject::connect(&f, &db::Dataset::currentChanged, [this](int) { newPassword_.clear(); });

    regional_ = Global.tip_bd == 3 || Global.tip_bd == 4;
    if (!regional_) {
        deptCode_ = Global.id_raion;
    } else {
        const QStringList& codes = Global.subordinate_raion.List_codraion;
        // Position 0 of the code list stands for every department, hence at > 0: both a missing
        // code (-1) and position 0 select everything. If the program's department is 15 and "15"
        // is at position 2, the box starts at 2 and the list is limited to 15.
        const int at = codes.indexOf(QString::number(Global.id_raion));
        if (at > 0) {
            deptIndex_ = at;
            deptCode_ = Global.id_raion;
        } else {
            deptIndex_ = 0;
            deptCode_ = QVariant();
        }
    }
    buildList();
}

InspectorsLogic::~InspectorsLogic()
{
    // The connection has no receiver object that would end it automatically, and its lambda uses
    // newPassword_, so it has to be cut by hand while the dataset lives on.
    QObject::disconnect(rowConn_);
    fio().beforePost = std::move(savedBeforePost_);
    fio().whileWriting = std::move(savedWhileWriting_);
    fio().afterPost = std::move(savedAfterPost_);
}

db::Dataset& InspectorsLogic::fio() const { return dm_.FIO(); }

void InspectorsLogic::beforePost(db::Dataset& d)
{
    if (!newPassword_.isEmpty()) {
        // A row being inserted has no stored password yet, so nothing is excluded from the search.
        // For an edited row the old value identifies it.
        const QString own = d.state() == db::DataSetState::Insert ? QString()
                                                                   : d.oldValue(QStringLiteral("F_PASSWORD")).toString();
        if (passwordTaken(dm_, d.value(QStringLiteral("ID_RAION")).toInt(), newPassword_, own)) {
            ui::messages().warning(kInspectorPasswordTaken);
            refused_ = QStringLiteral("password");
            // Aborting leaves newPassword_ as typed, since it is cleared only once it has been
            // accepted and moved into the field.
            throw db::Abort();
        }
        d.field(QStringLiteral("F_PASSWORD")) = newPassword_;
        newPassword_.clear();
    }
    if (text(d, "F_PASSWORD").isEmpty()) {
        ui::messages().spravka(kInspectorNeedsPassword);
        refused_ = QStringLiteral("password");
        throw db::Abort();
    }
    // A new short name: one the department's records would mistake for
    // another inspector's, or one they cannot hold whole, is refused.
    const bool inserting = d.state() == db::DataSetState::Insert;
    const QString name = TDataModule1::shortName(text(d, "FAM"), text(d, "NAME"), text(d, "OTCH"));
    const QString before =
        inserting ? QString()
                  : TDataModule1::shortName(d.oldValue(QStringLiteral("FAM")).toString(),
                                            d.oldValue(QStringLiteral("NAME")).toString(),
                                            d.oldValue(QStringLiteral("OTCH")).toString());
    // Only a changed short name is checked, so correcting a telephone number does not fail over a
    // namesake that already exists. A blank surname is left to rowComplete, which asks for it
    // before the user leaves or closes the list.
    if (!text(d, "FAM").trimmed().isEmpty() && name != before) {
        const QString refusal = inspectorNameRefusal(
            dm_.IBDatabase_main, dm_.IBTransaction1, d.value(QStringLiteral("ID_RAION")).toInt(), name,
            inserting ? QString() : d.oldValue(QStringLiteral("F_PASSWORD")).toString());
        if (!refusal.isEmpty()) {
            ui::messages().warning(refusal);
            refused_ = QStringLiteral("surname");
            throw db::Abort();
        }
    }
    // Drops what an earlier, failed write may have left, so that afterPost cannot announce a
    // rename that was never stored. The previous handler runs last, and only for a row that passed
    // the checks above.
    renamed_.reset();
    if (savedBeforePost_)
        savedBeforePost_(d);
}

void InspectorsLogic::whileWriting(db::Dataset& d, db::Transaction& t)
{
    // The previous handler works first, in the same transaction, so what it writes and the carried
    // names are stored or undone together.
    if (savedWhileWriting_)
        savedWhileWriting_(d, t);
    renamed_.reset();
    if (d.state() != db::DataSetState::Edit)
        return; // nothing names a new inspector yet
    Renamed r;
    // The old values are used because the stored row must be found by its present key, and the
    // password may be changing in this very post.
    r.idRaion = d.oldValue(QStringLiteral("ID_RAION")).toInt();
    r.password = d.oldValue(QStringLiteral("F_PASSWORD")).toString();
    r.oldName = TDataModule1::shortName(d.oldValue(QStringLiteral("FAM")).toString(),
                                        d.oldValue(QStringLiteral("NAME")).toString(),
                                        d.oldValue(QStringLiteral("OTCH")).toString());
    r.newName = TDataModule1::shortName(text(d, "FAM"), text(d, "NAME"), text(d, "OTCH"));
    if (r.oldName == r.newName)
        return;
    // An exception from here leaves renamed_ empty. It is filled only after the call succeeds, and
    // also when a namesake kept the records, because afterPost has to tell the user about that.
    r.keptByNamesake = carryInspectorName(d.database(), t, r.idRaion, r.password, r.oldName, r.newName).keptByNamesake;
    renamed_ = std::move(r);
}

void InspectorsLogic::afterPost(db::Dataset& d)
{
    if (savedAfterPost_)
        savedAfterPost_(d);
    // Taken out and emptied in one step, so each rename is handled once, even if something below
    // posts the dataset again.
    const std::optional<Renamed> r = std::exchange(renamed_, std::nullopt);
    if (!r)
        return;
    // The identified user renamed: his records from now on carry the new name.
    const IdentifiedKey& me = identifiedKey();
    // The identified user is recognised by the key and name he had before the post. A copy of the
    // current identity then receives the new name, surname and password together, as the password
    // may have changed in the same post.
    if (me.department == r->idRaion && me.password == r->password && Global.who_rab == r->oldName) {
        Identity now = Identity::current();
        now.who = r->newName;
        now.fam = text(d, "FAM");
        now.password = text(d, "F_PASSWORD");
        now.restore();
    }
    // No other record was changed in this case, so refreshing readers and renaming blanks are
    // skipped.
    if (r->keptByNamesake) {
        ui::messages().information(kInspectorRecordsKept.arg(r->oldName));
        return;
    }
    // The windows open on the records that took the new name show it.
    QStringList tables;
    for (const schema::NamingColumn& c : schema::inspectorNameColumns())
        tables << c.table;
    db::Dataset::refreshReaders(d.database(), tables, &d);
    // Personal blanks are handled after the rename is already stored. The message passed along
    // therefore says that the name did change while the blanks stayed with the old one.
    carryIntoDocuments(dm_, schema::inspectorBlanks(), r->idRaion, r->oldName, r->newName,
                       QStringLiteral("Краткое имя инспектора изменено, но его личные бланки остались за «") +
                           r->oldName + QStringLiteral("»"));
}

void InspectorsLogic::buildList()
{
    // A pending edit is settled before the selection is replaced, which may run the post handlers
    // above.
    db::Dataset& f = fio();
    f.checkBrowse();
    // The condition (1=1) lets each filter be appended with "and", whether or not another precedes
    // it. Working inspectors of department 12 give "where (1=1) and (UVOLEN is null or
    // UVOLEN<>'Y') and ID_RAION=:D" with D = 12; all inspectors of every department leave just
    // (1=1).
    QString sql = QStringLiteral("select * from FIO where (1=1)");
    switch (filter_) {
    case InspectorFilter::Working:
        sql += kWorking;
        break;
    case InspectorFilter::Dismissed:
        sql += kDismissed;
        break;
    case InspectorFilter::All:
        break;
    }
    QVariantMap params;
    if (deptCode_.isValid() && !deptCode_.isNull()) {
        sql += QStringLiteral(" and ID_RAION=:D");
        params[QStringLiteral("D")] = deptCode_;
    }
    reopen(f, sql + QStringLiteral(" order by Upper(FAM)"), params);
    newPassword_.clear();
}

void InspectorsLogic::departmentChanged(int index)
{
    // An incomplete row keeps the old department index, to which the window then sets its box
    // back.
    if (!rowComplete())
        return;
    const QStringList& codes = Global.subordinate_raion.List_codraion;
    deptIndex_ = index;
    // Index 0, -1 or one past the list gives a null code, which buildList reads as no department
    // condition. Index 2 with "15" at that position gives 15.
    deptCode_ = index <= 0 || index >= codes.size() ? QVariant() : QVariant(codes[index].toInt());
    buildList();
}

bool InspectorsLogic::rowComplete()
{
    // Cleared first, so that an earlier refusal does not move the focus after this check has
    // passed.
    refused_.clear();
    db::Dataset& f = fio();
    // With no current row there is nothing to complete; otherwise an empty list could never be
    // left or closed.
    if (!hasRow(f) || f.isEmpty())
        return true;
    // A password counts if it is stored or merely typed, because the typed one reaches the field
    // only in beforePost.
    if (text(f, "F_PASSWORD").isEmpty() && newPassword_.isEmpty()) {
        ui::messages().spravka(kInspectorNeedsPassword);
        refused_ = QStringLiteral("password");
        return false;
    }
    if (text(f, "FAM").trimmed().isEmpty()) {
        ui::messages().spravka(kInspectorNeedsSurname);
        refused_ = QStringLiteral("surname");
        return false;
    }
    return true;
}

bool InspectorsLogic::filterChanged(InspectorFilter filter)
{
    if (!rowComplete())
        return false;
    // Settled before filter_ changes: if the post is refused by an exception, filter_ still
    // describes the list on screen and the window can restore its box from it.
    fio().checkBrowse();
    filter_ = filter;
    buildList();
    return true;
}

void InspectorsLogic::add()
{
    db::Dataset& f = fio();
    // The row being left is settled first. The password is cleared after that, since the post may
    // still need it.
    f.checkBrowse();
    newPassword_.clear();
    withoutScrollCheck(f, [&] { f.append(); });
    // The new row gets the program's own department, whatever the department box shows. The flags
    // start as a working inspector without administrator or signing rights, so the row fits the
    // Working filter once stored.
    f.field(QStringLiteral("ID_RAION")) = Global.id_raion;
    f.field(QStringLiteral("SUPER")) = QStringLiteral("N");
    f.field(QStringLiteral("PODPIS")) = QStringLiteral("N");
    f.field(QStringLiteral("UVOLEN")) = QStringLiteral("N");
}

bool InspectorsLogic::remove()
{
    db::Dataset& f = fio();
    if (!hasRow(f) || f.isEmpty())
        return false;
    QApplication::beep();
    if (!ui::messages().question(QStringLiteral("Удалить запись?"), QStringLiteral("Справка")))
        return false;
    // A row not stored yet has no records referring to it, so it is cancelled without the
    // reference search.
    if (f.state() == db::DataSetState::Insert) {
        withoutScrollCheck(f, [&] { f.cancel(); });
        return true;
    }
    // A pending rename is stored and carried first, so the search below uses the name under which
    // the other tables now hold his records.
    f.checkBrowse();
    const QString shortName = TDataModule1::shortName(text(f, "FAM"), text(f, "NAME"), text(f, "OTCH"));
    const QString refusal =
        inspectorDeletionRefusal(dm_, f.value(QStringLiteral("ID_RAION")).toInt(), shortName);
    if (!refusal.isEmpty()) {
        ui::messages().spravka(refusal);
        return false;
    }
    withoutScrollCheck(f, [&] { f.remove(); });
    return true;
}

// The order matters: the row is checked, stored, given its TMP and only then is the dataset
// reselected. FIO is shared, so the filter and sorting chosen in the window must not remain for
// other users of it.
bool InspectorsLogic::closing()
{
    if (!rowComplete())
        return false;
    db::Dataset& f = fio();
    f.checkBrowse();
    if (hasRow(f)) {
        const QString shortName = TDataModule1::shortName(text(f, "FAM"), text(f, "NAME"), text(f, "OTCH"));
        // TMP is written only when it differs, which avoids a needless write on each closing. This
        // second post passes the same handlers, but its short name is unchanged, so nothing is
        // checked for a namesake or carried.
        if (text(f, "TMP") != shortName) {
            f.edit();
            f.field(QStringLiteral("TMP")) = shortName;
            f.post();
        }
    }
    // The shared inspectors for the rest of the program.
    if (Global.tip_bd == 1 || Global.tip_bd == 2 || Global.tip_bd == 0)
        reopen(f, QStringLiteral("select * from FIO where ID_RAION=:R and (UVOLEN is null or UVOLEN<>'Y')"),
               {{QStringLiteral("R"), Global.id_raion}});
    else
        reopen(f, QStringLiteral("select * from FIO"));
    return true;
}

// ---------------------------------------------------------------- window

TINSPEK_FORM::TINSPEK_FORM(QWidget* parent) : QDialog(parent), logic_(*DataModule1)
{
    // The logic_ member is built before this body runs, so the list is already selected when the
    // grid, the department box and the bindings below read it.
    setObjectName(QStringLiteral("INSPEK_FORM"));
    setWindowTitle(QStringLiteral("Инспекторский состав"));
    auto* top = new QVBoxLayout(this);
    auto* filters = new QHBoxLayout;
    ComboFilter = ui::combo(QStringLiteral("ComboFilter"), this);
    // The order must follow the values of InspectorFilter, because filterChosen converts the index
    // directly: item 1 becomes Dismissed. Item 0 matches the filter the logic starts with.
    ComboFilter->addItems({QStringLiteral("Показать только работающих инспекторов"),
                           QStringLiteral("Показать только уволенных инспекторов"),
                           QStringLiteral("Показать всех инспекторов")});
    filters->addWidget(ui::caption(QStringLiteral("Фильтры"), this));
    filters->addWidget(ComboFilter);
    ComboRaion = ui::combo(QStringLiteral("ComboRaion"), this, 30);
    QLabel* raionCaption = ui::caption(QStringLiteral("Фильтр по району"), this);
    filters->addWidget(raionCaption);
    filters->addWidget(ComboRaion);
    filters->addStretch(1);
    top->addLayout(filters);
    const bool regional = logic_.departmentBoxShown();
    raionCaption->setVisible(regional);
    ComboRaion->setVisible(regional);
    if (regional) {
        // The names and the codes are parallel lists: the index chosen here is used by the logic
        // to pick the code.
        ComboRaion->addItems(Global.subordinate_raion.List_nameraion);
        ComboRaion->setCurrentIndex(logic_.departmentIndex());
    }

    DBGrid1 = ui::grid(QStringLiteral("DBGrid1"), this);
    auto* model = new ui::DatasetModel(&logic_.fio(), DBGrid1);
    model->addColumn(QStringLiteral("FAM"), QStringLiteral("Фамилия"), 150);
    model->addColumn(QStringLiteral("NAME"), QStringLiteral("Имя"), 120);
    model->addColumn(QStringLiteral("OTCH"), QStringLiteral("Отчество"), 140);
    model->addColumn(QStringLiteral("DOLG"), QStringLiteral("Должность"), 180);
    ui::GridColumn password;
    password.field = QStringLiteral("F_PASSWORD");
    password.title = QStringLiteral("Пароль");
    password.width = 80;
    password.masked = true;
    model->addColumn(password);
    ui::GridColumn admin;
    admin.field = QStringLiteral("SUPER");
    admin.title = QStringLiteral("Администратор");
    admin.width = 110;
    admin.alignment = Qt::AlignCenter;
    // Only "Y" shows as "Да"; "N", null and anything else show as "Нет".
    admin.format = [](const QVariant& v) {
        return v.toString() == QLatin1String("Y") ? QStringLiteral("Да") : QStringLiteral("Нет");
    };
    model->addColumn(admin);
    ui::bindTableView(DBGrid1, model);
    top->addWidget(DBGrid1, 1);

    db::DataSource* src = &DataModule1->src(QStringLiteral("DS_FIO"));
    GroupInfo = new QGroupBox(QStringLiteral("Информация об инспекторе"), this);
    GroupInfo->setObjectName(QStringLiteral("GroupInfo"));
    auto* g = new QGridLayout(GroupInfo);
    DBEditFAM = ui::edit(QStringLiteral("DBEditFAM"), GroupInfo, 50);
    DBEditNAME = ui::edit(QStringLiteral("DBEditNAME"), GroupInfo, 50);
    DBEditOTCH = ui::edit(QStringLiteral("DBEditOTCH"), GroupInfo, 50);
    EditPassword = ui::edit(QStringLiteral("EditPassword"), GroupInfo, 30);
    // This box is the only editor in the group not bound to the dataset. The stored password never
    // reaches it, and what is typed goes through setNewPassword.
    EditPassword->setEchoMode(QLineEdit::Password);
    EditPassword->setPlaceholderText(QStringLiteral("новый пароль"));
    auto choices = [&](const char* name, const QStringList& items) {
        QComboBox* c = ui::combo(QString::fromLatin1(name), GroupInfo, 36);
        // The list only suggests common values; others can be typed, so a new item needs no change
        // to stored rows.
        c->setEditable(true);
        c->addItems(items);
        return c;
    };
    ComboDOLG = choices("ComboDOLG", {QStringLiteral("Дознаватель"), QStringLiteral("Инспектор"),
                                      QStringLiteral("Старший инспектор"), QStringLiteral("Младший инспектор")});
    ComboZVAN = choices("ComboZVAN",
                        {QStringLiteral("лейтенант внутренней службы"), QStringLiteral("старший лейтенант внутренней службы"),
                         QStringLiteral("капитан внутренней службы"), QStringLiteral("майор внутренней службы"),
                         QStringLiteral("подполковник внутренней службы"), QStringLiteral("полковник внутренней службы")});
    ComboSTATUS = choices("ComboSTATUS", {QStringLiteral("Государственный инспектор"),
                                          QStringLiteral("Главный государственный инспектор"),
                                          QStringLiteral("Заместитель главного государственного инспектора")});
    DBEditTEL = ui::edit(QStringLiteral("DBEditTEL"), GroupInfo, 50);
    CheckSUPER = ui::checkBox(QStringLiteral("CheckSUPER"), QStringLiteral("Права администратора"), GroupInfo);
    CheckPODPIS = ui::checkBox(QStringLiteral("CheckPODPIS"), QStringLiteral("Право подписи"), GroupInfo);
    CheckUVOLEN = ui::checkBox(QStringLiteral("CheckUVOLEN"), QStringLiteral("Уволен"), GroupInfo);
    DBEditPRIM = ui::edit(QStringLiteral("DBEditPRIM"), GroupInfo, 500);
    g->addWidget(ui::caption(QStringLiteral("Фамилия"), GroupInfo), 0, 0);
    g->addWidget(DBEditFAM, 0, 1);
    g->addWidget(ui::caption(QStringLiteral("Имя"), GroupInfo), 1, 0);
    g->addWidget(DBEditNAME, 1, 1);
    g->addWidget(ui::caption(QStringLiteral("Отчество"), GroupInfo), 2, 0);
    g->addWidget(DBEditOTCH, 2, 1);
    g->addWidget(ui::caption(QStringLiteral("Пароль"), GroupInfo), 3, 0);
    g->addWidget(EditPassword, 3, 1);
    g->addWidget(ui::caption(QStringLiteral("Должность"), GroupInfo), 0, 2);
    g->addWidget(ComboDOLG, 0, 3);
    g->addWidget(ui::caption(QStringLiteral("Звание"), GroupInfo), 1, 2);
    g->addWidget(ComboZVAN, 1, 3);
    g->addWidget(ui::caption(QStringLiteral("Статус долж. лица"), GroupInfo), 2, 2);
    g->addWidget(ComboSTATUS, 2, 3);
    g->addWidget(ui::caption(QStringLiteral("Тел(раб.)"), GroupInfo), 3, 2);
    g->addWidget(DBEditTEL, 3, 3);
    auto* flags = new QHBoxLayout;
    flags->addWidget(CheckSUPER);
    flags->addWidget(CheckPODPIS);
    flags->addWidget(CheckUVOLEN);
    flags->addStretch(1);
    g->addLayout(flags, 4, 1, 1, 3);
    g->addWidget(ui::caption(QStringLiteral("Примечание"), GroupInfo), 5, 0);
    g->addWidget(DBEditPRIM, 5, 1, 1, 3);
    g->setColumnStretch(1, 1);
    g->setColumnStretch(3, 1);
    top->addWidget(GroupInfo);

    // The bindings share one source, so all these editors follow the current row of FIO and change
    // that row directly.
    ui::Binder::bind(DBEditFAM, src, QStringLiteral("FAM"));
    ui::Binder::bind(DBEditNAME, src, QStringLiteral("NAME"));
    ui::Binder::bind(DBEditOTCH, src, QStringLiteral("OTCH"));
    ui::Binder::bind(ComboDOLG, src, QStringLiteral("DOLG"));
    ui::Binder::bind(ComboZVAN, src, QStringLiteral("ZVAN"));
    ui::Binder::bind(ComboSTATUS, src, QStringLiteral("STATUS"));
    ui::Binder::bind(DBEditTEL, src, QStringLiteral("TEL"));
    ui::Binder::bind(CheckSUPER, src, QStringLiteral("SUPER"));
    ui::Binder::bind(CheckPODPIS, src, QStringLiteral("PODPIS"));
    ui::Binder::bind(CheckUVOLEN, src, QStringLiteral("UVOLEN"));
    ui::Binder::bind(DBEditPRIM, src, QStringLiteral("PRIM"));

    auto* buttons = new QHBoxLayout;
    BtnAdd = ui::button(QStringLiteral("BtnAdd"), QStringLiteral("Добавить"), this);
    BtnDelete = ui::button(QStringLiteral("BtnDelete"), QStringLiteral("Удалить"), this);
    BtnExit = ui::button(QStringLiteral("BtnExit"), QStringLiteral("Выход"), this);
    buttons->addWidget(BtnAdd);
    buttons->addWidget(BtnDelete);
    buttons->addStretch(1);
    buttons->addWidget(BtnExit);
    top->addLayout(buttons);

    // textEdited reports only the user's typing, so clearing the box from code does not set a
    // password. The row is put into edit even when the password is the sole change, since
    // otherwise there would be nothing to post and beforePost would not run.
    connect(EditPassword, &QLineEdit::textEdited, this, [this](const QString& t) {
        ui::runGuarded([&] {
            db::Dataset& f = logic_.fio();
            if (!hasRow(f))
                return;
            if (!f.editing())
                f.edit();
            logic_.setNewPassword(t);
        });
    });
    connect(src, &db::DataSource::dataChanged, this, [this](const QString& field) {
        // An empty field name means that more than a single field changed, such as a move to
        // another row. The box is emptied then, unless a typed password still waits to be stored.
        if (field.isEmpty() && logic_.newPassword().isEmpty())
            EditPassword->clear();
    });
    connect(BtnAdd, &QPushButton::clicked, this, [this] { addClicked(); });
    connect(BtnDelete, &QPushButton::clicked, this, [this] { deleteClicked(); });
    connect(BtnExit, &QPushButton::clicked, this, [this] { closeWindow(); });
    // activated reports a choice by the user and not setCurrentIndex, so the handlers can set a
    // box back without being called again.
    connect(ComboFilter, &QComboBox::activated, this, [this](int i) { filterChosen(i); });
    // The department box answers only after its preselection.
    connect(ComboRaion, &QComboBox::activated, this, [this](int i) { departmentChosen(i); });
    listShown();
    resize(900, 620);
}

// Qt deletes the child widgets in the base class destructor, after logic_ is gone, while their
// connections still use it. They are therefore silenced here, while logic_ exists.
TINSPEK_FORM::~TINSPEK_FORM() { ui::silenceChildren(this); }

// Without rows there is nothing to edit or delete, so only adding is offered. Called after each
// action that may empty or refill the list.
void TINSPEK_FORM::listShown()
{
    const bool rows = logic_.fio().isOpen() && !logic_.fio().isEmpty();
    GroupInfo->setEnabled(rows);
    BtnDelete->setEnabled(rows);
    if (!rows)
        BtnAdd->setFocus();
}

void TINSPEK_FORM::focusRefused()
{
    if (logic_.refusedField() == QLatin1String("password"))
        EditPassword->setFocus();
    else if (logic_.refusedField() == QLatin1String("surname"))
        DBEditFAM->setFocus();
}

void TINSPEK_FORM::addClicked()
{
    // The value in the focused editor is stored first, or it would be lost when the row changes;
    // if it is not accepted, the click has no effect. The other click handlers start the same way.
    if (!ui::Binder::storeFocused())
        return;
    ui::runGuarded([this] { logic_.add(); });
    EditPassword->clear();
    // An empty list had these disabled, and the new row needs them at once.
    GroupInfo->setEnabled(true);
    BtnDelete->setEnabled(true);
    DBEditFAM->setFocus();
}

void TINSPEK_FORM::deleteClicked()
{
    if (!ui::Binder::storeFocused())
        return;
    ui::runGuarded([this] { logic_.remove(); });
    focusRefused();
    listShown();
}

void TINSPEK_FORM::filterChosen(int index)
{
    if (!ui::Binder::storeFocused())
        return;
    // Stays false when an exception is caught by runGuarded, so a failed post and an incomplete
    // row are treated alike: the box returns to the filter in force.
    bool ok = false;
    ui::runGuarded([&] { ok = logic_.filterChanged(InspectorFilter(index)); });
    if (!ok) {
        ComboFilter->setCurrentIndex(int(logic_.filter()));
        focusRefused();
    }
    listShown();
}

void TINSPEK_FORM::departmentChosen(int index)
{
    if (!ui::Binder::storeFocused())
        return;
    ui::runGuarded([&] { logic_.departmentChanged(index); });
    // Set in every case: after a change this does nothing, and after a refusal it brings back the
    // department still shown.
    ComboRaion->setCurrentIndex(logic_.departmentIndex());
    focusRefused();
    listShown();
}

void TINSPEK_FORM::closeWindow()
{
    // Once closed, further requests are ignored, so the reselection in closing() is not repeated.
    if (closed_ || !ui::Binder::storeFocused())
        return;
    bool ok = false;
    ui::runGuarded([&] { ok = logic_.closing(); });
    if (!ok) {
        focusRefused();
        return;
    }
    closed_ = true;
    // The base version is called explicitly, because the override leads back here and would return
    // at once on closed_.
    QDialog::reject();
}

// Qt sends Esc and the title bar's close button through reject(), so they pass the same checks as
// the exit button and cannot leave an incomplete row behind.
void TINSPEK_FORM::reject() { closeWindow(); }

void registerInspectorsWindow()
{
    // The window lives only for one opening. Its destruction at the end of the lambda also returns
    // the handlers of FIO to their previous state, and the guard covers the constructor, where the
    // list is first selected.
    registerWindowOpener(QStringLiteral("TINSPEK_FORM"), [](const OpenContext&) {
        ui::runGuarded([] {
            TINSPEK_FORM f(QApplication::activeWindow());
            ui::messages().exec(&f);
        });
    });
}

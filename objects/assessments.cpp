/*
 * Runs two windows over an object's fire-risk assessments and declarations, each pairing a form
 * with a logic object that owns the database work. Building the logic object opens the shared
 * dataset through RANGE_ZAP, so the form's grid and bound editors find it open when they are
 * attached. Button clicks first store the focused editor, then call the logic, and the bound
 * widgets show the result. The datasets belong to the data module and outlive the windows, so each
 * way out has to close them and put back the scroll check that context 91 takes off.
 */
#include "objects/assessments.h"

#include "platform/ui/binder.h"
#include "platform/ui/datasetmodel.h"
#include "platform/ui/messages.h"
#include "platform/ui/widgets.h"
#include "platform/db/writeunit.h"
#include "schema/ownership.h"
#include "shell/choicelist.h"
#include "shell/datamodule.h"
#include "shell/global.h"
#include "shell/launch.h"
#include "shell/pickers.h"
#include "shell/ownerdeletion.h"
#include "shell/routines.h"

#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace objects {

namespace {

// A dataset can be open and still have no current row. recNo() below zero counts as that case, and
// callers test it before reading fields.
bool hasRow(const db::Dataset& d) { return d.isOpen() && d.recNo() >= 0; }

QLabel* objectLabel(QWidget* parent)
{
    QLabel* l = ui::wrappedLabel(QStringLiteral("LabelObject"), parent);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    return l;
}

// The title is read from OBJ, not from the assessment or declaration row, so in the journal
// contexts it shows whatever object OBJ stands on.
void showObjectTitle(QLabel* label) { ui::showLongText(label, ObjectTitle(DataModule1->OBJ())); }

// The object's name above the details, again whenever the record changes.
void followObjectTitle(QLabel* label, db::DataSource* src)
{
    // An empty field name means the record as a whole changed. A change to one named field is
    // skipped, since it cannot alter the title. The label is the connection's context object, so
    // Qt drops the connection when the label is destroyed.
    QObject::connect(src, &db::DataSource::dataChanged, label, [label](const QString& f) {
        if (f.isEmpty())
            showObjectTitle(label);
    });
    // The dataset was opened before this connection existed, so the first title has to be set by
    // hand.
    showObjectTitle(label);
}

} // namespace

// Null gives an empty text, 1 gives "in force", and any other value counts as cancelled: 0 does,
// and so would 2 or text that is not a number.
QString declarationState(const QVariant& sost)
{
    if (sost.isNull() || !sost.isValid())
        return {};
    return sost.toInt() == 1 ? kDeclarationInForce : kDeclarationCancelled;
}

QString declarationPrefix(TDataModule1& dm, const QVariant& idRaion)
{
    // This statement is shared by the data module, so it is closed before its text is replaced and
    // again after the read. If execute() throws, the second close is skipped and the next call's
    // first close makes up for it.
    db::Statement& q = dm.IBSQL_main;
    q.close();
    // Blank numbers are filtered out, and undated declarations come after every dated one. A
    // number of 14 characters such as ABCDEFGHIJKLMN yields ABCDEFGHIJK; a shorter one comes back
    // whole. A null department matches no row and so gives an empty prefix.
    q.setSql(QStringLiteral("select first 1 substring(NOM from 1 for 11) from OB_DECLAR where ID_RAION=:R and "
                            "NOM is not null and trim(NOM)<>'' order by DAT_NOM desc nulls last, UNI desc"));
    q.setParam(QStringLiteral("R"), idRaion);
    q.execute();
    // The value is copied out before the statement is closed.
    const QString prefix = q.eof() ? QString() : q.value(0).toString();
    q.close();
    return prefix;
}

// ---------------------------------------------------------------- shared logic

ObjectRecordsLogic::ObjectRecordsLogic(TDataModule1& dm, const QString& dataset, const QString& table)
    : dm_(dm), dataset_(dataset), table_(table), context_(Global.Tag)
{
}

// Covers a window destroyed without finish() having run, for example after an error. finish()
// clears the flag, so the check is not moved back twice. The dataset itself is not closed here.
ObjectRecordsLogic::~ObjectRecordsLogic()
{
    if (scrollDetached_)
        rows().beforeScroll = std::move(savedScroll_);
}

db::Dataset& ObjectRecordsLogic::rows() const { return dm_.ds(dataset_); }
db::Dataset& ObjectRecordsLogic::obj() const { return dm_.OBJ(); }

// Picks the rows by context: the journal's own query for 90 and 91, the current object's records
// for 10, and an empty set otherwise. The dataset ends up open in all three cases, so callers can
// rely on isEmpty().
void ObjectRecordsLogic::RANGE_ZAP()
{
    db::Dataset& d = rows();
    // Pending edits are settled while the dataset is still open and still has its old query.
    d.checkBrowse();
    d.close();
    if (context_ == 90 || context_ == 91) {
        db::Dataset& journal = dm_.ds(QStringLiteral("Q_PROSM"));
        d.setSelectSql(journal.selectSql());
        // Parameters are copied after the text, because hasParam() asks about the query just set.
        // Those this dataset does not know are passed over.
        for (const QString& p : journal.paramNames())
            if (d.hasParam(p))
                d.setParam(p, journal.param(p));
        // Opening and locating both move the cursor. The scroll check is held off so that it does
        // not act on moves the user did not make.
        withoutScrollCheck(d, [&] {
            d.open();
            // With no current journal row there is nothing to stand on, and the dataset stays
            // where open() left it. Otherwise department and UNI together identify the row.
            if (hasRow(journal))
                d.locate(QStringList{QStringLiteral("ID_RAION"), QStringLiteral("UNI")},
                         QVariantList{journal.value(QStringLiteral("ID_RAION")), journal.value(QStringLiteral("UNI"))},
                         db::LocateOptions{true, false});
        });
        // The flag guards a second run. Without it the already emptied handler would be moved over
        // the saved one, and the data module's check would be lost for good.
        if (context_ == 91 && !scrollDetached_) {
            savedScroll_ = std::move(d.beforeScroll);
            // A moved-from std::function has an unspecified state, so it is emptied explicitly.
            d.beforeScroll = nullptr;
            scrollDetached_ = true;
        }
        return;
    }
    db::Dataset& o = obj();
    // Context 10 without a current object is treated like an unknown context. The condition 1=0
    // returns no rows but still gives the dataset its columns, which the grid and the bound
    // editors need.
    if (context_ != 10 || !hasRow(o)) {
        d.setSelectSql(QStringLiteral("select * from ") + table_ + QStringLiteral(" where 1=0"));
        d.open();
        return;
    }
    // A table name cannot be a query parameter, so it is joined into the text; it comes from the
    // constants in the derived constructors. The object's keys are read once here, so a later move
    // in OBJ has no effect until RANGE_ZAP runs again.
    d.setSelectSql(QStringLiteral("select * from ") + table_ +
                   QStringLiteral(" where ID_RAION=:R and OBJCT_COD=:O order by UNI"));
    d.setParam(QStringLiteral("R"), o.value(QStringLiteral("ID_RAION")));
    d.setParam(QStringLiteral("O"), o.value(QStringLiteral("OBJCT_COD")));
    d.open();
}

void ObjectRecordsLogic::chooseInspector()
{
    db::Dataset& d = rows();
    if (hasRow(d))
        ChooseInspector(d, QStringLiteral("FAM"));
}

// The post comes first because it can fail. Then the exception leaves the dataset open and the
// scroll check still detached, so the window can stay up and finish() can be called again.
void ObjectRecordsLogic::finish()
{
    db::Dataset& d = rows();
    if (d.editing())
        d.post();
    d.close();
    if (scrollDetached_) {
        d.beforeScroll = std::move(savedScroll_);
        scrollDetached_ = false;
    }
}

// ---------------------------------------------------------------- assessments

RiskAssessmentLogic::RiskAssessmentLogic(TDataModule1& dm) : ObjectRecordsLogic(dm, QStringLiteral("NOR"), QStringLiteral("OB_NOR"))
{
    db::Dataset& m = methodics();
    // The methods list is shared, so it is opened and read only when it is not open already.
    // closing() closes it.
    if (!m.isOpen()) {
        m.open();
        m.fetchAll();
    }
    // These codes are what RESULT stores; the texts are only shown. Choosing the second one writes
    // 0.
    results_ = codedChoiceList(dm, QStringLiteral("NOR_RESULTS"),
                               {{1, QStringLiteral("положительное")}, {0, QStringLiteral("отрицательное")}});
    RANGE_ZAP();
}

db::Dataset& RiskAssessmentLogic::methodics() const { return dm_.ds(QStringLiteral("AGS_METHODICS")); }

void RiskAssessmentLogic::NEW_ZAP_NOR()
{
    db::Dataset& o = obj();
    // Checked before a key or number is drawn, since the new row takes its department and object
    // code from OBJ.
    if (!hasRow(o))
        throw db::Error(QStringLiteral("Нет текущего объекта."));
    db::Dataset& n = rows();
    n.checkBrowse();
    // Key and number first: when either fails, no row is begun.
    const qint64 uni = dm_.NextGenId(QStringLiteral("GEN_OB_NOR"));
    // One running series for every assessment: the year and the supervision
    // type are fixed so that the numbers never restart.
    const int nom = dm_.GetSerialNom(QStringLiteral("ob_nor"), 2011, 1);
    // append() leaves the current row, which would otherwise set off the scroll check.
    withoutScrollCheck(n, [&] { n.append(); });
    n.field(QStringLiteral("ID_RAION")) = o.value(QStringLiteral("ID_RAION"));
    n.field(QStringLiteral("UNI")) = uni;
    n.field(QStringLiteral("OBJCT_COD")) = o.value(QStringLiteral("OBJCT_COD"));
    // 1 is the positive result, so a new assessment starts as positive until the user changes it.
    n.field(QStringLiteral("RESULT")) = 1;
    n.field(QStringLiteral("NOM")) = nom;
    n.field(QStringLiteral("FAM")) = Global.who_rab;
    // The row is stored before the user fills in the rest. If this post throws, the row is still
    // in the Insert state, a case deleteClicked() handles by cancelling.
    n.post();
}

// True means the list has become empty, not merely that a row was deleted. With two assessments
// the first deletion returns false and the second returns true, which closes the window.
bool RiskAssessmentLogic::deleteClicked()
{
    db::Dataset& n = rows();
    if (!n.isOpen() || n.isEmpty()) {
        ui::messages().spravka(QStringLiteral("Нет данных для удаления!"));
        return false;
    }
    if (!ui::messages().question(QStringLiteral("Удалить запись?"), QStringLiteral("Справка")))
        return false;
    if (n.state() == db::DataSetState::Insert) {
        // Never stored: nothing of it is in the database.
        withoutScrollCheck(n, [&] { n.cancel(); });
        return n.isEmpty();
    }
    // Unsaved changes are dropped rather than posted: the row is about to go, and a post could
    // fail on values that no longer matter.
    if (n.editing())
        n.cancel();
    // The assessment is locked first: its commission and experts, whenever
    // they were added, go with it in the same write.
    const QString refusal =
        deleteOwnerRow(dm_, n, schema::kAssessmentTable, {QStringLiteral("ID_RAION"), QStringLiteral("UNI")})
            .refusingLabels();
    // A non-empty text names what stands in the way. It is shown to the user and the window stays
    // open.
    if (!refusal.isEmpty()) {
        ui::messages().spravka(refusal);
        return false;
    }
    return n.isEmpty();
}

void RiskAssessmentLogic::pickExpertOrganisation()
{
    db::Dataset& n = rows();
    if (!hasRow(n))
        return;
    // The row is settled before the picker receives the dataset itself as its target.
    n.checkBrowse();
    pickers::OrganisationRequest r;
    r.context = 4;
    r.callerInn = n.value(QStringLiteral("INN")).toString();
    r.target = &n;
    pickers::pickOrganisation(r);
}

void RiskAssessmentLogic::showExperts()
{
    db::Dataset& n = rows();
    if (!hasRow(n))
        return;
    // The current row is settled before another window works with the records that belong to it.
    n.checkBrowse();
    OpenContext ctx;
    ctx.caption = QStringLiteral("Эксперты");
    ctx.options.insert(QStringLiteral("owner"), QStringLiteral("OB_NOR"));
    openWindow(QStringLiteral("TForm1_commission_expert"), ctx);
    // The row is tested again because another window ran in between. The refresh brings in what
    // that window may have changed in the stored assessment.
    if (hasRow(n))
        n.refreshRecord();
}

void RiskAssessmentLogic::closing()
{
    db::Dataset& n = rows();
    // The check comes before finish(), so when it raises, nothing has been closed and the user can
    // complete the row. An empty list has nothing to check and closes straight away.
    if (n.isOpen() && !n.isEmpty() && n.recNo() >= 0)
        dm_.CheckRecord(n);
    finish();
    methodics().close();
}

// ---------------------------------------------------------------- declarations

DeclarationLogic::DeclarationLogic(TDataModule1& dm)
    : ObjectRecordsLogic(dm, QStringLiteral("DECLAR"), QStringLiteral("OB_DECLAR"))
{
    states_ = codedChoiceList(dm, QStringLiteral("DECLAR_STATES"),
                              {{1, kDeclarationInForce}, {0, kDeclarationCancelled}});
    RANGE_ZAP();
}

void DeclarationLogic::NEW_ZAP_DECLAR()
{
    db::Dataset& o = obj();
    if (!hasRow(o))
        throw db::Error(QStringLiteral("Нет текущего объекта."));
    db::Dataset& d = rows();
    d.checkBrowse();
    const QVariant raion = o.value(QStringLiteral("ID_RAION"));
    QString prefix;
    // A failed prefix lookup does not stop the new declaration: the user is told, and the number
    // starts out blank. A failure to get the key just below does stop it, before any row is begun.
    try {
        prefix = declarationPrefix(dm_, raion);
    } catch (const db::Error&) {
        ui::messages().spravka(kDeclarationPrefixError);
        prefix.clear();
    }
    const qint64 uni = dm_.NextGenId(QStringLiteral("GEN_OB_DECLAR"));
    withoutScrollCheck(d, [&] { d.append(); });
    d.field(QStringLiteral("ID_RAION")) = raion;
    d.field(QStringLiteral("UNI")) = uni;
    d.field(QStringLiteral("OBJCT_COD")) = o.value(QStringLiteral("OBJCT_COD"));
    d.field(QStringLiteral("SOST")) = 1;
    // Together with a filled number, the current time normally makes this row the one
    // declarationPrefix() finds next, so the same first 11 characters carry over from one
    // declaration to the next.
    d.field(QStringLiteral("DAT_NOM")) = QDateTime::currentDateTime();
    d.field(QStringLiteral("FAM")) = Global.who_rab;
    // Without a prefix the number is left unset, and the prefix query passes over such rows.
    if (!prefix.isEmpty())
        d.field(QStringLiteral("NOM")) = prefix;
    d.post();
}

bool DeclarationLogic::deleteClicked()
{
    db::Dataset& d = rows();
    if (!d.isOpen() || d.isEmpty()) {
        ui::messages().spravka(QStringLiteral("Нет данных для удаления"));
        return false;
    }
    if (!ui::messages().question(QStringLiteral("Удалить запись?"), QStringLiteral("Справка")))
        return false;
    // Unlike an assessment, a declaration is removed directly, without the owner deletion step. A
    // row that was never stored is only cancelled. The scroll check is held off because both calls
    // can move the cursor.
    withoutScrollCheck(d, [&] {
        if (d.state() == db::DataSetState::Insert)
            d.cancel();
        else
            d.remove();
    });
    return d.isEmpty();
}

// ---------------------------------------------------------------- assessments window

TForm_nor::TForm_nor(QWidget* parent) : RecordDialog(parent), logic_(*DataModule1)
{
    setObjectName(QStringLiteral("Form_nor"));
    setWindowTitle(QStringLiteral("Независимые оценки пожарного риска в области ПБ"));
    auto* top = new QVBoxLayout(this);
    DBGrid1 = ui::grid(QStringLiteral("DBGrid1"), this);
    // logic_ is a member and is built before this body runs, so the dataset already has its query
    // and rows when the model is attached.
    auto* model = new ui::DatasetModel(&logic_.rows(), DBGrid1);
    model->addColumn(QStringLiteral("NOM"), QStringLiteral("№ п/п"), 60, Qt::AlignCenter);
    model->addColumn(QStringLiteral("REGIST_NOM"), QStringLiteral("Рег. номер"), 200);
    model->addColumn(QStringLiteral("SROK_DEISTV"), QStringLiteral("Срок действия"), 110, Qt::AlignCenter);
    model->addColumn(QStringLiteral("RESULT_STR"), QStringLiteral("Характер заключения"), 180);
    ui::bindTableView(DBGrid1, model);
    top->addWidget(DBGrid1, 1);
    LabelObject = objectLabel(this);
    top->addWidget(LabelObject);

    db::DataSource* src = &DataModule1->src(QStringLiteral("DS_NOR"));
    auto* g = new QGridLayout;
    DBEditREGIST_NOM = ui::edit(QStringLiteral("DBEditREGIST_NOM"), this, 100);
    DBEditREG_ZEMK = new ui::DateEdit(this);
    DBEditREG_ZEMK->setObjectName(QStringLiteral("DBEditREG_ZEMK"));
    DBEditSROK_DEISTV = new ui::DateEdit(this);
    DBEditSROK_DEISTV->setObjectName(QStringLiteral("DBEditSROK_DEISTV"));
    ComboRESULT = ui::combo(QStringLiteral("ComboRESULT"), this, 16);
    ComboMETHOD = ui::combo(QStringLiteral("ComboMETHOD"), this, 30);
    EditEXP_ORGANIZ = ui::edit(QStringLiteral("EditEXP_ORGANIZ"), this);
    EditEXP_LIC = ui::edit(QStringLiteral("EditEXP_LIC"), this);
    DBMemoFIO_LIC = new QPlainTextEdit(this);
    DBMemoFIO_LIC->setObjectName(QStringLiteral("DBMemoFIO_LIC"));
    DBMemoFIO_LIC->setMaximumHeight(70);
    DBEditFAM = ui::edit(QStringLiteral("DBEditFAM"), this);
    BtnOrganisation = actionButton(QStringLiteral("BtnOrganisation"), QStringLiteral("Экспертная организация"), this,
                                   [this] { logic_.pickExpertOrganisation(); });
    BtnInspector = actionButton(QStringLiteral("BtnInspector"), QStringLiteral("Другой инспектор"), this,
                                [this] { logic_.chooseInspector(); });
    BtnExperts = actionButton(QStringLiteral("BtnExperts"), QStringLiteral("Эксперты"), this,
                              [this] { logic_.showExperts(); });
    g->addWidget(ui::caption(QStringLiteral("Рег. номер :"), this), 0, 0);
    g->addWidget(DBEditREGIST_NOM, 0, 1);
    g->addWidget(ui::caption(QStringLiteral("Дата регистрации в ЗЕМК :"), this), 0, 2);
    g->addWidget(DBEditREG_ZEMK, 0, 3);
    g->addWidget(ui::caption(QStringLiteral("Характер заключения :"), this), 1, 0);
    g->addWidget(ComboRESULT, 1, 1);
    g->addWidget(ui::caption(QStringLiteral("Срок действия :"), this), 1, 2);
    g->addWidget(DBEditSROK_DEISTV, 1, 3);
    g->addWidget(ui::caption(QStringLiteral("Методика НОР :"), this), 2, 0);
    g->addWidget(ComboMETHOD, 2, 1, 1, 3);
    g->addWidget(BtnOrganisation, 3, 0);
    g->addWidget(EditEXP_ORGANIZ, 3, 1, 1, 3);
    g->addWidget(ui::caption(QStringLiteral("№ лицензии :"), this), 4, 0);
    g->addWidget(EditEXP_LIC, 4, 1);
    g->addWidget(BtnExperts, 4, 3, Qt::AlignRight);
    g->addWidget(ui::caption(QStringLiteral("Эксперты, проводившие оценку :"), this), 5, 0);
    g->addWidget(DBMemoFIO_LIC, 5, 1, 1, 3);
    g->addWidget(ui::caption(QStringLiteral("Работал инспектор :"), this), 6, 0);
    g->addWidget(DBEditFAM, 6, 1);
    g->addWidget(BtnInspector, 6, 2);
    g->setColumnStretch(1, 1);
    g->setColumnStretch(3, 1);
    top->addLayout(g);

    ui::Binder::bind(DBEditREGIST_NOM, src, QStringLiteral("REGIST_NOM"));
    ui::Binder::bind(DBEditREG_ZEMK, src, QStringLiteral("REG_ZEMK"));
    ui::Binder::bind(DBEditSROK_DEISTV, src, QStringLiteral("SROK_DEISTV"));
    // The box shows NAME but stores COD in RESULT. The method box below works the same way,
    // storing UNI and showing SHORT_NAME.
    ui::Binder::bindLookup(ComboRESULT, src, QStringLiteral("RESULT"), &logic_.results(), QStringLiteral("COD"),
                           QStringLiteral("NAME"));
    ui::Binder::bindLookup(ComboMETHOD, src, QStringLiteral("METHOD"), &logic_.methodics(), QStringLiteral("UNI"),
                           QStringLiteral("SHORT_NAME"));
    // The organisation and its licence are display only and cannot be typed here; the organisation
    // button next to them opens the picker.
    ui::Binder::bind(EditEXP_ORGANIZ, src, QStringLiteral("EXP_ORGANIZ"))->setReadOnly(true);
    ui::Binder::bind(EditEXP_LIC, src, QStringLiteral("EXP_LIC"))->setReadOnly(true);
    ui::Binder::bind(DBMemoFIO_LIC, src, QStringLiteral("FIO_LIC"));
    ui::Binder::bind(DBEditFAM, src, QStringLiteral("FAM"))->setReadOnly(true);
    followObjectTitle(LabelObject, src);

    const RecordButtons b = recordButtonRow(this, top, [this] { addClicked(); }, [this] { deleteClicked(); });
    BtnAdd = b.add;
    BtnDelete = b.remove;
    BtnExit = b.exit;
    resize(900, 640);
}

TForm_nor::~TForm_nor() = default;

void TForm_nor::addClicked()
{
    // Text still in the focused editor has not reached the dataset yet. If it cannot be stored,
    // adding stops, so the new row does not take its place.
    if (!ui::Binder::storeFocused())
        return;
    logic_.NEW_ZAP_NOR();
    DBEditREGIST_NOM->setFocus();
}

void TForm_nor::deleteClicked()
{
    if (logic_.deleteClicked()) {
        // The datasets are closed here, before closeNow(), and closing() is not needed because no
        // row is left whose required fields could be checked.
        ui::runGuarded([this] {
            logic_.finish();
            logic_.methodics().close();
        });
        closeNow();
    }
}

bool TForm_nor::mayClose()
{
    // Order matters: the focused editor is stored first, so closing() checks what the user
    // actually typed. If closing() raises, true is never returned.
    if (!ui::Binder::storeFocused())
        return false;
    logic_.closing();
    return true;
}

// ---------------------------------------------------------------- declarations window

TForm_declaration::TForm_declaration(QWidget* parent) : RecordDialog(parent), logic_(*DataModule1)
{
    setObjectName(QStringLiteral("Form_declaration"));
    setWindowTitle(QStringLiteral("Декларации пожарной безопасности"));
    auto* top = new QVBoxLayout(this);
    DBGrid1 = ui::grid(QStringLiteral("DBGrid1"), this);
    auto* model = new ui::DatasetModel(&logic_.rows(), DBGrid1);
    model->addColumn(QStringLiteral("NOM"), QStringLiteral("Регистрационный номер"), 240);
    model->addColumn(QStringLiteral("DAT_NOM"), QStringLiteral("Дата присв. номера"), 140, Qt::AlignCenter);
    ui::GridColumn state;
    state.field = QStringLiteral("SOST");
    state.title = QStringLiteral("Состояние");
    state.width = 180;
    // The grid and the state box use the same two constants, so a declaration reads alike in both.
    // Only the grid's text passes through declarationState(), which leaves a null state blank.
    state.format = [](const QVariant& v) { return declarationState(v); };
    model->addColumn(state);
    ui::bindTableView(DBGrid1, model);
    top->addWidget(DBGrid1, 1);
    LabelObject = objectLabel(this);
    top->addWidget(LabelObject);

    db::DataSource* src = &DataModule1->src(QStringLiteral("DS_DECLAR"));
    auto* g = new QGridLayout;
    DBEditNOM = ui::edit(QStringLiteral("DBEditNOM"), this, 50);
    DBEditDAT_NOM = new ui::DateEdit(this);
    DBEditDAT_NOM->setObjectName(QStringLiteral("DBEditDAT_NOM"));
    ComboSOST = ui::combo(QStringLiteral("ComboSOST"), this, 22);
    DBEditFIO_CREATE = ui::edit(QStringLiteral("DBEditFIO_CREATE"), this, 500);
    DBMemoDOP_INFO = new QPlainTextEdit(this);
    DBMemoDOP_INFO->setObjectName(QStringLiteral("DBMemoDOP_INFO"));
    DBMemoDOP_INFO->setMaximumHeight(80);
    DBEditFAM = ui::edit(QStringLiteral("DBEditFAM"), this);
    BtnInspector = actionButton(QStringLiteral("BtnInspector"), QStringLiteral("Другой инспектор"), this,
                                [this] { logic_.chooseInspector(); });
    g->addWidget(ui::caption(QStringLiteral("Регистрационный номер :"), this), 0, 0);
    g->addWidget(DBEditNOM, 0, 1);
    g->addWidget(ui::caption(QStringLiteral("Дата присвоения номера :"), this), 0, 2);
    g->addWidget(DBEditDAT_NOM, 0, 3);
    g->addWidget(ui::caption(QStringLiteral("Состояние :"), this), 1, 0);
    g->addWidget(ComboSOST, 1, 1);
    g->addWidget(ui::caption(QStringLiteral("ФИО, должность\nразработчика декларации :"), this), 2, 0);
    g->addWidget(DBEditFIO_CREATE, 2, 1, 1, 3);
    g->addWidget(ui::caption(QStringLiteral("Дополнительная информация :"), this), 3, 0);
    g->addWidget(DBMemoDOP_INFO, 3, 1, 1, 3);
    g->addWidget(ui::caption(QStringLiteral("Работал инспектор :"), this), 4, 0);
    g->addWidget(DBEditFAM, 4, 1);
    g->addWidget(BtnInspector, 4, 2);
    g->setColumnStretch(1, 1);
    g->setColumnStretch(3, 1);
    top->addLayout(g);

    ui::Binder::bind(DBEditNOM, src, QStringLiteral("NOM"));
    ui::Binder::bind(DBEditDAT_NOM, src, QStringLiteral("DAT_NOM"));
    ui::Binder::bindLookup(ComboSOST, src, QStringLiteral("SOST"), &logic_.states(), QStringLiteral("COD"),
                           QStringLiteral("NAME"));
    ui::Binder::bind(DBEditFIO_CREATE, src, QStringLiteral("FIO_CREATE"));
    ui::Binder::bind(DBMemoDOP_INFO, src, QStringLiteral("DOP_INFO"));
    ui::Binder::bind(DBEditFAM, src, QStringLiteral("FAM"))->setReadOnly(true);
    followObjectTitle(LabelObject, src);

    const RecordButtons b = recordButtonRow(this, top, [this] { addClicked(); }, [this] { deleteClicked(); });
    BtnAdd = b.add;
    BtnDelete = b.remove;
    BtnExit = b.exit;
    resize(860, 560);
}

TForm_declaration::~TForm_declaration() = default;

void TForm_declaration::addClicked()
{
    if (!ui::Binder::storeFocused())
        return;
    logic_.NEW_ZAP_DECLAR();
    DBEditNOM->setFocus();
}

void TForm_declaration::deleteClicked()
{
    if (logic_.deleteClicked()) {
        ui::runGuarded([this] { logic_.finish(); });
        closeNow();
    }
}

bool TForm_declaration::mayClose()
{
    if (!ui::Binder::storeFocused())
        return false;
    // Declarations have no required-field check on closing, so finish() is called directly. A
    // failing post still raises before true is returned.
    logic_.finish();
    return true;
}

void registerAssessmentWindows()
{
    registerWindowOpener(QStringLiteral("TForm_nor"), [](const OpenContext& ctx) {
        // The form is built inside the guard because its constructor already queries the database
        // and can throw. It reads Global.Tag at that moment, so the context has to be set before
        // the opener is called.
        ui::runGuarded([&] {
            TForm_nor f(QApplication::activeWindow());
            // The callback lets the launch begin a new record. It holds the form by reference,
            // which works only while the form is alive, that is, until this block ends.
            finishWindowLaunch(ctx, &f, &f.logic().rows(), [&f] { f.logic().NEW_ZAP_NOR(); });
        });
    });
    registerWindowOpener(QStringLiteral("TForm_declaration"), [](const OpenContext& ctx) {
        ui::runGuarded([&] {
            TForm_declaration f(QApplication::activeWindow());
            finishWindowLaunch(ctx, &f, &f.logic().rows(), [&f] { f.logic().NEW_ZAP_DECLAR(); });
        });
    });
}

} // namespace objects

/*
 * Edits one department's settings in a dialog whose boxes are bound to datasets held or borrowed
 * by a logic object. The window's constructor calls showing() first, because binding and the two
 * hand-filled path boxes need the rows to be open. Edits then gather in the row buffers of three
 * datasets until ok(), close() or cancel() settles them; those calls also close the datasets, so
 * another round needs showing() again. The DISP_RAION dataset belongs to the data module and is
 * shared, while the others are owned here. Global is changed in ok(), after the commit.
 */
#include "shell/deptsettings.h"
#include "platform/ui/teardown.h"
#include "shell/portal.h"
#include "shell/structureform.h"

#include "platform/ui/binder.h"
#include "platform/ui/messages.h"
#include "platform/ui/widgets.h"
#include "shell/datamodule.h"
#include "shell/global.h"
#include "shell/inspectors.h"
#include "shell/mainlogic.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

// A closed dataset counts as having no row, and so does an open one with a negative record number,
// which is what callers test before reading or editing.
bool hasRow(const db::Dataset& d) { return d.isOpen() && d.recNo() >= 0; }

} // namespace

QString withFolderSeparator(const QString& path)
{
    // An empty path stays empty; with a separator added it would turn into "\", which names a root
    // folder.
    if (path.isEmpty())
        return path;
    // One "/" anywhere decides for "/": "/srv/nsis" becomes "/srv/nsis/", while "D:\nsis" has none
    // and becomes "D:\nsis\".
    const QChar sep = path.contains(QLatin1Char('/')) ? QLatin1Char('/') : QLatin1Char('\\');
    return path.endsWith(sep) ? path : path + sep;
}

// Reads the parent links in one query and walks them in memory, so the depth of the tree costs no
// further queries. The result leaves out code itself, even when a cycle leads back to it.
QSet<int> descendantDepartments(TDataModule1& dm, int code)
{
    // Keyed by the superior's code, with the direct subordinates as values; one superior may have
    // several, hence the multi-hash.
    QMultiHash<int, int> children;
    db::Statement q(dm.IBDatabase_main, dm.IBTransaction1,
                    QStringLiteral("select COD, COD_PREDOK from DISP_RAION where COD_PREDOK is not null"));
    q.execute();
    while (!q.eof()) {
        children.insert(q.value(1).toInt(), q.value(0).toInt());
        q.next();
    }
    q.close();
    QSet<int> out;
    QList<int> todo{code};
    while (!todo.isEmpty()) {
        const int c = todo.takeLast();
        // A child is queued once, when it first enters the set, which is what ends the loop on
        // cyclic data. With 2 under 1, 3 under 2 and 1 under 3, starting from 1 gives {2, 3}: 1 is
        // skipped as the start.
        for (int child : children.values(c))
            if (child != code && !out.contains(child)) {
                out.insert(child);
                todo << child;
            }
    }
    return out;
}

// The numbers are what TIP_BD stores, so they must keep their meaning for existing rows. 4 stands
// before 3 here, so a position in the list is not the code; superiorShown() tests for code 3.
const CodedChoices& databaseKinds()
{
    static const CodedChoices c{{1, QStringLiteral("Городская")},
                                {2, QStringLiteral("Областная(с муниципальными образованиями)")},
                                {4, QStringLiteral("Сводная")},
                                {3, QStringLiteral("Субъектовая")}};
    return c;
}

const CodedChoices& workingModes()
{
    static const CodedChoices c{{1, QStringLiteral("Однопользовательский")}, {2, QStringLiteral("Многопользовательский")}};
    return c;
}

// The chosen code also goes into Global.tip_numeric as a quint8 on OK, so a new code has to fit in
// 1 to 255; 0 is taken there as not set.
const CodedChoices& numberingKinds()
{
    static const CodedChoices c{{1, QStringLiteral("Сквозная(общая нумерация по всей базе)")},
                                {2, QStringLiteral("Локальная(у каждого района свои номера документов)")}};
    return c;
}

const CodedChoices& resolutionNumbering()
{
    static const CodedChoices c{{1, QStringLiteral("Сквозная(№ п/п)")},
                                {2, QStringLiteral("По номеру ДАП(№ постановления = № ДАП)")}};
    return c;
}

const CodedChoices& referenceSystems()
{
    static const CodedChoices c{{1, QStringLiteral("НСИС ПБ(ВНИИПО)")}, {2, QStringLiteral("НСИС ПБ(Интернет)")}};
    return c;
}

// ---------------------------------------------------------------- logic

SettingsLogic::SettingsLogic(TDataModule1& dm) : dm_(dm)
{
    // The datasets read through IBTransaction1 and write through IBTransaction2. The columns given
    // to setUpdateTable are the key by which a changed row is found again. Nothing is opened here;
    // showing() does that.
    nastr_ = std::make_unique<db::Dataset>(dm.IBDatabase_main, dm.IBTransaction1, QStringLiteral("NASTR"));
    // If NASTR holds several rows, the one with the lowest UNI is the row shown and edited.
    nastr_->setSelectSql(QStringLiteral("select first 1 * from NASTR order by UNI"));
    nastr_->setUpdateTable(QStringLiteral("NASTR"), {QStringLiteral("UNI")}, &dm.IBTransaction2);
    counts_ = std::make_unique<db::Dataset>(dm.IBDatabase_main, dm.IBTransaction1, QStringLiteral("OB_NEED_DATA"));
    counts_->setSelectSql(QStringLiteral("select * from OB_NEED_DATA where ID_RAION=:R and UNI=1"));
    counts_->setUpdateTable(QStringLiteral("OB_NEED_DATA"), {QStringLiteral("ID_RAION"), QStringLiteral("UNI")},
                            &dm.IBTransaction2);
    superiors_ = std::make_unique<db::Dataset>(dm.IBDatabase_main, dm.IBTransaction1, QStringLiteral("PREDOK"));
    // Builds the text for the combo box, for example "(12) " followed by the full name, with the
    // code beside it as the value to store. P1 keeps the department itself out of its own list of
    // superiors.
    superiors_->setSelectSql(QStringLiteral("SELECT ('('||cast(cod as varchar(6)) ||') '|| full_name) as hh, cod "
                                            "FROM DISP_RAION WHERE COD<>:P1 order by cod"));
    superiors_->setReadOnly(true);
    kinds_ = codedChoiceList(dm, QStringLiteral("TIP_BD_LIST"), databaseKinds());
    modes_ = codedChoiceList(dm, QStringLiteral("MODE_WORK_LIST"), workingModes());
    numbering_ = codedChoiceList(dm, QStringLiteral("TIP_NUMERIC_LIST"), numberingKinds());
    dapNumbering_ = codedChoiceList(dm, QStringLiteral("TIP_NUMERIC_DAP_LIST"), resolutionNumbering());
    systems_ = codedChoiceList(dm, QStringLiteral("TYP_NSIS_LIST"), referenceSystems());
}

// Drops edits still pending if the window goes away without OK or cancel. The catch is needed
// because an exception leaving a destructor ends the program.
SettingsLogic::~SettingsLogic()
{
    try {
        cancel();
    } catch (...) {
    }
}

// The data module's own dataset, not a private copy: showing() replaces its query, and ok() and
// cancel() leave it closed for whoever uses it next.
db::Dataset& SettingsLogic::department() const { return dm_.DISP_RAION(); }

// Takes the column name that stores the code. TYP_NSIS has no test of its own and is reached
// through the last return, so an unknown name yields that list as well.
db::Dataset& SettingsLogic::list(const QString& field) const
{
    if (field == QLatin1String("TIP_BD"))
        return *kinds_;
    if (field == QLatin1String("MODE_WORK"))
        return *modes_;
    if (field == QLatin1String("TIP_NUMERIC"))
        return *numbering_;
    if (field == QLatin1String("TIP_NUMERIC_DAP"))
        return *dapNumbering_;
    return *systems_;
}

// Prepares the data for the department in Global.id_raion. The order matters: the counts row is
// made sure of, the objects are counted, and then the datasets are opened and read.
void SettingsLogic::showing()
{
    const int own = Global.id_raion;
    // The counts row of the department exists before the objects are counted into it.
    {
        // An aggregate query returns one row even when nothing matches, so value(0) can be read
        // without testing for the end; 0 means the row has to be inserted.
        db::Statement q(dm_.IBDatabase_main, dm_.IBTransaction1,
                        QStringLiteral("select count(*) from OB_NEED_DATA where ID_RAION=:R and UNI=1"));
        q.setParam(QStringLiteral("R"), own);
        q.execute();
        const bool missing = q.value(0).toInt() == 0;
        q.close();
        if (missing)
            dm_.execWrite(QStringLiteral("insert into OB_NEED_DATA (ID_RAION, UNI) values (:R, 1)"),
                          {{QStringLiteral("R"), own}});
    }
    dm_.Update_EKND();

    db::Dataset& d = department();
    d.checkBrowse();
    d.close();
    // Narrows the shared dataset to the department's own row; it is closed first because the query
    // text is being replaced.
    d.setSelectSql(QStringLiteral("select * from DISP_RAION where cod=:p1"));
    d.setParam(QStringLiteral("p1"), own);
    d.open();
    // A missing department gets a new row with its code filled in. The row stays in the insert
    // state: OK posts it, and cancelling leaves the table without it.
    if (d.isEmpty()) {
        d.append();
        d.field(QStringLiteral("COD")) = own;
    }
    // Closing first makes a repeated call read the stored values afresh, and lets the R parameter
    // below take effect at the next opening.
    nastr_->close();
    nastr_->open();
    counts_->close();
    counts_->setParam(QStringLiteral("R"), own);
    counts_->open();

    descendants_ = descendantDepartments(dm_, own);
    superiors_->close();
    superiors_->setParam(QStringLiteral("P1"), own);
    // The filter captures this copy by value, so it depends neither on the member nor on this
    // object's lifetime.
    const QSet<int> below = descendants_;
    // The query leaves out the department itself, and the filter leaves out those below it, since
    // choosing one as superior would close a loop. If 5 is under the own department and 7 under 5,
    // both are missing from the list.
    superiors_->setFilter([below](db::Dataset& s) { return !below.contains(s.value(QStringLiteral("COD")).toInt()); });
    superiors_->open();
    superiors_->fetchAll();
}

// Without a current row the answer is true. The window asks once, while it is being built, from
// the stored kind.
bool SettingsLogic::superiorShown() const
{
    const db::Dataset& d = department();
    return !(hasRow(d) && d.value(QStringLiteral("TIP_BD")).toInt() == 3);
}

// Changes the row buffer and leaves storing to postTogether(). Without a current row the value is
// silently dropped. A row already being edited is not put into edit again, so values typed in
// bound boxes stay with it.
void SettingsLogic::setField(db::Dataset& d, const QString& field, const QVariant& v)
{
    if (!hasRow(d))
        return;
    if (!d.editing())
        d.edit();
    d.field(field) = v;
}

// An empty result means the dialog was cancelled and the row is untouched. The caller has to put a
// chosen folder into the box itself, as that box is not bound to PATHYEAR.
QString SettingsLogic::chooseInfosystemFolder(const QString& current)
{
    const QString dir = ui::messages().chooseFolder(QStringLiteral("Изменить директорию"), current);
    if (dir.isEmpty())
        return {};
    setField(*nastr_, QStringLiteral("PATHYEAR"), dir);
    return dir;
}

// PATHOLDYEAR takes the full name of a program file, not a folder, so no separator is added to it
// later.
QString SettingsLogic::chooseCivilDefenceProgram()
{
    const QString file = ui::messages().openFile(QStringLiteral("Изменить директорию"), Global.Path_go_chs,
                                                 QStringLiteral("Программы (*.exe);;Все файлы (*)"));
    if (file.isEmpty())
        return {};
    setField(*nastr_, QStringLiteral("PATHOLDYEAR"), file);
    return file;
}

// The choice is kept twice: in the row, for storing, and in saveFolder_ with its flag, for ok() to
// copy into Global. The box bound to PATH_SAVE_DOC needs no text from the caller.
QString SettingsLogic::chooseSaveFolder()
{
    const QString dir = ui::messages().chooseFolder(QStringLiteral("Изменить директорию"), Global.Path_save_doc);
    if (dir.isEmpty())
        return {};
    setField(*nastr_, QStringLiteral("PATH_SAVE_DOC"), dir);
    saveFolder_ = dir;
    saveFolderChosen_ = true;
    return dir;
}

// Takes the texts of the two path boxes as arguments because those boxes are not bound to the
// dataset. If the write throws, neither Global nor the open datasets are touched, so the user can
// correct the input and press OK again.
void SettingsLogic::ok(const QString& infosystem, const QString& civilDefence)
{
    db::Dataset& d = department();
    // Comparing first keeps an unchanged row out of the edit state, and postTogether() then has
    // nothing to post for it. A null path and an empty box both read as an empty string and count
    // as equal.
    if (hasRow(*nastr_)) {
        if (nastr_->value(QStringLiteral("PATHYEAR")).toString() != infosystem)
            setField(*nastr_, QStringLiteral("PATHYEAR"), infosystem);
        if (nastr_->value(QStringLiteral("PATHOLDYEAR")).toString() != civilDefence)
            setField(*nastr_, QStringLiteral("PATHOLDYEAR"), civilDefence);
    }
    postTogether({&d, nastr_.get(), counts_.get()});
    // The separator is added for Global alone: with "D:\nsis" typed, the table keeps "D:\nsis" and
    // Global gets "D:\nsis\".
    Global.Path_infosystem = withFolderSeparator(infosystem);
    Global.Path_go_chs = civilDefence;
    if (saveFolderChosen_)
        Global.Path_save_doc = saveFolder_;
    // Read before the dataset is closed below. A null or missing value gives 0, and then the
    // numbering already in force stays.
    const int numbering = hasRow(d) ? d.value(QStringLiteral("TIP_NUMERIC")).toInt() : 0;
    if (numbering != 0)
        Global.tip_numeric = quint8(numbering);
    d.close();
    nastr_->close();
    counts_->close();
}

// The posts share one write unit, so an exception from any of them skips the commit for the whole
// group. Datasets not being edited join the unit but have nothing posted.
void SettingsLogic::postTogether(std::initializer_list<db::Dataset*> datasets)
{
    db::WriteUnit unit = dm_.writeUnit(datasets);
    for (db::Dataset* x : datasets)
        if (x->editing())
            x->post();
    unit.commit();
}

// The counts are posted before cancel(), which would otherwise discard them with the rest. If that
// post throws, cancel() is not reached and the typed values are still in the datasets.
void SettingsLogic::close()
{
    if (counts_->isOpen() && counts_->editing())
        postTogether({counts_.get()});
    cancel();
}

// Also runs from close() and from the destructor, so it must cope with datasets that were closed
// earlier. The edits are dropped before the closing.
void SettingsLogic::cancel()
{
    for (db::Dataset* x : {&department(), nastr_.get(), counts_.get()})
        if (x->editing())
            x->cancel();
    department().close();
    nastr_->close();
    counts_->close();
}

// ---------------------------------------------------------------- window

namespace {

// Shows NAME from the list while storing COD in the given field, so the table keeps the number and
// not the text.
QComboBox* codedBox(const char* name, QWidget* parent, db::DataSource* src, const QString& field, db::Dataset* list,
                    int length = 30)
{
    QComboBox* c = ui::combo(QString::fromLatin1(name), parent, length);
    ui::Binder::bindLookup(c, src, field, list, QStringLiteral("COD"), QStringLiteral("NAME"));
    return c;
}

} // namespace

// Needs DataModule1 to exist, since logic_ takes a reference to it. An exception from showing()
// leaves the constructor, and the opener in registerAdministrationWindows() guards against it.
TFNastr::TFNastr(QWidget* parent) : QDialog(parent), logic_(*DataModule1)
{
    setObjectName(QStringLiteral("FNastr"));
    setWindowTitle(QStringLiteral("Параметры ОНД"));
    logic_.showing();

    auto* top = new QVBoxLayout(this);
    auto* pageButtons = new QHBoxLayout;
    BtnPageMain = ui::button(QStringLiteral("BtnPageMain"), QStringLiteral("Основные данные ОНД"), this);
    BtnPageCounts = ui::button(QStringLiteral("BtnPageCounts"), QStringLiteral("Данные объектов надзора"), this);
    BtnPageProgram = ui::button(QStringLiteral("BtnPageProgram"), QStringLiteral("Настройки программы"), this);
    for (QPushButton* b : {BtnPageMain, BtnPageCounts, BtnPageProgram})
        pageButtons->addWidget(b);
    pageButtons->addStretch(1);
    top->addLayout(pageButtons);
    Pages = new QStackedWidget(this);
    Pages->setObjectName(QStringLiteral("Pages"));
    top->addWidget(Pages, 1);

    // Department data.
    db::Dataset& dept = logic_.department();
    db::DataSource* ds = &DataModule1->src(QStringLiteral("DS_DISP_RAION"));
    auto* main = new QWidget(Pages);
    main->setObjectName(QStringLiteral("PageMain"));
    auto* mg = new QGridLayout(main);
    int r = 0;
    // Adds one captioned box bound to a DISP_RAION column. r moves on with the second addWidget,
    // so caption and box share a row and the next call starts below them.
    auto line = [&](const char* name, const char* field, const QString& caption, int len) {
        QLineEdit* e = ui::edit(QString::fromLatin1(name), main, len);
        ui::Binder::bind(e, ds, QString::fromLatin1(field));
        mg->addWidget(ui::caption(caption, main), r, 0);
        mg->addWidget(e, r++, 1);
        return e;
    };
    line("EditNAME", "NAME", QStringLiteral("Полное наимен. ОНД :"), 500);
    line("EditFULL_NAME", "FULL_NAME", QStringLiteral("Сокращенное наимен. ОНД :"), 500);
    line("EditSHORT_NAME", "SHORT_NAME", QStringLiteral("Обслуживаемый район :"), 100);
    line("EditFIO_NACH", "FIO_NACH", QStringLiteral("Начальник ОНД :"), 500);
    line("EditADRES", "ADRES", QStringLiteral("Адрес :"), 100);
    line("EditTEL", "TEL", QStringLiteral("Телефон :"), 30);
    line("EditPATH", "PATH", QStringLiteral("Электронный адрес :"), 100);
    line("EditHELPLINE", "HELPLINE", QStringLiteral("Телефон доверия  :"), 500);
    line("EditINSPEK_ALL", "INSPEK_ALL", QStringLiteral("Штатная численность  :"), 9);
    line("EditINSPEK_NEKOMPLEKT", "INSPEK_NEKOMPLEKT", QStringLiteral("Некомплект  :"), 9);
    line("EditKND_NAMENKALTUR", "KND_NAMENKALTUR", QStringLiteral("Номер номенклатурного дела КНД (X-X-X-):"), 20);
    line("EditOKATO", "OKATO", QStringLiteral("ОКТМО ОНД для платежных документов"), 20);
    LabelPredok = ui::caption(QStringLiteral("Вышестоящий орган: "), main);
    ComboPredok = ui::combo(QStringLiteral("ComboPredok"), main, 40);
    // The query names this column hh without quotes, and the database turns such names into upper
    // case, hence HH.
    ui::Binder::bindLookup(ComboPredok, ds, QStringLiteral("COD_PREDOK"), &logic_.superiors(), QStringLiteral("COD"),
                           QStringLiteral("HH"));
    mg->addWidget(LabelPredok, r, 0);
    mg->addWidget(ComboPredok, r++, 1);
    mg->setRowStretch(r, 1);
    mg->setColumnStretch(1, 1);
    Pages->addWidget(main);

    // Object counts.
    auto* counts = new QWidget(Pages);
    counts->setObjectName(QStringLiteral("PageCounts"));
    auto* cg = new QGridLayout(counts);
    db::DataSource* cs = new db::DataSource(&logic_.counts(), QStringLiteral("DS_OB_NEED_DATA"), this);
    cg->addWidget(ui::caption(QStringLiteral("Объекты защиты"), counts), 0, 1, Qt::AlignLeft);
    cg->addWidget(ui::caption(QStringLiteral("Объекты надзора"), counts), 0, 2, Qt::AlignLeft);
    // The captions are not ASCII and go through fromUtf8 below; the column names also serve to
    // build the object names, such as EditOBJ_ALL.
    const char* rows[][3] = {{"Образования", "OBJ_EDUC", "OBJ_EDUC_KND"},
                             {"Здравоохранения", "OBJ_HEALTH", "OBJ_HEALTH_KND"},
                             {"Соцзащиты", "OBJ_DEF", "OBJ_DEF_KND"},
                             {"Общежития", "OBJ_HOSPICE", "OBJ_HOSPICE_KND"},
                             {"Все объекты", "OBJ_ALL", "OBJ_ALL_KND"}};
    // The limit must match the number of entries in rows. Row 0 holds the headings, so entry i
    // lands in row i + 1: five entries fill rows 1 to 5, and row 6 takes the stretch.
    for (int i = 0; i < 5; ++i) {
        QLineEdit* entered = ui::edit(QStringLiteral("Edit") + QString::fromLatin1(rows[i][1]), counts, 9);
        QLineEdit* counted = ui::edit(QStringLiteral("Edit") + QString::fromLatin1(rows[i][2]), counts, 9);
        ui::Binder::bind(entered, cs, QString::fromLatin1(rows[i][1]));
        // The _KND figures are for display; the typed ones go into the column beside them.
        ui::Binder::bind(counted, cs, QString::fromLatin1(rows[i][2]))->setReadOnly(true);
        cg->addWidget(ui::caption(QString::fromUtf8(rows[i][0]), counts), i + 1, 0);
        cg->addWidget(entered, i + 1, 1);
        cg->addWidget(counted, i + 1, 2);
    }
    cg->setRowStretch(6, 1);
    cg->setColumnStretch(3, 1);
    Pages->addWidget(counts);

    // Program settings.
    auto* prog = new QWidget(Pages);
    prog->setObjectName(QStringLiteral("PageProgram"));
    auto* pg = new QGridLayout(prog);
    // Owned by the window, while the dataset it points to belongs to logic_.
    db::DataSource* ns = new db::DataSource(&logic_.nastr(), QStringLiteral("DS_NASTR"), this);
    r = 0;
    ComboTYP_NSIS = codedBox("ComboTYP_NSIS", prog, ns, QStringLiteral("TYP_NSIS"), &logic_.list(QStringLiteral("TYP_NSIS")));
    pg->addWidget(ui::caption(QStringLiteral("Выберите информационно-справочную систему по ПБ:"), prog), r, 0);
    pg->addWidget(ComboTYP_NSIS, r++, 1);
    // Filled by hand, so text typed here reaches PATHYEAR through the argument of ok(). The same
    // holds for EditPATHOLDYEAR below.
    EditPATHYEAR = ui::edit(QStringLiteral("EditPATHYEAR"), prog, 500);
    EditPATHYEAR->setText(logic_.nastr().value(QStringLiteral("PATHYEAR")).toString());
    BtnPathYear = ui::button(QStringLiteral("BtnPathYear"), QStringLiteral("Изменить директорию"), prog);
    pg->addWidget(ui::caption(QStringLiteral("Путь к каталогу НСИС :"), prog), r, 0);
    pg->addWidget(EditPATHYEAR, r, 1);
    pg->addWidget(BtnPathYear, r++, 2);
    EditPATHOLDYEAR = ui::edit(QStringLiteral("EditPATHOLDYEAR"), prog, 500);
    EditPATHOLDYEAR->setText(logic_.nastr().value(QStringLiteral("PATHOLDYEAR")).toString());
    BtnPathGoChs = ui::button(QStringLiteral("BtnPathGoChs"), QStringLiteral("Изменить директорию"), prog);
    pg->addWidget(ui::caption(QStringLiteral("Путь к модулю док-ов ГО/ЧС"), prog), r, 0);
    pg->addWidget(EditPATHOLDYEAR, r, 1);
    pg->addWidget(BtnPathGoChs, r++, 2);
    QLineEdit* pack = ui::edit(QStringLiteral("EditPATHPCKGPN"), prog, 500);
    ui::Binder::bind(pack, ns, QStringLiteral("PATHPCKGPN"));
    pg->addWidget(ui::caption(QStringLiteral("Путь к ПАК ГПН"), prog), r, 0);
    pg->addWidget(pack, r++, 1);
    QLineEdit* ais = ui::edit(QStringLiteral("EditPATH_AIS"), prog, 500);
    ui::Binder::bind(ais, ns, QStringLiteral("PATH_AIS"));
    pg->addWidget(ui::caption(QStringLiteral("Адрес аналитической системы ЗЕМК"), prog), r, 0);
    pg->addWidget(ais, r++, 1);
    EditPATH_SAVE_DOC = ui::edit(QStringLiteral("EditPATH_SAVE_DOC"), prog, 500);
    // Read-only, so the folder changes through the button, which is also what sets the flag that
    // ok() relies on.
    ui::Binder::bind(EditPATH_SAVE_DOC, ns, QStringLiteral("PATH_SAVE_DOC"))->setReadOnly(true);
    BtnPathSave = ui::button(QStringLiteral("BtnPathSave"), QStringLiteral("Изменить директорию"), prog);
    pg->addWidget(ui::caption(QStringLiteral("Каталог для сохранения файлов при печати"), prog), r, 0);
    pg->addWidget(EditPATH_SAVE_DOC, r, 1);
    pg->addWidget(BtnPathSave, r++, 2);
    // This and the next three boxes use ds, not ns: they stand on the program page but store into
    // the department's row.
    ComboTIP_BD = codedBox("ComboTIP_BD", prog, ds, QStringLiteral("TIP_BD"), &logic_.list(QStringLiteral("TIP_BD")));
    pg->addWidget(ui::caption(QStringLiteral("Тип базы данных :"), prog), r, 0);
    pg->addWidget(ComboTIP_BD, r++, 1);
    ComboMODE_WORK =
        codedBox("ComboMODE_WORK", prog, ds, QStringLiteral("MODE_WORK"), &logic_.list(QStringLiteral("MODE_WORK")));
    pg->addWidget(ui::caption(QStringLiteral("Режим работы :"), prog), r, 0);
    pg->addWidget(ComboMODE_WORK, r++, 1);
    ComboTIP_NUMERIC = codedBox("ComboTIP_NUMERIC", prog, ds, QStringLiteral("TIP_NUMERIC"),
                                &logic_.list(QStringLiteral("TIP_NUMERIC")), 44);
    pg->addWidget(ui::caption(QStringLiteral("Нумерация документов :"), prog), r, 0);
    pg->addWidget(ComboTIP_NUMERIC, r++, 1);
    ComboTIP_NUMERIC_DAP = codedBox("ComboTIP_NUMERIC_DAP", prog, ds, QStringLiteral("TIP_NUMERIC_DAP"),
                                    &logic_.list(QStringLiteral("TIP_NUMERIC_DAP")), 40);
    pg->addWidget(ui::caption(QStringLiteral("Нумерация постановлений :"), prog), r, 0);
    pg->addWidget(ComboTIP_NUMERIC_DAP, r++, 1);
    pg->setRowStretch(r, 1);
    pg->setColumnStretch(1, 1);
    Pages->addWidget(prog);

    auto* buttons = new QHBoxLayout;
    BtnOk = ui::button(QStringLiteral("BtnOk"), QStringLiteral("OK"), this);
    BtnCancel = ui::button(QStringLiteral("BtnCancel"), QStringLiteral("Отмена"), this);
    buttons->addStretch(1);
    buttons->addWidget(BtnOk);
    buttons->addWidget(BtnCancel);
    top->addLayout(buttons);

    // The page numbers follow the order of the addWidget calls on Pages: department 0, counts 1,
    // program 2.
    connect(BtnPageMain, &QPushButton::clicked, this, [this] { showPage(0); });
    connect(BtnPageCounts, &QPushButton::clicked, this, [this] { showPage(1); });
    connect(BtnPageProgram, &QPushButton::clicked, this, [this] { showPage(2); });
    connect(BtnPathYear, &QPushButton::clicked, this, [this] {
        ui::runGuarded([&] {
            const QString d = logic_.chooseInfosystemFolder(EditPATHYEAR->text());
            if (!d.isEmpty())
                EditPATHYEAR->setText(d);
        });
    });
    connect(BtnPathGoChs, &QPushButton::clicked, this, [this] {
        ui::runGuarded([&] {
            const QString f = logic_.chooseCivilDefenceProgram();
            if (!f.isEmpty())
                EditPATHOLDYEAR->setText(f);
        });
    });
    connect(BtnPathSave, &QPushButton::clicked, this, [this] { ui::runGuarded([&] { logic_.chooseSaveFolder(); }); });
    connect(BtnOk, &QPushButton::clicked, this, [this] { okClicked(); });
    connect(BtnCancel, &QPushButton::clicked, this, [this] { cancelClicked(); });

    const bool superior = logic_.superiorShown();
    LabelPredok->setVisible(superior);
    ComboPredok->setVisible(superior);
    (void)dept;
    showPage(0);
    resize(860, 600);
}

// Members are destroyed before the child widgets, so the boxes outlive the datasets in logic_.
// They are silenced here, while those datasets still exist.
TFNastr::~TFNastr() { ui::silenceChildren(this); }

void TFNastr::showPage(int page) { Pages->setCurrentIndex(page); }

void TFNastr::okClicked()
{
    // The box with the focus may hold text that has not reached its dataset yet; without this step
    // OK could miss the last value typed. A refusal keeps the window open.
    if (!ui::Binder::storeFocused())
        return;
    if (ui::runGuarded([this] { logic_.ok(EditPATHYEAR->text(), EditPATHOLDYEAR->text()); }))
        done(QDialog::Accepted);
}

// Ends through done() and not reject(), because reject() would write the object counts. The window
// closes even when cancel() reports a failure.
void TFNastr::cancelClicked()
{
    ui::runGuarded([this] { logic_.cancel(); });
    done(QDialog::Rejected);
}

void TFNastr::reject()
{
    if (ui::runGuarded([this] { logic_.close(); }))
        done(QDialog::Rejected);
}

// Has to run before these windows are asked for.
void registerAdministrationWindows()
{
    registerWindowOpener(QStringLiteral("TFNastr"), [](const OpenContext&) {
        ui::runGuarded([] {
            // Built anew at each opening, so the settings are read again from the database; the
            // guard covers the constructor as well as the dialog's run.
            TFNastr f(QApplication::activeWindow());
            ui::messages().exec(&f);
        });
    });
    registerInspectorsWindow();
    registerStructureWindow();
    portal::registerPortalActions();
}

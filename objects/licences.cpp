/*
 * Finds, edits, adds and removes organisations' licences over the shared dataset OB_ORG_LICENCE.
 * LicenceLogic turns the opener's options into fixed SQL conditions, runs the queries and
 * remembers, by a department/number key, which rows this window added or put into editing.
 * TForm_LIC_ZEMK binds its controls to the same dataset, so edits go straight into the current
 * row. With the search panel shown the window starts with search(); with it hidden it starts with
 * openOwn() for one INN and may add a licence at once. Leaving goes through closing(), which
 * checks the current row, deletes blank additions and closes both datasets.
 */
#include "objects/licences.h"

#include "platform/db/search.h"
#include "platform/ui/binder.h"
#include "platform/ui/datasetmodel.h"
#include "platform/ui/messages.h"
#include "platform/ui/widgets.h"
#include "shell/datamodule.h"
#include "shell/global.h"
#include "shell/routines.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace objects {

namespace {

// The left join keeps licences that have no kind. The alias B is part of the contract: the
// conditions appended by search() name their columns through it.
const QString kLicenceSelect = QStringLiteral(
    "Select B.*, A.NAME as VID_LIC from OB_ORG_LICENCE B left join AGS_VID_LICENCE a on (a.COD = B.VID_DEYAT)");
// Both fragments start with " and", so they can only follow an existing where clause. A licence
// without a kind satisfies either one and appears in both lists.
const QString kKindRisk = QStringLiteral(" and (B.VID_DEYAT=1 or B.VID_DEYAT is null)");
const QString kKindServices = QStringLiteral(" and (B.VID_DEYAT=2 or B.VID_DEYAT is null)");

// A null value turns into an empty string, so a missing number, a missing date and a text of
// spaces all count as blank.
bool blank(const db::Dataset& d, const char* field)
{
    return d.value(QString::fromLatin1(field)).toString().trimmed().isEmpty();
}

// The open test comes first, so the position is not asked of a closed dataset.
bool hasRow(const db::Dataset& d) { return d.isOpen() && d.recNo() >= 0; }

} // namespace

// The static list is built on the first call and the reference stays valid afterwards. Positions
// in it are what the centre box and centre_ hold, and search() falls back to position 0, so the
// unfiltered entry has to stay first.
const QList<RegionalCentre>& regionalCentres()
{
    static const QList<RegionalCentre> list{
        {QStringLiteral("(Все)"), 0},
        {QStringLiteral("г. Москва"), 8},
        {QStringLiteral("Дальневосточный РЦ"), 7},
        {QStringLiteral("Приволжский РЦ"), 3},
        {QStringLiteral("Северо-Западный РЦ"), 2},
        {QStringLiteral("Сибирский РЦ"), 6},
        {QStringLiteral("Северо-Кавказкий РЦ"), 9},
        {QStringLiteral("Южный РЦ"), 5},
        {QStringLiteral("Уральский РЦ"), 4},
        {QStringLiteral("Центральный РЦ"), 1},
    };
    return list;
}

// The department digit is not the licence digit, so the lookup goes through the caption: 412345
// gives digit 4, "г. Москва", position 1, whose licence numbers start with 8.
int preselectedCentre(int idRaion)
{
    // Six-digit codes alone pass, which keeps the quotient below within 1 to 9 and so inside the
    // ten-element table.
    if (idRaion < 100000 || idRaion > 999999)
        return -1;
    // The centre by the first digit of the department code; 2xxxxx has none.
    static const char* const byDigit[] = {nullptr,
                                          "Северо-Западный РЦ",
                                          nullptr,
                                          "Приволжский РЦ",
                                          "г. Москва",
                                          "Уральский РЦ",
                                          "Южный РЦ",
                                          "Сибирский РЦ",
                                          "Дальневосточный РЦ",
                                          "Северо-Кавказкий РЦ"};
    const char* name = byDigit[idRaion / 100000];
    if (!name)
        return -1;
    const QList<RegionalCentre>& c = regionalCentres();
    // The captions are compared as text, so a spelling changed in one of the two tables alone
    // would make that centre end in -1.
    for (int i = 0; i < c.size(); ++i)
        if (c[i].caption == QString::fromUtf8(name))
            return i;
    return -1;
}

// ---------------------------------------------------------------- logic

LicenceLogic::LicenceLogic(TDataModule1& dm, int formTag, const QVariantMap& options) : dm_(dm), tag_(formTag)
{
    caption_ = QStringLiteral("Лицензия ЗЕМК");
    // The menu's condition is one of two fixed fragments; nothing else is taken.
    const QString given = options.value(QStringLiteral("LicenceKindCondition")).toString();
    // The given text is only looked into, not copied into the SQL. An option with neither mark
    // leaves the condition empty, which means no filter by kind.
    if (given.contains(QLatin1String("VID_DEYAT=1")))
        kindCondition_ = kKindRisk;
    else if (given.contains(QLatin1String("VID_DEYAT=2")))
        kindCondition_ = kKindServices;
    // The window tag is applied after the option and wins over it: with tag 4 the risk condition
    // stands even if the option asked for kind 2.
    if (tag_ == 4) {
        kindCondition_ = kKindRisk;
        caption_ = QStringLiteral("Лицензии ЗЕКМ (НОР)");
    } else if (tag_ == 6 || tag_ == 7 || tag_ == 8) {
        kindCondition_ = kKindServices;
        caption_ = QStringLiteral("Лицензии ЗЕКМ (Обеспечение ПБ)");
    }
    readOnlyList_ = options.value(QStringLiteral("readOnlyList")).toBool();
    allCentres_ = options.value(QStringLiteral("allRegionalCentres")).toBool();
    disableDetails_ = options.value(QStringLiteral("disableDetailGroups")).toBool();
    hideSearch_ = options.value(QStringLiteral("hideSearchPanel")).toBool();
    inn_ = options.value(QStringLiteral("INN")).toString().trimmed();
    // This is a position in regionalCentres(), not a licence digit. It can be -1 for a department
    // without a centre; the first search() then turns it into 0.
    centre_ = allCentres_ ? 0 : preselectedCentre(Global.id_raion);

    // The kinds are opened and read to the end here because the window binds its lookup box to
    // this dataset right after the logic is constructed.
    db::Dataset& k = kinds();
    if (!k.isOpen())
        k.open();
    k.fetchAll();

    // Rows put into editing here are the ones the closing rule looks at.
    stateConn_ = QObject::connect(&licences(), &db::Dataset::stateChanged, [this](db::DataSetState s) {
        // A row being appended is in another state than Edit, so it is not noted here; NEW_ZAP()
        // records those in added_ itself.
        db::Dataset& l = licences();
        if (s == db::DataSetState::Edit && l.recNo() >= 0)
            touched_.insert(key(l.value(QStringLiteral("ID_RAION")), l.value(QStringLiteral("UNI"))));
    });
}

// The handler captures this object and the connection has no receiver that would end it, so
// without the disconnect a later edit in the shared dataset would call into a destroyed object.
LicenceLogic::~LicenceLogic() { QObject::disconnect(stateConn_); }

db::Dataset& LicenceLogic::licences() const { return dm_.ds(QStringLiteral("OB_ORG_LICENCE")); }
db::Dataset& LicenceLogic::kinds() const { return dm_.ds(QStringLiteral("AGS_VID_LICENCE")); }

// Department 345678 and number 42 give "345678/42". closing() splits the text at the slash again,
// so the parts and their order must match there.
QString LicenceLogic::key(const QVariant& idRaion, const QVariant& uni)
{
    return idRaion.toString() + QLatin1Char('/') + uni.toString();
}

// An added row counts as touched even if it was not edited after being stored.
bool LicenceLogic::touchedHere(const QVariant& idRaion, const QVariant& uni) const
{
    const QString k = key(idRaion, uni);
    return touched_.contains(k) || added_.contains(k);
}

bool LicenceLogic::addedHere(const QVariant& idRaion, const QVariant& uni) const
{
    return added_.contains(key(idRaion, uni));
}

// Rebuilds the query from the text, the kind and the centre and reopens the licences with it.
// Typed text goes in as parameters; only fixed fragments are joined into the SQL.
void LicenceLogic::search(LicenceSearch mode, const QString& text)
{
    // No choice is made into the unfiltered entry and kept in centre_, so that the window can show
    // it in the box afterwards.
    if (centre_ < 0)
        centre_ = 0;
    QVariantMap params;
    QString centreCondition;
    // A position outside the list yields a default entry with value 0, which also means no filter
    // by centre.
    const int value = regionalCentres().value(centre_).value;
    if (value != 0) {
        // The centre is recognised by the leading digit: value 8 becomes the pattern "8%", which
        // finds every number starting with 8.
        centreCondition = QStringLiteral(" and B.NOM_LIC like :C");
        params[QStringLiteral("C")] = QString::number(value) + QLatin1Char('%');
    }
    QString sql = kLicenceSelect;
    const QString t = text.trimmed();
    // Fewer than three characters after trimming are ignored rather than refused: "аб" gives the
    // same list as an empty box, filtered by kind and centre alone.
    if (t.size() > 2) {
        switch (mode) {
        case LicenceSearch::ByName:
            // The name is compared in upper case on both sides, hence toUpper() on the typed text,
            // and may stand anywhere in the column.
            sql += QStringLiteral(" where UPPER(B.NAME_ORG) like ") + db::searchParam(QStringLiteral("P1")) +
                   db::kLikeEscape;
            params[QStringLiteral("P1")] = db::likeContaining(t.toUpper());
            break;
        case LicenceSearch::ByInn:
            sql += QStringLiteral(" where B.INN=:P1");
            params[QStringLiteral("P1")] = db::searchText(t);
            break;
        case LicenceSearch::ByNumber:
            sql += QStringLiteral(" where UPPER(B.NOM_LIC)=UPPER(") + db::searchParam(QStringLiteral("P1")) +
                   QLatin1Char(')');
            params[QStringLiteral("P1")] = db::searchText(t);
            break;
        }
        // Each mode above has already written its where clause, so the " and" fragments can follow
        // directly.
        sql += kindCondition_ + centreCondition;
    } else if (!kindCondition_.isEmpty() || !centreCondition.isEmpty()) {
        // The always-true condition gives the " and" fragments a where clause to continue. With no
        // condition at all the plain select is run.
        sql += QStringLiteral(" where (1=1)") + kindCondition_ + centreCondition;
    }
    reopen(licences(), sql, params);
}

// The kind condition and the centre are left out on purpose of the query: an organisation sees its
// licences of every kind, found by INN.
void LicenceLogic::openOwn()
{
    reopen(licences(),
           QStringLiteral("select B.*, A.NAME as VID_LIC from OB_ORG_LICENCE B left join AGS_VID_LICENCE a on "
                          "(a.COD = B.VID_DEYAT) where B.inn=:P1"),
           {{QStringLiteral("P1"), inn_}});
}

// Stores a nearly empty row at once, so that the bound controls have a real record to edit. If it
// is left blank, closing() deletes it again.
void LicenceLogic::NEW_ZAP(const QString& inn)
{
    db::Dataset& l = licences();
    l.checkBrowse();
    if (!l.isOpen())
        openOwn();
    // The number is taken before the append because it is needed twice, in the row and in the key
    // remembered below.
    const qint64 uni = dm_.NextGenId(QStringLiteral("GEN_OB_ORG_LICENCE"));
    l.append();
    l.field(QStringLiteral("UNI")) = uni;
    l.field(QStringLiteral("ID_RAION")) = Global.id_raion;
    l.field(QStringLiteral("INN")) = inn;
    // The starting kind is 1 whatever the window's own kind condition is; the user can change it
    // in the kind box.
    l.field(QStringLiteral("VID_DEYAT")) = 1;
    l.post();
    // Remembered after the post has returned, in the same text form that the row's own values give
    // later, otherwise addedHere() would not recognise it.
    added_.insert(key(Global.id_raion, uni));
}

bool LicenceLogic::addClicked()
{
    if (inn_.isEmpty()) {
        ui::messages().spravka(kLicenceNoInn);
        return false;
    }
    NEW_ZAP(inn_);
    return true;
}

bool LicenceLogic::deleteClicked() { return DeleteCurrentRecord(&licences()); }

// Returns true once the datasets are closed. The rule about required fields is applied to the row
// the cursor stands on.
bool LicenceLogic::closing()
{
    db::Dataset& l = licences();
    if (hasRow(l)) {
        const QVariant raion = l.value(QStringLiteral("ID_RAION"));
        const QVariant uni = l.value(QStringLiteral("UNI"));
        const bool empty = blank(l, "NOM_LIC") && blank(l, "D_AKRED") && blank(l, "SROK_AKRED");
        // A row added here and left blank passes, since it is deleted below. A row added here with
        // a number but no date is refused. An older row with a blank number that was merely looked
        // at passes, because it was neither edited nor added here.
        if (!(empty && addedHere(raion, uni)) && (l.editing() || touchedHere(raion, uni)) &&
            (blank(l, "NOM_LIC") || blank(l, "D_AKRED"))) {
            ui::messages().spravka(kLicenceIncomplete);
            return false;
        }
    }
    // Pending input has to be settled first, since the delete below reads the values stored in the
    // table.
    l.checkBrowse();
    // Licences added here and left entirely empty go; nothing else is removed.
    for (const QString& k : std::as_const(added_)) {
        const QStringList parts = k.split(QLatin1Char('/'));
        // The emptiness test is repeated in the statement itself, so a row from added_ that has
        // been filled in since does not match and stays.
        dm_.execWrite(QStringLiteral("delete from OB_ORG_LICENCE where ID_RAION=:R and UNI=:U and "
                                     "coalesce(trim(NOM_LIC),'')='' and D_AKRED is null and "
                                     "coalesce(trim(SROK_AKRED),'')=''"),
                      {{QStringLiteral("R"), parts.value(0).toInt()}, {QStringLiteral("U"), parts.value(1).toLongLong()}});
    }
    // Emptied so that a second call, such as one following deleteClicked(), has nothing left to
    // delete.
    added_.clear();
    l.close();
    kinds().close();
    return true;
}

// ---------------------------------------------------------------- window

TForm_LIC_ZEMK::TForm_LIC_ZEMK(int formTag, const QVariantMap& options, QWidget* parent)
    : RecordDialog(parent), logic_(*DataModule1, formTag, options)
{
    setObjectName(QStringLiteral("Form_LIC_ZEMK"));
    setWindowTitle(logic_.caption());
    auto* top = new QVBoxLayout(this);

    Panel6 = new QWidget(this);
    Panel6->setObjectName(QStringLiteral("Panel6"));
    auto* sp = new QHBoxLayout(Panel6);
    sp->setContentsMargins(0, 0, 0, 0);
    ComboMode = ui::combo(QStringLiteral("ComboMode"), Panel6);
    ComboMode->addItems({QStringLiteral("по Названию/ФИО рук."), QStringLiteral("по ИНН"),
                         QStringLiteral("по номеру лицензии")});
    EditSearch = ui::edit(QStringLiteral("EditSearch"), Panel6);
    ComboCentre = ui::combo(QStringLiteral("ComboCentre"), Panel6);
    for (const RegionalCentre& c : regionalCentres())
        ComboCentre->addItem(c.caption, c.value);
    // A centre of -1 leaves the box without a selection until the first search puts it on entry 0.
    ComboCentre->setCurrentIndex(logic_.centre());
    // When all centres are requested, the box stands on entry 0 and is locked there.
    ComboCentre->setEnabled(!logic_.allCentres());
    BtnSearch = objects::actionButton(QStringLiteral("BtnSearch"), QStringLiteral("&Поиск"), Panel6,
                                      [this] { searchClicked(); });
    sp->addWidget(ui::caption(QStringLiteral("Поиск"), Panel6));
    sp->addWidget(ComboMode);
    sp->addWidget(EditSearch, 1);
    sp->addWidget(ui::caption(QStringLiteral("Региональный центр"), Panel6));
    sp->addWidget(ComboCentre);
    sp->addWidget(BtnSearch);
    top->addWidget(Panel6);
    // The panel is built even when it is hidden, so the code that reads its controls needs no test
    // for their presence.
    Panel6->setVisible(logic_.searchPanel());

    DBGrid1 = ui::grid(QStringLiteral("DBGrid1"), this);
    auto* model = new ui::DatasetModel(&logic_.licences(), DBGrid1);
    model->addColumn(QStringLiteral("NAME_ORG"), QStringLiteral("Название организации"), 300);
    model->addColumn(QStringLiteral("VID_LIC"), QStringLiteral("Вид лицензии"), 240);
    model->addColumn(QStringLiteral("NOM_LIC"), QStringLiteral("№ лицензии"), 110);
    model->addColumn(QStringLiteral("D_AKRED"), QStringLiteral("Дата аккредитации"), 160, Qt::AlignCenter);
    model->addColumn(QStringLiteral("D_PREKR"), QStringLiteral("Дата прекращения"), 160, Qt::AlignCenter);
    ui::bindTableView(DBGrid1, model);
    top->addWidget(DBGrid1, 1);

    // The grid reads the dataset and the edits go through its data source, so moving in the grid
    // changes the record shown below.
    db::DataSource* src = &DataModule1->src(QStringLiteral("DS_OB_ORG_LICENCE"));
    GroupOrg = new QGroupBox(QStringLiteral("Данные по организации"), this);
    GroupOrg->setObjectName(QStringLiteral("GroupOrg"));
    auto* go = new QGridLayout(GroupOrg);
    DBEditINN = ui::edit(QStringLiteral("DBEditINN"), GroupOrg, 12);
    DBEditNAME_ORG = ui::edit(QStringLiteral("DBEditNAME_ORG"), GroupOrg, 1000);
    DBEditADRES = ui::edit(QStringLiteral("DBEditADRES"), GroupOrg, 1000);
    go->addWidget(ui::caption(QStringLiteral("ИНН :"), GroupOrg), 0, 0);
    go->addWidget(DBEditINN, 0, 1);
    go->addWidget(ui::caption(QStringLiteral("Наименование :"), GroupOrg), 1, 0);
    go->addWidget(DBEditNAME_ORG, 1, 1, 1, 3);
    go->addWidget(ui::caption(QStringLiteral("Адрес :"), GroupOrg), 2, 0);
    go->addWidget(DBEditADRES, 2, 1, 1, 3);
    go->setColumnStretch(3, 1);
    top->addWidget(GroupOrg);

    GroupLic = new QGroupBox(QStringLiteral("Данные по лицензии"), this);
    GroupLic->setObjectName(QStringLiteral("GroupLic"));
    auto* gl = new QGridLayout(GroupLic);
    DBEditVID_LIC = ui::edit(QStringLiteral("DBEditVID_LIC"), GroupLic);
    ComboVID_DEYAT = ui::combo(QStringLiteral("ComboVID_DEYAT"), GroupLic);
    DBEditNAPRAVL = ui::edit(QStringLiteral("DBEditNAPRAVL"), GroupLic, 2000);
    DBEditNOM_LIC = ui::edit(QStringLiteral("DBEditNOM_LIC"), GroupLic, 100);
    DBEditD_AKRED = new ui::DateEdit(GroupLic);
    DBEditD_AKRED->setObjectName(QStringLiteral("DBEditD_AKRED"));
    DBEditSROK = ui::edit(QStringLiteral("DBEditSROK"), GroupLic, 100);
    DBEditD_PREKR = new ui::DateEdit(GroupLic);
    DBEditD_PREKR->setObjectName(QStringLiteral("DBEditD_PREKR"));
    DBEditOSN_START = ui::edit(QStringLiteral("DBEditOSN_START"), GroupLic, 200);
    DBEditOSN_PREK = ui::edit(QStringLiteral("DBEditOSN_PREK"), GroupLic, 200);
    gl->addWidget(ui::caption(QStringLiteral("Вид лицензии :"), GroupLic), 0, 0);
    auto* kindRow = new QHBoxLayout;
    kindRow->addWidget(DBEditVID_LIC, 1);
    kindRow->addWidget(ComboVID_DEYAT, 1);
    gl->addLayout(kindRow, 0, 1, 1, 3);
    gl->addWidget(ui::caption(QStringLiteral("Направление деятельности :"), GroupLic), 1, 0);
    gl->addWidget(DBEditNAPRAVL, 1, 1, 1, 3);
    gl->addWidget(ui::caption(QStringLiteral("№ лицензии :"), GroupLic), 2, 0);
    gl->addWidget(DBEditNOM_LIC, 2, 1);
    gl->addWidget(ui::caption(QStringLiteral("Дата регистрации :"), GroupLic), 2, 2);
    gl->addWidget(DBEditD_AKRED, 2, 3);
    gl->addWidget(ui::caption(QStringLiteral("Срок действия :"), GroupLic), 3, 0);
    gl->addWidget(DBEditSROK, 3, 1);
    gl->addWidget(ui::caption(QStringLiteral("Дата прекращения :"), GroupLic), 3, 2);
    gl->addWidget(DBEditD_PREKR, 3, 3);
    gl->addWidget(ui::caption(QStringLiteral("№ приказа о предоставлении :"), GroupLic), 4, 0);
    gl->addWidget(DBEditOSN_START, 4, 1);
    gl->addWidget(ui::caption(QStringLiteral("Основание прекращения :"), GroupLic), 4, 2);
    gl->addWidget(DBEditOSN_PREK, 4, 3);
    gl->setColumnStretch(1, 1);
    gl->setColumnStretch(3, 1);
    top->addWidget(GroupLic);

    ui::Binder::bind(DBEditINN, src, QStringLiteral("INN"));
    ui::Binder::bind(DBEditNAME_ORG, src, QStringLiteral("NAME_ORG"));
    ui::Binder::bind(DBEditADRES, src, QStringLiteral("ADRES"));
    // The kind's name comes from the joined table and is no column of the licence, so it is shown
    // but not edited.
    ui::Binder::bind(DBEditVID_LIC, src, QStringLiteral("VID_LIC"))->setReadOnly(true);
    // The box shows the name and stores the code: choosing a kind writes its COD into VID_DEYAT.
    ui::Binder::bindLookup(ComboVID_DEYAT, src, QStringLiteral("VID_DEYAT"), &logic_.kinds(), QStringLiteral("COD"),
                           QStringLiteral("NAME"));
    ui::Binder::bind(DBEditNAPRAVL, src, QStringLiteral("NAPRAVL_DEYAT"));
    ui::Binder::bind(DBEditNOM_LIC, src, QStringLiteral("NOM_LIC"));
    ui::Binder::bind(DBEditD_AKRED, src, QStringLiteral("D_AKRED"));
    ui::Binder::bind(DBEditSROK, src, QStringLiteral("SROK_AKRED"));
    ui::Binder::bind(DBEditD_PREKR, src, QStringLiteral("D_PREKR"));
    ui::Binder::bind(DBEditOSN_START, src, QStringLiteral("OSN_START"));
    ui::Binder::bind(DBEditOSN_PREK, src, QStringLiteral("OSN_PREK"));
    // The kind's text and the kind's box share one row of the layout; exactly one of them is
    // visible at a time.
    ComboVID_DEYAT->setVisible(!logic_.readOnlyList());
    DBEditVID_LIC->setVisible(logic_.readOnlyList());

    const RecordButtons b = recordButtonRow(this, top, [this] { addClicked(); }, [this] { deleteClicked(); });
    BtnAdd = b.add;
    BtnDelete = b.remove;
    BtnExit = b.exit;
    // "Добавить" belongs to the register's context only.
    BtnAdd->setVisible(logic_.registerContext() && !logic_.readOnlyList());
    BtnDelete->setVisible(!logic_.readOnlyList());
    GroupOrg->setEnabled(!logic_.detailGroupsDisabled());
    GroupLic->setEnabled(!logic_.detailGroupsDisabled());

    // The signal is activated, which answers to the user's choice alone. searchClicked() may set
    // the index itself, and that must not start another search.
    connect(ComboCentre, &QComboBox::activated, this, [this](int i) {
        logic_.setCentre(i);
        searchClicked();
    });
    connect(EditSearch, &QLineEdit::returnPressed, this, [this] { searchClicked(); });

    // The first search is guarded, so an error in it is reported and the window still opens.
    // Without the panel the list is the organisation's own, and a new licence needs an INN to
    // belong to.
    if (logic_.searchPanel()) {
        ui::runGuarded([this] { searchClicked(); });
    } else {
        logic_.openOwn();
        if (options.value(QStringLiteral("NEW_ZAP")).toBool() && !logic_.inn().isEmpty()) {
            logic_.NEW_ZAP(logic_.inn());
            showNewLicence();
        }
    }
    resize(1200, 660);
}

TForm_LIC_ZEMK::~TForm_LIC_ZEMK() = default;

// Hands the value being edited over to its row before the dataset is reopened; if that is refused,
// the search does not run.
void TForm_LIC_ZEMK::searchClicked()
{
    if (!ui::Binder::storeFocused())
        return;
    logic_.setCentre(ComboCentre->currentIndex());
    // A mode box without a selection returns -1, which is raised to 0 and so searches by name.
    logic_.search(LicenceSearch(qMax(0, ComboMode->currentIndex())), EditSearch->text());
    // search() may have replaced -1 by 0, and the box is brought in line with it.
    if (ComboCentre->currentIndex() != logic_.centre())
        ComboCentre->setCurrentIndex(logic_.centre());
}

void TForm_LIC_ZEMK::addClicked()
{
    if (!ui::Binder::storeFocused())
        return;
    if (logic_.addClicked())
        showNewLicence();
}

// Overrides the opener's options for the new row: even a read-only list or disabled groups are
// opened here, since the row must get its number and date.
void TForm_LIC_ZEMK::showNewLicence()
{
    DBEditVID_LIC->setVisible(false);
    ComboVID_DEYAT->setVisible(true);
    GroupOrg->setEnabled(true);
    GroupLic->setEnabled(true);
    DBEditNOM_LIC->setFocus();
}

// The logic answers true when the list has become empty. closing() is then called for its clean-up
// and its answer is not used; the window closes either way.
void TForm_LIC_ZEMK::deleteClicked()
{
    if (logic_.deleteClicked()) {
        ui::runGuarded([this] { logic_.closing(); });
        closeNow();
    }
}

// The focused control's value must reach the row before closing() judges it, or a number just
// typed would still look blank.
bool TForm_LIC_ZEMK::mayClose()
{
    if (!ui::Binder::storeFocused())
        return false;
    return logic_.closing();
}

void registerLicenceWindow()
{
    // The window lives on the stack for as long as its modal loop runs, and its logic disconnects
    // from the shared dataset when it goes.
    registerWindowOpener(QStringLiteral("TForm_LIC_ZEMK"), [](const OpenContext& ctx) {
        ui::runGuarded([&] {
            TForm_LIC_ZEMK f(ctx.formTag, ctx.options, QApplication::activeWindow());
            ui::messages().exec(&f);
        });
    });
}

} // namespace objects

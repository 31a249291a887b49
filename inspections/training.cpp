/*
 * Keeps two journals of an object, training and fire-proofing, with one logic class and one window
 * base that switch on the ObjectJournal value. TrainingLogic selects the rows when it is built,
 * adds numbered rows and posts changes of year and firm. The windows bind their controls to the
 * data source of the same table, so edits go to the dataset through ui::Binder and changes come
 * back through dataChanged. A derived constructor makes its grid and the upper card rows first and
 * then calls build, which adds the firm, the people and the frame.
 */
#include "inspections/training.h"

#include "inspections/actsshared.h"
#include "organisations/orgregister.h"
#include "platform/ui/binder.h"
#include "platform/ui/datasetmodel.h"
#include "platform/ui/messages.h"
#include "platform/ui/widgets.h"
#include "shell/clock.h"
#include "shell/datamodule.h"
#include "shell/global.h"
#include "shell/pickers.h"
#include "shell/routines.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>
#include <optional>

namespace inspections {

namespace {

// The name serves as the dataset's key in the data module, as the table in the SQL text and, after
// the prefix DS_, as the key of the data source, so the three have to stay alike.
const char* tableOf(ObjectJournal j) { return j == ObjectJournal::Training ? "OB_OBUH" : "OB_PROP"; }

} // namespace

// A type outside 1 to 3, such as the 0 that stands for no type set, gets the general title.
QString trainingCaption(int supervision)
{
    switch (supervision) {
    case 1: return QStringLiteral("Обучение ППБ");
    case 2: return QStringLiteral("Обучение в области ГО");
    case 3: return QStringLiteral("Обучение в области ГНЗНТЧС");
    default: return QStringLiteral("Обучение");
    }
}

// ---------------------------------------------------------------- logic

TrainingLogic::TrainingLogic(TDataModule1& dm, ObjectJournal journal)
    : dm_(dm), journal_(journal), context_(Global.Tag), supervision_(Global.typ_nadzor)
{
    // The selection runs during construction, so Global.Tag and Global.typ_nadzor must be set
    // before the window is created. A later change of Global.typ_nadzor reaches neither the filter
    // nor new rows, since both use the copy.
    Range_zap();
}

QString TrainingLogic::caption() const
{
    return journal_ == ObjectJournal::Training ? trainingCaption(supervision_) : QStringLiteral("Огнезащитные работы");
}

// The dataset belongs to the data module, not to this object, so its rows and edit state are
// shared with other users of the same table name.
db::Dataset& TrainingLogic::records() const { return dm_.ds(QString::fromLatin1(tableOf(journal_))); }

void TrainingLogic::Range_zap()
{
    const QString table = QString::fromLatin1(tableOf(journal_));
    const bool training = journal_ == ObjectJournal::Training;
    selectDocuments(dm_, table, QStringLiteral("select * from ") + table + QStringLiteral(" where "),
                    training ? QStringLiteral(" order by DAT_NAPR, UNI") : QStringLiteral(" order by DAT_PROP, UNI"),
                    [this, training](int context) -> std::optional<Selection> {
                        // Only the object card has a condition of its own here; for other contexts
                        // the empty result leaves the selection to selectDocuments.
                        if (context != 10)
                            return std::nullopt;
                        db::Dataset& obj = dm_.OBJ();
                        Selection s;
                        // An object is identified by district and code together. New_zap writes
                        // the same pair, which is what keeps a new row inside this selection.
                        s.where = QStringLiteral("ID_RAION=:R and COD_IDENT=:C");
                        s.params = {{QStringLiteral("R"), obj.value(QStringLiteral("ID_RAION"))},
                                    {QStringLiteral("C"), obj.field(QStringLiteral("COD_IDENT")).asString()}};
                        // With supervision 2 the condition ends in "and TYP_NADZOR=:T" with T = 2;
                        // with 0 the object's training of all types is listed. Fire-proofing is
                        // not narrowed this way, because New_zap stores no type in its rows.
                        if (training && supervision_ != 0) {
                            s.where += QStringLiteral(" and TYP_NADZOR=:T");
                            s.params.insert(QStringLiteral("T"), supervision_);
                        }
                        return s;
                    });
}

// Collects the values in a map first and lets appendStoredRow add the row in one go, so the key
// and number are known before the row exists. Does nothing where the context does not create
// records.
void TrainingLogic::New_zap()
{
    if (!createsRecords())
        return;
    db::Dataset& d = records();
    // Comes before a key or number is drawn, so if the current row cannot be settled and this
    // throws, none is used up.
    d.checkBrowse();
    db::Dataset& obj = dm_.OBJ();
    // Read once, so that date, year and number agree even around midnight: a row begun on 31
    // December 2024 gets that date, GOD 2024 and a number from the 2024 series.
    const QDate today = appclock::today();
    QVariantMap v;
    v.insert(QStringLiteral("ID_RAION"), obj.value(QStringLiteral("ID_RAION")));
    v.insert(QStringLiteral("COD_IDENT"), obj.field(QStringLiteral("COD_IDENT")).asString());
    v.insert(QStringLiteral("FAM"), Global.who_rab);
    if (journal_ == ObjectJournal::Training) {
        v.insert(QStringLiteral("UNI"), dm_.NextGenId(QStringLiteral("GEN_OB_OBUH_UNI")));
        v.insert(QStringLiteral("DAT_NAPR"), today);
        v.insert(QStringLiteral("GOD"), today.year());
        // A zero type is left out rather than stored as 0; Range_zap does not ask for the field in
        // that case either.
        if (supervision_ != 0)
            v.insert(QStringLiteral("TYP_NADZOR"), supervision_);
        // The number is asked for by table, year and supervision type. trainingDateLeft passes the
        // same table name and the row's type when the year changes, and the two calls must keep
        // agreeing.
        v.insert(QStringLiteral("NOMER"), dm_.GetSerialNom(QStringLiteral("ob_obuh"), today.year(), supervision_));
    } else {
        // Numbered by the year the record is made, whatever its treatment date.
        v.insert(QStringLiteral("UNI"), dm_.NextGenId(QStringLiteral("GEN_OB_PROP_UNI")));
        // Written explicitly, so the bound check box starts from a definite value and not from
        // null.
        v.insert(QStringLiteral("NADO"), QStringLiteral("N"));
        v.insert(QStringLiteral("DAT_PROP"), today);
        // The type is 0 even when supervision_ is set, because this journal is not divided by
        // supervision.
        v.insert(QStringLiteral("NOMER"), dm_.GetSerialNom(QStringLiteral("ob_prop"), today.year(), 0));
    }
    appendStoredRow(d, v);
}

// Keeps GOD and NOMER in step with DAT_NAPR. If a row of 2024 gets a date in 2025,
// SyncDocumentYear moves GOD to 2025 and renumbers the row, and the changed GOD then causes the
// post below.
void TrainingLogic::trainingDateLeft()
{
    db::Dataset& d = records();
    if (journal_ != ObjectJournal::Training || !hasCurrentRow(d))
        return;
    const QVariant before = d.value(QStringLiteral("GOD"));
    // The type comes from the row and not from supervision_, since a window opened with type 0
    // lists rows of different types, each numbered by its own.
    SyncDocumentYear(QStringLiteral("GOD"), QStringLiteral("DAT_NAPR"), QStringLiteral("NOMER"), d,
                     d.field(QStringLiteral("TYP_NADZOR")).asInt(), QStringLiteral("ob_obuh"),
                     QStringLiteral("Год обучения был изменен. Номер обучения изменен в соответствии с нумерацией %1 "
                                    "года"));
    // Only a change of year is stored at once. A new date within the same year stays an open edit,
    // and a row that is no longer in edit is not posted again.
    if (d.editing() && d.value(QStringLiteral("GOD")) != before)
        d.post();
}

// The picker receives the current INN, trimmed, and the dataset to write the choice into.
// Afterwards the row is posted if it is in edit, which includes an edit begun before the picker
// was opened.
void TrainingLogic::chooseFirm()
{
    db::Dataset& d = records();
    if (!hasCurrentRow(d))
        return;
    const int context = journal_ == ObjectJournal::Training ? orgs::kTraining : orgs::kFireProofing;
    pickers::pickOrganisation({context, d.field(QStringLiteral("INN")).asString().trimmed(), &d});
    if (d.editing())
        d.post();
}

void TrainingLogic::closing() { closeRecords(dm_, records()); }

// ---------------------------------------------------------------- windows

ObjectJournalWindow::ObjectJournalWindow(ObjectJournal journal, QWidget* parent)
    : JournalRecordWindow(parent), logic_(*DataModule1, journal)
{
    // logic_ is built in the initialiser list from *DataModule1, so the data module must exist
    // before the window, and the rows are already selected when a derived constructor attaches its
    // grid.
    setWindowTitle(logic_.caption());
}

// Guards the call for use on the window itself. The journal openers call the logic's New_zap
// directly, as they already run inside runGuarded.
void ObjectJournalWindow::New_zap()
{
    ui::runGuarded([this] { logic_.New_zap(); });
}

// Continues the card begun by the derived constructor: the firm goes into nextRow and the people
// follow from nextRow + 1. Training passes 4 after filling rows 0 to 3, fire-proofing 8 after rows
// 0 to 7, so adding a row above means raising that number. DBGrid1 must be set by now, because
// placeFrame takes it.
void ObjectJournalWindow::build(QGridLayout* card, int nextRow, const QString& firmCaption)
{
    db::DataSource* src = &DataModule1->src(QStringLiteral("DS_") + QString::fromLatin1(tableOf(logic_.journal())));

    BtnFirm = objects::actionButton(QStringLiteral("BtnFirm"), QStringLiteral("Фирма"), this,
                                    [this] { logic_.chooseFirm(); });
    DBEditINN = ui::edit(QStringLiteral("DBEditINN"), this, 12);
    DBTextINN_ORG = new QLabel(this);
    DBTextINN_ORG->setObjectName(QStringLiteral("DBTextINN_ORG"));
    DBTextINN_ORG->setFrameShape(QFrame::StyledPanel);
    DBTextINN_ORG->setWordWrap(true);
    card->addWidget(ui::caption(firmCaption, this), nextRow, 0);
    auto* firm = new QHBoxLayout;
    firm->addWidget(BtnFirm);
    firm->addWidget(DBEditINN);
    firm->addWidget(DBTextINN_ORG, 1);
    card->addLayout(firm, nextRow, 1, 1, 3);
    // Read-only, so on this card the INN is changed through chooseFirm and not by typing.
    ui::Binder::bind(DBEditINN, src, QStringLiteral("INN"))->setReadOnly(true);

    addPeopleRows(card, nextRow + 1, src);
    auto* box = new QGroupBox(QStringLiteral("Работа с текущей записью"), this);
    // Setting the layout makes the box the parent of the widgets placed in it, although they were
    // created with the window as parent.
    box->setLayout(card);
    placeFrame(DBGrid1, box, false, logic_.createsRecords());

    // The firm's name is a plain label without a binding, so it is refreshed by hand. An empty
    // field name is taken as a change of the whole row. The source outlives the window, and giving
    // this as the context ends the connection with it.
    connect(src, &db::DataSource::dataChanged, this, [this](const QString& f) {
        if (f.isEmpty() || f == QLatin1String("INN") || f == QLatin1String("INN_ORG"))
            showFirm();
    });
    // The signal reports later changes only, so the label needs this first fill.
    showFirm();
    resize(960, 700);
}

// Without a current row the label is emptied, so the firm of an earlier row does not stay on
// screen.
void ObjectJournalWindow::showFirm()
{
    db::Dataset& d = logic_.records();
    DBTextINN_ORG->setText(hasCurrentRow(d) ? d.value(QStringLiteral("INN_ORG")).toString() : QString());
}

namespace {

ui::DateEdit* dateEdit(const char* name, QWidget* parent)
{
    auto* e = new ui::DateEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setMaximumWidth(110);
    return e;
}

} // namespace

TOBUH_FORM::TOBUH_FORM(QWidget* parent) : ObjectJournalWindow(ObjectJournal::Training, parent)
{
    // The object name lacks the leading T of the class and of the name the window is registered
    // under, so a search by object name must use this form.
    setObjectName(QStringLiteral("OBUH_FORM"));
    db::Dataset& d = logic_.records();
    db::DataSource* src = &DataModule1->src(QStringLiteral("DS_OB_OBUH"));
    DBGrid1 = ui::grid(QStringLiteral("DBGrid1"), this);
    auto* model = new ui::DatasetModel(&d, DBGrid1);
    model->addColumn(QStringLiteral("NOMER"), QStringLiteral("№ п/п"), 60, Qt::AlignCenter);
    model->addColumn(QStringLiteral("DAT_NAPR"), QStringLiteral("Дата направления"), 135, Qt::AlignCenter);
    model->addColumn(QStringLiteral("DAT_OBUH"), QStringLiteral("Дата обучения"), 110, Qt::AlignCenter);
    model->addColumn(QStringLiteral("DOLGN"), QStringLiteral("Должность"), 200);
    model->addColumn(QStringLiteral("FIO"), QStringLiteral("ФИО обучаемого"), 260);
    ui::bindTableView(DBGrid1, model);

    auto* g = new QGridLayout;
    DBEditNOMER = ui::edit(QStringLiteral("DBEditNOMER"), this);
    DBEditNOMER->setMaximumWidth(80);
    DBDateDAT_NAPR = dateEdit("DBDateDAT_NAPR", this);
    DBDateDAT_OBUH = dateEdit("DBDateDAT_OBUH", this);
    DBEditDOLGN = ui::edit(QStringLiteral("DBEditDOLGN"), this, 25);
    DBEditFIO = ui::edit(QStringLiteral("DBEditFIO"), this, 40);
    DBEditN_DOC = ui::edit(QStringLiteral("DBEditN_DOC"), this, 25);
    g->addWidget(ui::caption(QStringLiteral("№ п/п"), this), 0, 0);
    g->addWidget(DBEditNOMER, 0, 1, Qt::AlignLeft);
    g->addWidget(ui::caption(QStringLiteral("Дата направления на обучение"), this), 1, 0);
    g->addWidget(DBDateDAT_NAPR, 1, 1, Qt::AlignLeft);
    g->addWidget(ui::caption(QStringLiteral("Дата проведения обучения"), this), 1, 2);
    g->addWidget(DBDateDAT_OBUH, 1, 3, Qt::AlignLeft);
    g->addWidget(ui::caption(QStringLiteral("Должность"), this), 2, 0);
    g->addWidget(DBEditDOLGN, 2, 1);
    g->addWidget(ui::caption(QStringLiteral("ФИО"), this), 2, 2);
    g->addWidget(DBEditFIO, 2, 3);
    g->addWidget(ui::caption(QStringLiteral("№ полученного документа"), this), 3, 0);
    g->addWidget(DBEditN_DOC, 3, 1);
    g->setColumnStretch(1, 1);
    g->setColumnStretch(3, 2);
    // Read-only because the number comes from New_zap and from a change of year; typing one would
    // break the series.
    ui::Binder::bind(DBEditNOMER, src, QStringLiteral("NOMER"))->setReadOnly(true);
    ui::Binder::bind(DBDateDAT_NAPR, src, QStringLiteral("DAT_NAPR"));
    ui::Binder::bind(DBDateDAT_OBUH, src, QStringLiteral("DAT_OBUH"));
    ui::Binder::bind(DBEditDOLGN, src, QStringLiteral("DOLGN"));
    ui::Binder::bind(DBEditFIO, src, QStringLiteral("FIO"));
    ui::Binder::bind(DBEditN_DOC, src, QStringLiteral("N_DOC"));
    // QLineEdit sends this on Enter as well as on losing focus, so it may come twice for one date.
    // The second pass finds GOD unchanged and posts nothing.
    connect(DBDateDAT_NAPR, &QLineEdit::editingFinished, this, [this] { JvDBDatePickerEdit3Exit(); });
    build(g, 4, QStringLiteral("Фирма проводившая обучение"));
}

void TOBUH_FORM::JvDBDatePickerEdit3Exit()
{
    ui::runGuarded([this] {
        // The typed date must be in the row before the year is compared, so it is stored here
        // without relying on the binding having done so earlier. If the store fails, the year and
        // number stay as they were.
        if (ui::FieldBinding* b = ui::Binder::bindingOf(DBDateDAT_NAPR); b && !b->store())
            return;
        logic_.trainingDateLeft();
    });
}

TFireProof_Form::TFireProof_Form(QWidget* parent) : ObjectJournalWindow(ObjectJournal::FireProofing, parent)
{
    setObjectName(QStringLiteral("FireProof_Form"));
    db::Dataset& d = logic_.records();
    db::DataSource* src = &DataModule1->src(QStringLiteral("DS_OB_PROP"));
    DBGrid1 = ui::grid(QStringLiteral("DBGrid1"), this);
    auto* model = new ui::DatasetModel(&d, DBGrid1);
    model->addColumn(QStringLiteral("DAT_PROP"), QStringLiteral("Дата обработки"), 110, Qt::AlignCenter);
    model->addColumn(QStringLiteral("DAT_K_P"), QStringLiteral("Срок действия обр-ки"), 155, Qt::AlignCenter);
    model->addColumn(QStringLiteral("GR_PR"), QStringLiteral("Группа огн. эффекта"), 140, Qt::AlignCenter);
    model->addColumn(QStringLiteral("VID_PR"), QStringLiteral("Вид обработки"), 220);
    ui::bindTableView(DBGrid1, model);

    auto* g = new QGridLayout;
    DBDateDAT_PROP = dateEdit("DBDateDAT_PROP", this);
    DBDateDAT_K_P = dateEdit("DBDateDAT_K_P", this);
    DBEditSOSTAV = ui::edit(QStringLiteral("DBEditSOSTAV"), this, 100);
    DBEditWHAT_PROP = ui::edit(QStringLiteral("DBEditWHAT_PROP"), this, 100);
    DBComboGR_PR = ui::combo(QStringLiteral("DBComboGR_PR"), this);
    DBComboGR_PR->addItems({QStringLiteral("I"), QStringLiteral("II"), QStringLiteral("III"), QStringLiteral("IV"),
                            QStringLiteral("V"), QStringLiteral("VI")});
    DBEditPLOSAD = ui::edit(QStringLiteral("DBEditPLOSAD"), this);
    DBEditPLOSAD->setMaximumWidth(110);
    DBComboVID_PR = ui::combo(QStringLiteral("DBComboVID_PR"), this);
    DBComboVID_PR->addItems({QStringLiteral("Пропитка"), QStringLiteral("Покраска"), QStringLiteral("Обмазка"),
                             QStringLiteral("Распыление"), QStringLiteral("Механическое распыление"),
                             QStringLiteral("Пневмораспыление"), QStringLiteral("Пневмо-обрызг"),
                             QStringLiteral("Очистка")});
    DBCheckNADO = ui::checkBox(QStringLiteral("DBCheckNADO"), QStringLiteral("Необходима пропитка :"), this);
    DBCheckNADO->setLayoutDirection(Qt::RightToLeft);
    DBDateDAT_PROV = dateEdit("DBDateDAT_PROV", this);
    DBEditN_IPL = ui::edit(QStringLiteral("DBEditN_IPL"), this, 15);
    objects::upperCaseInput(DBEditN_IPL);
    DBMemoPRIM = new QPlainTextEdit(this);
    DBMemoPRIM->setObjectName(QStringLiteral("DBMemoPRIM"));
    DBMemoPRIM->setMaximumHeight(70);
    ComboSOST = ui::combo(QStringLiteral("ComboSOST"), this);
    ComboSOST->addItems({QStringLiteral("Соответствует"), QStringLiteral("Не соответствует")});

    g->addWidget(ui::caption(QStringLiteral("Дата огнезащитной обработки"), this), 0, 0);
    g->addWidget(DBDateDAT_PROP, 0, 1, Qt::AlignLeft);
    g->addWidget(ui::caption(QStringLiteral("Срок действия обработки"), this), 0, 2);
    g->addWidget(DBDateDAT_K_P, 0, 3, Qt::AlignLeft);
    g->addWidget(ui::caption(QStringLiteral("Огнезащитный состав"), this), 1, 0);
    g->addWidget(DBEditSOSTAV, 1, 1, 1, 3);
    g->addWidget(ui::caption(QStringLiteral("Что обработано"), this), 2, 0);
    g->addWidget(DBEditWHAT_PROP, 2, 1, 1, 3);
    g->addWidget(ui::caption(QStringLiteral("Группа огнезащитного эффекта "), this), 3, 0);
    g->addWidget(DBComboGR_PR, 3, 1, Qt::AlignLeft);
    g->addWidget(ui::caption(QStringLiteral("Площадь обработки (кв.м)"), this), 3, 2);
    g->addWidget(DBEditPLOSAD, 3, 3, Qt::AlignLeft);
    g->addWidget(ui::caption(QStringLiteral("Вид огнезащитных работ"), this), 4, 0);
    g->addWidget(DBComboVID_PR, 4, 1);
    g->addWidget(DBCheckNADO, 4, 2, 1, 2, Qt::AlignLeft);
    g->addWidget(ui::caption(QStringLiteral("Дата контр. проверки"), this), 5, 0);
    g->addWidget(DBDateDAT_PROV, 5, 1, Qt::AlignLeft);
    g->addWidget(ui::caption(QStringLiteral("№ заключения ИПЛ"), this), 5, 2);
    g->addWidget(DBEditN_IPL, 5, 3);
    g->addWidget(ui::caption(QStringLiteral("Кем и каким образом осуществлен контроль"), this), 6, 0);
    g->addWidget(DBMemoPRIM, 6, 1, 1, 3);
    g->addWidget(ui::caption(QStringLiteral("Техническое состояние:"), this), 7, 0);
    g->addWidget(ComboSOST, 7, 1);
    g->setColumnStretch(1, 1);
    g->setColumnStretch(3, 1);

    ui::Binder::bind(DBDateDAT_PROP, src, QStringLiteral("DAT_PROP"));
    ui::Binder::bind(DBDateDAT_K_P, src, QStringLiteral("DAT_K_P"));
    ui::Binder::bind(DBEditSOSTAV, src, QStringLiteral("SOSTAV"));
    ui::Binder::bind(DBEditWHAT_PROP, src, QStringLiteral("WHAT_PROP"));
    ui::Binder::bind(DBComboGR_PR, src, QStringLiteral("GR_PR"));
    ui::Binder::bind(DBEditPLOSAD, src, QStringLiteral("PLOSAD"));
    ui::Binder::bind(DBComboVID_PR, src, QStringLiteral("VID_PR"));
    ui::Binder::bind(DBCheckNADO, src, QStringLiteral("NADO"));
    ui::Binder::bind(DBDateDAT_PROV, src, QStringLiteral("DAT_PROV"));
    ui::Binder::bind(DBEditN_IPL, src, QStringLiteral("N_IPL"));
    ui::Binder::bind(DBMemoPRIM, src, QStringLiteral("PRIM"));
    // SOST holds letters while the list shows words, so it is joined by hand and not through
    // Binder: index 0 writes Y, index 1 writes N. The activated signal comes from the user's
    // choice only, so showState setting the index does not write back to the row.
    connect(ComboSOST, &QComboBox::activated, this, [this](int i) {
        ui::runGuarded([this, i] {
            db::Dataset& r = logic_.records();
            if (!hasCurrentRow(r))
                return;
            // An edit already open from another field is continued. The row is left in edit here
            // and not posted.
            if (!r.editing())
                r.edit();
            r.field(QStringLiteral("SOST")) = i == 0 ? QStringLiteral("Y") : QStringLiteral("N");
        });
    });
    // Works beside the connection made in build, which looks after the firm; this one brings the
    // list up to date when SOST or the whole row changes.
    connect(src, &db::DataSource::dataChanged, this, [this](const QString& f) {
        if (f.isEmpty() || f == QLatin1String("SOST"))
            showState();
    });
    build(g, 8, QStringLiteral("Фирма проводившая работы"));
    showState();
}

// Y selects index 0 and N index 1. Any other value, null or a missing row gives -1, which leaves
// the list blank, so an unanswered state is not shown as either answer.
void TFireProof_Form::showState()
{
    db::Dataset& d = logic_.records();
    const QString s = hasCurrentRow(d) ? d.value(QStringLiteral("SOST")).toString() : QString();
    ComboSOST->setCurrentIndex(s == QLatin1String("Y") ? 0 : s == QLatin1String("N") ? 1 : -1);
}

} // namespace inspections

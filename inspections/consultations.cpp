/*
 * Runs the journal of consultations: a filtered list, the card of the current record and its
 * export to documents. ConsultationsLogic works on the data module's shared OB_KONSULT dataset and
 * owns three reference lists; Tkonsult_form binds its widgets to them and turns clicks into calls
 * on the logic. Fields bound by ui::Binder travel by themselves, while the repeat mark, the
 * supervision kind and the organisation box are written by handlers and shown by showRow(). Before
 * an action that needs the record complete, the form first stores the focused editor. Closing
 * stores the pending record and then closes the datasets, and a failure on the way keeps the
 * window open.
 */
#include "inspections/consultations.h"

#include "inspections/actsshared.h"
#include "inspections/journalrecords.h"
#include "organisations/orgregister.h"
#include "platform/office/desktop.h"
#include "platform/office/docx.h"
#include "platform/settings/inifile.h"
#include "platform/settings/paths.h"
#include "platform/ui/binder.h"
#include "platform/ui/datasetmodel.h"
#include "platform/ui/messages.h"
#include "platform/ui/teardown.h"
#include "platform/ui/widgets.h"
#include "shell/clock.h"
#include "shell/datamodule.h"
#include "shell/global.h"
#include "shell/periodmenu.h"
#include "shell/pickers.h"
#include "shell/routines.h"
#include "shell/spravform.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace inspections {

namespace {

// The caption of the address for a record of an organisation.
const QString kOrganisationAddressCaption = QStringLiteral("Адрес местонахождения организации :");

// Both ends of the period are included. apply() may add a condition with P4 and then the order, so
// the text must stay open at its end.
const QString kJournalSql = QStringLiteral("select * from OB_KONSULT where id_raion=:P1 and DAT between :P2 and :P3");

// Reads a whole reference table ordered by COD and leaves it open, because the combo boxes and
// lookupName() search it until closing() closes it.
std::unique_ptr<db::Dataset> referenceList(TDataModule1& dm, const QString& table)
{
    auto d = std::make_unique<db::Dataset>(dm.IBDatabase_main, dm.IBTransaction1);
    d->setSelectSql(QStringLiteral("select * from ") + table + QStringLiteral(" order by COD"));
    d->setReadOnly(true);
    d->open();
    d->fetchAll();
    return d;
}

// Trimmed text of a field for the printed card, so stray spaces aren't underlined.
QString text(db::Dataset& d, const char* field) { return d.field(QString::fromLatin1(field)).asString().trimmed(); }

// One line of the card: a caption and, underlined, its value.
std::vector<office::Docx::Run> captioned(const QString& caption, const QString& value)
{
    // The second member of a run is its underline mark: false for the caption, true for the value.
    return {{caption, false}, {value, true}};
}

} // namespace

// Takes the leading digits of a card number typed as free text: "12/3" gives 12, " 7 " gives 7,
// and "б/н" or an empty text gives 0.
qint64 cardNumberValue(const QString& number)
{
    const QString t = number.trimmed();
    int n = 0;
    // At most 18 digits are read, because any such number fits a qint64 while some 19-digit ones
    // don't; a longer run is cut after the 18th.
    while (n < t.size() && n < 18 && t[n].isDigit())
        ++n;
    return n == 0 ? 0 : t.left(n).toLongLong();
}

// Answer kinds 5 and 8 carry an outgoing number. The same test decides whether the form shows that
// field and whether answerChanged() empties it.
bool answerHasLetter(int kind) { return kind == 5 || kind == 8; }

QStringList ministryLines()
{
    // The settings file is read at each call, so a changed heading appears on the next card
    // without a restart; a missing key falls back to the text given here.
    const IniFile ini(paths::settingsFile());
    return {ini.value(QStringLiteral("Konsult"), QStringLiteral("MinistryLine1"),
                      QStringLiteral("Министерство по делам гражданской обороны, чрезвычайным ситуациям")),
            ini.value(QStringLiteral("Konsult"), QStringLiteral("MinistryLine2"),
                      QStringLiteral("и ликвидации последствий стихийных бедствий"))};
}

// ---------------------------------------------------------------- logic

ConsultationsLogic::ConsultationsLogic(TDataModule1& dm) : dm_(dm)
{
    // The order matters: from is counted back from to. With today the 15th the period runs from
    // the 8th to the 15th, both included, and apply() below already uses it.
    to = appclock::today();
    from = to.addDays(-7);
    kinds_ = referenceList(dm, QStringLiteral("AGS_TYP_KONSULT"));
    appeals_ = referenceList(dm, QStringLiteral("AGS_TYP_OBR"));
    answers_ = referenceList(dm, QStringLiteral("AGS_TYP_OTVET"));
    apply();
}

ConsultationsLogic::~ConsultationsLogic() = default;

// A dataset shared through the data module, not a private copy, which is why closing() has to
// close it.
db::Dataset& ConsultationsLogic::journal() const { return dm_.ds(QStringLiteral("OB_KONSULT")); }

// Guards the methods that touch the record: both a closed journal and an empty selection give
// false.
bool ConsultationsLogic::hasRow() const { return hasCurrentRow(journal()) && !journal().isEmpty(); }

void ConsultationsLogic::apply()
{
    db::Dataset& d = journal();
    // Settles a pending edit before the selection changes. It stands outside the try so that a
    // failed store reaches the caller instead of being reported as a wrong date.
    d.checkBrowse();
    try {
        QString sql = kJournalSql;
        // Values 1 to 3 narrow the journal to one supervision kind; any other value, such as 0 for
        // "Все", leaves all kinds in.
        if (supervision >= 1 && supervision <= 3)
            sql += QStringLiteral(" and TYP_NADZOR=:P4");
        // UNI comes last in the order so that records with the same date and time keep a fixed
        // sequence.
        reopen(d, sql + QStringLiteral(" order by DAT, TIM, UNI"),
               [&] {
                   QVariantMap p{{QStringLiteral("P1"), Global.id_raion},
                                 {QStringLiteral("P2"), from},
                                 {QStringLiteral("P3"), to}};
                   // The same range test as above, so that P4 is supplied exactly when the text
                   // contains it.
                   if (supervision >= 1 && supervision <= 3)
                       p.insert(QStringLiteral("P4"), supervision);
                   return p;
               }());
    } catch (const db::Error&) {
        // After a database error the user gets the message and then the region's whole journal,
        // without period or supervision kind. An error in this second selection goes to the
        // caller.
        ui::messages().spravka(QStringLiteral("Ошибка даты"));
        reopen(d, QStringLiteral("select * from OB_KONSULT where id_raion=:P1 order by DAT, TIM, UNI"),
               {{QStringLiteral("P1"), Global.id_raion}});
    }
}

// Finds the next number within the current calendar year, so numbering starts again at 1 each
// January. Cards "7", "12/а" and "б/н" count as 7, 12 and 0, and the next is 13.
qint64 ConsultationsLogic::nextCardNumber()
{
    const int year = appclock::today().year();
    db::Statement& q = dm_.IBSQL_main;
    // The statement is shared by the data module, so an earlier result is closed before its text
    // is replaced.
    q.close();
    q.setSql(QStringLiteral("select N_KARTA from OB_KONSULT where ID_RAION=:R and DAT between :A and :B"));
    q.setParam(QStringLiteral("R"), Global.id_raion);
    q.setParam(QStringLiteral("A"), QDate(year, 1, 1));
    q.setParam(QStringLiteral("B"), QDate(year, 12, 31));
    q.execute();
    qint64 greatest = 0;
    while (!q.eof()) {
        // The maximum is taken here rather than in SQL because the number is text: compared as
        // text, "9" would stand above "12".
        greatest = std::max(greatest, cardNumberValue(q.value(0).toString()));
        q.next();
    }
    q.close();
    return greatest + 1;
}

// Collects the values of a new consultation first and stores the row in one go at the end, so a
// failed query on the way leaves no half-made record in the journal.
void ConsultationsLogic::add()
{
    db::Dataset& d = journal();
    // A record still being edited is settled before the new one is added.
    d.checkBrowse();
    const qint64 uni = dm_.NextGenId(QStringLiteral("GEN_OB_KONSULT"));
    // One reading of the clock serves both date and time, so they can't fall on different sides of
    // midnight.
    const QDateTime now = appclock::now();
    // The time is rebuilt from hours, minutes and seconds to drop the milliseconds. With the
    // filter on "Все" the supervision kind starts as 1, otherwise it follows the filter.
    QVariantMap v{{QStringLiteral("ID_RAION"), Global.id_raion},
                  {QStringLiteral("UNI"), uni},
                  {QStringLiteral("DAT"), now.date()},
                  {QStringLiteral("TIM"), QTime(now.time().hour(), now.time().minute(), now.time().second())},
                  {QStringLiteral("POVTORNO"), 0},
                  {QStringLiteral("TYP_NADZOR"), supervision >= 1 && supervision <= 3 ? supervision : 1},
                  {QStringLiteral("TYP_OBR"), 1},
                  {QStringLiteral("N_KARTA"), QString::number(nextCardNumber())}};

    // The identified user, found by his department and surname among the
    // inspectors: never the row a picker left FIO on.
    db::Statement& q = dm_.IBSQL_main;
    // The same shared statement that nextCardNumber() used; that call finished while the values
    // above were being built, so it is free again.
    q.close();
    q.setSql(QStringLiteral("select TMP, DOLG, ZVAN, FAM, NAME, OTCH from FIO where ID_RAION=:R and FAM=:F"));
    q.setParam(QStringLiteral("R"), Global.id_raion);
    q.setParam(QStringLiteral("F"), Global.current_fio_Fam);
    q.execute();
    while (!q.eof()) {
        // The query matches the surname alone, so namesakes may come back. The short name, with
        // its initials, is compared with the signed-in user's to pick the right one.
        const QString shortName = TDataModule1::shortName(q.value(3).toString(), q.value(4).toString(),
                                                          q.value(5).toString());
        if (shortName == Global.who_rab) {
            const QString tmp = q.value(0).toString().trimmed();
            // TMP is preferred, as in chooseInspector(); the composed short name steps in when TMP
            // is blank. If no inspector matches, the three inspector fields are simply not set.
            v.insert(QStringLiteral("FAM_INSPEK"), tmp.isEmpty() ? shortName : tmp);
            v.insert(QStringLiteral("DOLG_INSPEK"), q.value(1));
            v.insert(QStringLiteral("ZVAN_INSPEK"), q.value(2));
            break;
        }
        q.next();
    }
    q.close();
    q.setSql(QStringLiteral("select ADRES from DISP_RAION where COD=:R"));
    q.setParam(QStringLiteral("R"), Global.id_raion);
    q.execute();
    if (!q.eof())
        v.insert(QStringLiteral("MESTO_PRIEMA"), q.value(0).toString().left(100));
    q.close();
    appendStoredRow(d, v);
}

// Returns false when there was nothing to delete or the user declined, and true once the row is
// gone, including a new row that was only cancelled.
bool ConsultationsLogic::remove()
{
    if (!hasRow()) {
        ui::messages().spravka(QStringLiteral("Нет данных для удаления!"));
        return false;
    }
    if (!ui::messages().question(QStringLiteral("Удалить запись?"), QStringLiteral("Справка")))
        return false;
    db::Dataset& d = journal();
    // A row not yet posted exists in the dataset alone, so cancelling the insert removes it.
    if (d.state() == db::DataSetState::Insert)
        d.cancel();
    else {
        // Unsaved changes are thrown away first, since the record itself is about to go.
        if (d.editing())
            d.cancel();
        d.remove();
    }
    return true;
}

// Lets the user pick an inspector of the region and copies his surname, post and rank into the
// current consultation. The record is left in editing, to be stored with its other changes.
void ConsultationsLogic::chooseInspector()
{
    db::Dataset& d = journal();
    if (!hasRow())
        return;
    db::Dataset& q = dm_.IBQ_main();
    // Fills the shared query that the pick form displays; it stays open until the chosen row has
    // been copied, then is closed on either way out.
    reopen(q, QStringLiteral("select A.* from FIO A where A.ID_RAION=:R order by A.FAM"),
           {{QStringLiteral("R"), Global.id_raion}});
    if (q.isEmpty()) {
        q.close();
        ui::messages().spravka(QStringLiteral("Нет данных для отображения."));
        return;
    }
    bool chosen = false;
    {
        // The inner block destroys the form before the query it displays is read and closed.
        Tsprav_Form f;
        f.setWindowTitle(QStringLiteral("Копирование информации"));
        f.setDataSource(&dm_.src(QStringLiteral("DS_main")));
        f.addColumn(QStringLiteral("ZVAN"), QStringLiteral("Звание"), 170);
        f.addColumn(QStringLiteral("TMP"), QStringLiteral("Фамилия"), 200);
        f.addColumn(QStringLiteral("DOLG"), QStringLiteral("Должность"), 150);
        ui::messages().exec(&f);
        chosen = f.takeChoice();
    }
    if (chosen && hasCurrentRow(q)) {
        // Editing begins only after a choice, so a cancelled pick leaves the consultation
        // unchanged.
        if (!d.editing())
            d.edit();
        d.field(QStringLiteral("FAM_INSPEK")) = q.value(QStringLiteral("TMP"));
        d.field(QStringLiteral("DOLG_INSPEK")) = q.value(QStringLiteral("DOLG"));
        d.field(QStringLiteral("ZVAN_INSPEK")) = q.value(QStringLiteral("ZVAN"));
    }
    q.close();
}

// Acts on unticking alone; ticking leaves the record as it is until an organisation is chosen.
void ConsultationsLogic::representativeChanged(bool ticked)
{
    if (ticked || !hasRow())
        return;
    db::Dataset& d = journal();
    if (!d.editing())
        d.edit();
    // The address goes too, because MESTO_GRAGDANINA holds either the citizen's or the
    // organisation's address and the latter would be wrong for a private person.
    for (const char* f : {"ORG_NAME", "ORG_INN", "MESTO_GRAGDANINA"})
        d.field(QString::fromLatin1(f)).clear();
}

// The picker is handed the journal as its target, so this method has no result to copy itself.
void ConsultationsLogic::chooseOrganisation()
{
    if (!hasRow())
        return;
    pickers::pickOrganisation({orgs::kConsultation, {}, &journal()});
}

// Tells a question typed by the user from one filled in by appealChosen(). If the appeal kind is
// named "Жалоба", the question "Жалоба" gives false and may be replaced, while "Жалоба на шум"
// gives true. An empty question gives false. It must be asked before TYP_OBR changes, or the old
// text would be compared with the new kind's name.
bool ConsultationsLogic::questionIsOwn() const
{
    db::Dataset& d = journal();
    if (!hasRow())
        return false;
    const QString question = d.field(QStringLiteral("VOPROS")).asString();
    return !question.trimmed().isEmpty() &&
           question != const_cast<ConsultationsLogic*>(this)->lookupName(*appeals_, d.value(QStringLiteral("TYP_OBR")));
}

// Puts the name of the chosen appeal kind into the question. The caller passes in whether to keep
// the text, because by now the record may hold the new kind and questionIsOwn() would answer
// wrongly.
void ConsultationsLogic::appealChosen(bool keepQuestion)
{
    db::Dataset& d = journal();
    if (!hasRow() || keepQuestion)
        return;
    if (!d.editing())
        d.edit();
    d.field(QStringLiteral("VOPROS")) = lookupName(*appeals_, d.value(QStringLiteral("TYP_OBR")));
}

// Empties the outgoing number when the answer kind no longer carries one, since the form then
// hides that field and a leftover value would be stored unseen.
void ConsultationsLogic::answerChanged()
{
    db::Dataset& d = journal();
    if (!hasRow() || answerHasLetter(d.field(QStringLiteral("TYP_OTVET")).asInt()))
        return;
    // Nothing to empty, so the record isn't put into editing for no reason.
    if (d.field(QStringLiteral("NUM_ISHOD")).asString().isEmpty())
        return;
    if (!d.editing())
        d.edit();
    d.field(QStringLiteral("NUM_ISHOD")) = QString();
}

QString ConsultationsLogic::lookupName(db::Dataset& list, const QVariant& cod) const
{
    // A record with no kind chosen, or a list already closed by closing(), gives an empty name
    // rather than a search.
    if (cod.isNull() || !list.isOpen())
        return {};
    return list.lookup({QStringLiteral("COD")}, {cod}, QStringLiteral("NAME")).toString();
}

// Writes the card of the current consultation from top to bottom into doc, which it creates anew.
// Saving is left to printCard(), and the caller must have made sure that there is a row.
void ConsultationsLogic::buildCard(office::Docx& doc)
{
    using Run = office::Docx::Run;
    using Align = office::Docx::Align;
    const double size = 10;
    db::Dataset& d = journal();
    doc.create();
    office::Docx::PageSetup page;
    page.landscape = false;
    // Margins are in points, 72 to the inch: 90 is about 32 mm on the left and 45 about 16 mm on
    // the right.
    page.leftPt = 90;
    page.rightPt = 45;
    doc.setPageSetup(page);
    doc.setAutoHyphenation(true);
    // These three helpers keep one font size throughout the card; plain is for fixed wording,
    // underlined for values that stand alone on a line.
    auto line = [&](std::vector<Run> runs, Align align) { doc.appendParagraph(runs, align, size); };
    auto plain = [&](const QString& t, Align align) { line({Run{t, false}}, align); };
    auto underlined = [&](const QString& t, Align align) { line({Run{t, true}}, align); };

    for (const QString& l : ministryLines())
        plain(l, Align::Center);
    plain(QString(), Align::Center);

    db::Statement& q = dm_.IBSQL_main;
    // For region numbers of three digits and more, the first three digits select the territorial
    // body: 12345 looks up "123". For 99 and below, the name and its caption are left out.
    if (Global.id_raion > 99) {
        q.close();
        q.setSql(QStringLiteral("select NAME from NASTR_ORGAN_ZEMK where ID_RAION_SOCR=:S"));
        q.setParam(QStringLiteral("S"), QString::number(Global.id_raion).left(3));
        q.execute();
        // The value is copied before the statement is closed. If no body is found, an empty line
        // is printed above the caption.
        const QString region = q.eof() ? QString() : q.value(0).toString();
        q.close();
        underlined(region, Align::Center);
        plain(QStringLiteral("(наименование территориального органа ЗЕМК России)"), Align::Center);
    }
    // Both stay empty when the region isn't listed, and the card is still printed with its
    // captions.
    QString name, address;
    q.close();
    q.setSql(QStringLiteral("select NAME, ADRES from DISP_RAION where COD=:R"));
    q.setParam(QStringLiteral("R"), Global.id_raion);
    q.execute();
    if (!q.eof()) {
        name = q.value(0).toString();
        address = q.value(1).toString();
    }
    q.close();
    underlined(name, Align::Center);
    plain(QStringLiteral("(наименование органа, осуществляющего государственный надзор в области"), Align::Center);
    // Completes the parenthesis opened in the line above. Kind 1, an empty field and any unknown
    // number all get the fire safety wording.
    switch (d.field(QStringLiteral("TYP_NADZOR")).asInt()) {
    case 2: plain(QStringLiteral("гражданской обороны)"), Align::Center); break;
    case 3: plain(QStringLiteral("защиты населения и территорий от чрезвычайных ситуаций)"), Align::Center); break;
    default: plain(QStringLiteral("пожарной безопасности)"), Align::Center); break;
    }
    underlined(address, Align::Center);
    plain(QStringLiteral("(адрес места нахождения надзора)"), Align::Center);
    plain(QString(), Align::Center);
    plain(QStringLiteral("Учетная карточка"), Align::Center);
    plain(QStringLiteral("личной консультации гражданина"), Align::Center);
    plain(QString(), Align::Center);

    line({Run{QStringLiteral("№ "), false}, Run{text(d, "N_KARTA"), true}}, Align::Right);
    plain(QString(), Align::Right);

    line(captioned(QStringLiteral("Дата проведения консультации "), d.field(QStringLiteral("DAT")).asString()),
         Align::Left);
    line(captioned(QStringLiteral("Консультацию проводил "), text(d, "DOLG_INSPEK") + QLatin1Char(' ') +
                                                                  text(d, "FAM_INSPEK")),
         Align::Left);
    line(captioned(QStringLiteral("Фамилия, имя, отчество гражданина  "), text(d, "FIO_GRAGDANINA")), Align::Left);
    line(captioned(QStringLiteral("Документ, удостоверяющий личность гражданина "), text(d, "DOCUMENT")), Align::Left);
    plain(QString(), Align::Left);
    // A count of 1 or more reads as a repeated appeal, the same rule by which showRow() ticks the
    // box.
    plain((d.field(QStringLiteral("POVTORNO")).asInt() >= 1 ? QStringLiteral("Повторность:  Да")
                                                            : QStringLiteral("Повторность:  Нет")) +
              QStringLiteral("          Количество обращений гражданина "),
          Align::Left);
    plain(QString(), Align::Left);
    line(captioned(QStringLiteral("Краткое содержание консультации "), text(d, "SODERGANIE")), Align::Left);
    line(captioned(QStringLiteral("Результаты консультации "), text(d, "REHENIE")), Align::Left);
    plain(QString(), Align::Left);
    line(captioned(QStringLiteral("Направление в организацию "), text(d, "NUM_ISHOD")), Align::Left);
    plain(QString(), Align::Left);
    // A row of 41 underscores makes the line for the signature.
    underlined(QString(41, QLatin1Char('_')), Align::Right);
    plain(QStringLiteral("(подпись лица, проводившего консультацию)"), Align::Right);
}

// Returns the path of the written card, or an empty string when there was no row or the file
// couldn't be saved.
QString ConsultationsLogic::printCard()
{
    if (!hasRow()) {
        ui::messages().spravka(QStringLiteral("Нет данных для отображения."));
        return {};
    }
    // Settles the pending edit first, so that the card is built from the stored record.
    journal().checkBrowse();
    office::Docx doc;
    buildCard(doc);
    const QString path = office::scratchFileName(QStringLiteral("Карточка консультации"), QStringLiteral(".docx"));
    QString error;
    if (!doc.saveAs(path, &error)) {
        ui::messages().error(error);
        return {};
    }
    office::openInDefaultProgram(path);
    return path;
}

// Stores the pending record before closing anything. If post() throws, the journal and the lists
// are still open, and done() can leave the window up.
void ConsultationsLogic::closing()
{
    db::Dataset& d = journal();
    if (d.editing())
        d.post();
    d.close();
    kinds_->close();
    appeals_->close();
    answers_->close();
}

// ---------------------------------------------------------------- window

Tkonsult_form::Tkonsult_form(QWidget* parent) : QDialog(parent), logic_(*DataModule1)
{
    setObjectName(QStringLiteral("konsult_form"));
    setWindowTitle(QStringLiteral("Журнал учета консультаций"));
    // The logic was constructed before this body, so the journal is already selected and the lists
    // are open when the widgets are bound to them.
    db::Dataset& d = logic_.journal();
    db::DataSource* src = &DataModule1->src(QStringLiteral("DS_OB_KONSULT"));
    auto* top = new QVBoxLayout(this);

    // ---- the filter bar
    auto* bar = new QHBoxLayout;
    auto* nadzorBox = new QGroupBox(QStringLiteral("Вид надзора"), this);
    auto* nl = new QHBoxLayout(nadzorBox);
    ComboNadzor = ui::combo(QStringLiteral("ComboNadzor"), nadzorBox);
    // The position is the filter value: 0 shows all and 1 to 3 are the stored supervision kinds.
    // readFilter() takes the index as it is, so the order must not change.
    ComboNadzor->addItems({QStringLiteral("Все"), QStringLiteral("ФГПН"), QStringLiteral("ГНГО"),
                           QStringLiteral("ГНЗНТЧС ")});
    nl->addWidget(ComboNadzor);
    bar->addWidget(nadzorBox);
    GroupBoxPeriod = new QGroupBox(QStringLiteral("Период анализа"), this);
    GroupBoxPeriod->setObjectName(QStringLiteral("GroupBoxPeriod"));
    GroupBoxPeriod->setToolTip(QStringLiteral("Используйте дополнительный выбор даты по правой кнопке мыши"));
    auto* pl = new QHBoxLayout(GroupBoxPeriod);
    auto picker = [this](const char* name, const QDate& date) {
        auto* e = new QDateEdit(date, GroupBoxPeriod);
        e->setObjectName(QString::fromLatin1(name));
        e->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
        e->setCalendarPopup(true);
        e->setToolTip(QStringLiteral("Используйте дополнительный выбор даты по правой кнопке мыши"));
        // Sends the picker's key presses through eventFilter(), where Enter applies the period.
        e->installEventFilter(this);
        return e;
    };
    DateTimePicker1 = picker("DateTimePicker1", logic_.from);
    DateTimePicker2 = picker("DateTimePicker2", logic_.to);
    pl->addWidget(new QLabel(QStringLiteral("с"), GroupBoxPeriod));
    pl->addWidget(DateTimePicker1);
    pl->addWidget(new QLabel(QStringLiteral("по"), GroupBoxPeriod));
    pl->addWidget(DateTimePicker2);
    need_component_Form().attach(GroupBoxPeriod);
    bar->addWidget(GroupBoxPeriod);
    BtnApply = ui::button(QStringLiteral("BtnApply"), QStringLiteral("Применить"), this);
    bar->addWidget(BtnApply, 0, Qt::AlignBottom);
    bar->addStretch(1);
    BtnMenu = ui::button(QStringLiteral("BtnMenu"), QStringLiteral("Основное меню"), this);
    auto* menu = new QMenu(BtnMenu);
    menu->setObjectName(QStringLiteral("PopupMenuMain"));
    menu->addAction(QStringLiteral("Добавить"), this, [this] { addClicked(); })->setObjectName(QStringLiteral("N_add"));
    menu->addAction(QStringLiteral("Удалить"), this, [this] { deleteClicked(); })->setObjectName(QStringLiteral("N_del"));
    menu->addAction(QStringLiteral("Экспорт в Word"), this, [this] { exportWord(); })
        ->setObjectName(QStringLiteral("N_word"));
    menu->addAction(QStringLiteral("Экспорт в Excel"), this, [this] { exportExcel(); })
        ->setObjectName(QStringLiteral("N_excel"));
    menu->addAction(QStringLiteral("Печать личной карточки"), this, [this] {
        // The value in the focused editor must reach the record first, or the card would lack the
        // last thing typed. If it can't be stored, nothing is printed.
        if (ui::Binder::storeFocused())
            ui::runGuarded([this] { logic_.printCard(); });
    })->setObjectName(QStringLiteral("N_card"));
    BtnMenu->setMenu(menu);
    bar->addWidget(BtnMenu, 0, Qt::AlignBottom);
    BtnExit = ui::button(QStringLiteral("BtnExit"), QStringLiteral("Выход"), this);
    bar->addWidget(BtnExit, 0, Qt::AlignBottom);
    top->addLayout(bar);

    // ---- the grid
    DBGrid1 = ui::grid(QStringLiteral("DBGrid1"), this, ui::kCompactGrid);
    auto* model = new ui::DatasetModel(&d, DBGrid1);
    // The Word export takes its columns from this model too, so a column added or moved here
    // changes that document as well.
    model->addColumn(QStringLiteral("N_PP"), QStringLiteral("№ п/п"), 50, Qt::AlignCenter);
    model->addColumn(QStringLiteral("DAT"), QStringLiteral("Дата"), 80, Qt::AlignCenter);
    model->addColumn(QStringLiteral("FIO_GRAGDANINA"),
                     QStringLiteral("Фамилия, имя, отчество гражданина или представителя организации  "), 480);
    model->addColumn(QStringLiteral("MESTO_GRAGDANINA"),
                     QStringLiteral("Место жительства или адрес местонахождения организации"), 410);
    model->addColumn(QStringLiteral("VOPROS"), QStringLiteral("По какому вопросу обращение"), 230);
    model->addColumn(QStringLiteral("FAM_INSPEK"), QStringLiteral("Кто принимал"), 110);
    model->addColumn(QStringLiteral("REHENIE"), QStringLiteral("Какое принято решение по обращению"), 270);
    model->addColumn(QStringLiteral("N_KARTA"), QStringLiteral("N учетной карточки личной консультации гражданина"),
                     370, Qt::AlignCenter);
    model->addColumn(QStringLiteral("PRIM"), QStringLiteral("Примечание"), 140);
    ui::bindTableView(DBGrid1, model);
    top->addWidget(DBGrid1, 1);

    // ---- the card of the current consultation
    GroupBoxRecord = new QGroupBox(QStringLiteral("Работа с текущей записью"), this);
    GroupBoxRecord->setObjectName(QStringLiteral("GroupBoxRecord"));
    auto* g = new QGridLayout(GroupBoxRecord);
    // A width of 0 means no upper limit, and the field grows with its column.
    auto edit = [this](const char* name, int length, int width = 0) {
        QLineEdit* e = ui::edit(QString::fromLatin1(name), GroupBoxRecord, length);
        if (width)
            e->setMaximumWidth(width);
        return e;
    };
    auto date = [this](const char* name) {
        auto* e = new ui::DateEdit(GroupBoxRecord);
        e->setObjectName(QString::fromLatin1(name));
        e->setMaximumWidth(100);
        return e;
    };
    auto memo = [this](const char* name) {
        auto* m = new QPlainTextEdit(GroupBoxRecord);
        m->setObjectName(QString::fromLatin1(name));
        m->setMaximumHeight(48);
        return m;
    };
    auto combo = [this](const char* name, int rows) {
        QComboBox* c = ui::combo(QString::fromLatin1(name), GroupBoxRecord, 20);
        c->setMaxVisibleItems(rows);
        return c;
    };
    DBEditN_KARTA = edit("DBEditN_KARTA", 200, 100);
    DBDateDAT = date("DBDateDAT");
    DBEditTIM = edit("DBEditTIM", 8, 70);
    DBDatePLAN_DAT = date("DBDatePLAN_DAT");
    DBEditPLAN_TIM = edit("DBEditPLAN_TIM", 8, 70);
    DBEditMESTO_PRIEMA = edit("DBEditMESTO_PRIEMA", 100);
    DBLookupTYP_KONSULT = combo("DBLookupTYP_KONSULT", 10);
    DBEditZVAN = edit("DBEditZVAN", 100);
    // A rank reads whole: as wide as one of the longest.
    const QString longRank = QStringLiteral("подполковник внутренней службы");
    DBEditZVAN->setMinimumWidth(DBEditZVAN->fontMetrics().horizontalAdvance(longRank) + 12);
    DBEditFAM = edit("DBEditFAM", 200);
    DBEditDOLG = edit("DBEditDOLG", 250);
    BtnInspector = ui::button(QStringLiteral("BtnInspector"), QStringLiteral("Кто принимал"), GroupBoxRecord);
    DBEditFIO = edit("DBEditFIO", 200);
    CheckOrg = ui::checkBox(QStringLiteral("CheckOrg"), QStringLiteral("Представитель организации :"), GroupBoxRecord);
    DBEditORG_NAME = edit("DBEditORG_NAME", 1000);
    DBEditORG_NAME->setReadOnly(true);
    BtnOrg = ui::button(QStringLiteral("BtnOrg"), QStringLiteral("Выбрать"), GroupBoxRecord);
    LabelAddress = ui::caption(QStringLiteral("Место жительства гражданина :"), GroupBoxRecord);
    LabelAddress->setObjectName(QStringLiteral("LabelAddress"));
    // Wide enough for the organisation's caption as well, so that its column
    // keeps its width whichever caption the record shows.
    LabelAddress->setMinimumWidth(
        LabelAddress->fontMetrics().horizontalAdvance(kOrganisationAddressCaption) +
        LabelAddress->contentsMargins().left() + LabelAddress->contentsMargins().right());
    DBEditMESTO = edit("DBEditMESTO", 200);
    DBEditDOCUMENT = edit("DBEditDOCUMENT", 300);
    DBLookupTYP_OBR = combo("DBLookupTYP_OBR", 11);
    DBCheckPOVTORNO = ui::checkBox(QStringLiteral("DBCheckPOVTORNO"), QStringLiteral("Повторно"), GroupBoxRecord);
    ComboTYP_NADZOR = combo("ComboTYP_NADZOR", 3);
    // No "Все" here, so the index is one less than the stored kind: 0 stands for 1. The handler
    // below adds one and showRow() takes it off again.
    ComboTYP_NADZOR->addItems({QStringLiteral("ФГПН"), QStringLiteral("ГНГО"), QStringLiteral("ГНЗНТЧС")});
    DBMemoVOPROS = memo("DBMemoVOPROS");
    DBMemoSODERGANIE = memo("DBMemoSODERGANIE");
    DBMemoREHENIE = memo("DBMemoREHENIE");
    DBLookupTYP_OTVET = combo("DBLookupTYP_OTVET", 8);
    DBDateOTVET_DAT = date("DBDateOTVET_DAT");
    Label21 = ui::caption(QStringLiteral("№ и дата исх."), GroupBoxRecord);
    Label21->setObjectName(QStringLiteral("Label21"));
    DBEdit12 = edit("DBEdit12", 300);
    DBMemoPRIM = memo("DBMemoPRIM");

    // Puts two widgets into one cell; the stretch at the end keeps them together at the left
    // instead of spreading them over the column.
    auto pair = [&](QWidget* a, QWidget* b) {
        auto* h = new QHBoxLayout;
        h->addWidget(a);
        h->addWidget(b);
        h->addStretch(1);
        return h;
    };
    int r = 0;
    g->addWidget(ui::caption(QStringLiteral("N карточки :"), GroupBoxRecord), r, 0);
    g->addWidget(DBEditN_KARTA, r, 1);
    g->addWidget(ui::caption(QStringLiteral("Вид надзора :"), GroupBoxRecord), r, 2);
    g->addLayout(pair(ComboTYP_NADZOR, DBCheckPOVTORNO), r, 3);
    ++r;
    g->addWidget(ui::caption(QStringLiteral("Дата, время проведения :"), GroupBoxRecord), r, 0);
    g->addLayout(pair(DBDateDAT, DBEditTIM), r, 1);
    g->addWidget(ui::caption(QStringLiteral("Плановая дата и время :"), GroupBoxRecord), r, 2);
    g->addLayout(pair(DBDatePLAN_DAT, DBEditPLAN_TIM), r, 3);
    ++r;
    g->addWidget(ui::caption(QStringLiteral("Место приема :"), GroupBoxRecord), r, 0);
    g->addWidget(DBEditMESTO_PRIEMA, r, 1);
    g->addWidget(ui::caption(QStringLiteral("Вид консультации :"), GroupBoxRecord), r, 2);
    g->addWidget(DBLookupTYP_KONSULT, r, 3);
    ++r;
    auto* insp = new QHBoxLayout;
    insp->addWidget(new QLabel(QStringLiteral("Звание"), GroupBoxRecord));
    insp->addWidget(DBEditZVAN, 1);
    insp->addWidget(new QLabel(QStringLiteral("Фамилия "), GroupBoxRecord));
    insp->addWidget(DBEditFAM, 1);
    insp->addWidget(new QLabel(QStringLiteral("Должность"), GroupBoxRecord));
    insp->addWidget(DBEditDOLG, 2);
    g->addWidget(BtnInspector, r, 0);
    g->addLayout(insp, r, 1, 1, 3);
    ++r;
    QLabel* fioCaption =
        ui::caption(QStringLiteral("Фамилия, имя, отчество гражданина \nили представителя организации:"), GroupBoxRecord);
    fioCaption->setWordWrap(true);
    g->addWidget(fioCaption, r, 0);
    g->addWidget(DBEditFIO, r, 1);
    auto* org = new QHBoxLayout;
    org->addWidget(CheckOrg);
    org->addWidget(DBEditORG_NAME, 1);
    org->addWidget(BtnOrg);
    g->addLayout(org, r, 2, 1, 2);
    ++r;
    g->addWidget(LabelAddress, r, 0);
    g->addWidget(DBEditMESTO, r, 1);
    g->addWidget(ui::caption(QStringLiteral("Документ, удостоверяющий личность :"), GroupBoxRecord), r, 2);
    g->addWidget(DBEditDOCUMENT, r, 3);
    ++r;
    g->addWidget(ui::caption(QStringLiteral("Вид обращения :"), GroupBoxRecord), r, 0);
    g->addWidget(DBLookupTYP_OBR, r, 1);
    g->addWidget(ui::caption(QStringLiteral("Существо вопроса :"), GroupBoxRecord), r, 2);
    g->addWidget(DBMemoVOPROS, r, 3);
    ++r;
    g->addWidget(ui::caption(QStringLiteral("Краткое содержание консультации :"), GroupBoxRecord), r, 0);
    g->addWidget(DBMemoSODERGANIE, r, 1);
    g->addWidget(ui::caption(QStringLiteral("Какое принято решение :"), GroupBoxRecord), r, 2);
    g->addWidget(DBMemoREHENIE, r, 3);
    ++r;
    g->addWidget(ui::caption(QStringLiteral("Вид ответа :"), GroupBoxRecord), r, 0);
    g->addWidget(DBLookupTYP_OTVET, r, 1);
    g->addWidget(ui::caption(QStringLiteral("Дата получения ответа :"), GroupBoxRecord), r, 2);
    g->addLayout(pair(DBDateOTVET_DAT, Label21), r, 3);
    ++r;
    g->addWidget(DBEdit12, r, 3);
    g->addWidget(ui::caption(QStringLiteral("Примечание :"), GroupBoxRecord), r, 0);
    g->addWidget(DBMemoPRIM, r, 1);
    g->setColumnStretch(1, 1);
    g->setColumnStretch(3, 1);
    top->addWidget(GroupBoxRecord);
    // The organisation and the outgoing letter are shown for some records
    // only; they keep their place so that no column or button moves when
    // another record is chosen.
    ui::keepPlaceWhenHidden({DBEditORG_NAME, BtnOrg, Label21, DBEdit12});

    ui::Binder::bind(DBEditN_KARTA, src, QStringLiteral("N_KARTA"));
    ui::Binder::bind(DBDateDAT, src, QStringLiteral("DAT"));
    ui::Binder::bind(DBEditTIM, src, QStringLiteral("TIM"));
    ui::Binder::bind(DBDatePLAN_DAT, src, QStringLiteral("PLAN_DAT"));
    ui::Binder::bind(DBEditPLAN_TIM, src, QStringLiteral("PLAN_TIM"));
    ui::Binder::bind(DBEditMESTO_PRIEMA, src, QStringLiteral("MESTO_PRIEMA"));
    ui::Binder::bindLookup(DBLookupTYP_KONSULT, src, QStringLiteral("TYP_KONSULT"), &logic_.kinds(),
                           QStringLiteral("COD"), QStringLiteral("NAME"));
    ui::Binder::bind(DBEditZVAN, src, QStringLiteral("ZVAN_INSPEK"));
    ui::Binder::bind(DBEditFAM, src, QStringLiteral("FAM_INSPEK"));
    ui::Binder::bind(DBEditDOLG, src, QStringLiteral("DOLG_INSPEK"));
    ui::Binder::bind(DBEditFIO, src, QStringLiteral("FIO_GRAGDANINA"));
    // The name is shown but not typed, so the binding is read-only like the edit itself.
    ui::Binder::bind(DBEditORG_NAME, src, QStringLiteral("ORG_NAME"))->setReadOnly(true);
    ui::Binder::bind(DBEditMESTO, src, QStringLiteral("MESTO_GRAGDANINA"));
    ui::Binder::bind(DBEditDOCUMENT, src, QStringLiteral("DOCUMENT"));
    // Bound to the same list that appealChosen() searches, so the name put into the question is
    // the one the user sees in the box.
    ui::Binder::bindLookup(DBLookupTYP_OBR, src, QStringLiteral("TYP_OBR"), &logic_.appeals(), QStringLiteral("COD"),
                           QStringLiteral("NAME"));
    ui::Binder::bind(DBMemoVOPROS, src, QStringLiteral("VOPROS"));
    ui::Binder::bind(DBMemoSODERGANIE, src, QStringLiteral("SODERGANIE"));
    ui::Binder::bind(DBMemoREHENIE, src, QStringLiteral("REHENIE"));
    ui::Binder::bindLookup(DBLookupTYP_OTVET, src, QStringLiteral("TYP_OTVET"), &logic_.answers(),
                           QStringLiteral("COD"), QStringLiteral("NAME"));
    ui::Binder::bind(DBDateOTVET_DAT, src, QStringLiteral("OTVET_DAT"));
    ui::Binder::bind(DBEdit12, src, QStringLiteral("NUM_ISHOD"));
    ui::Binder::bind(DBMemoPRIM, src, QStringLiteral("PRIM"));

    // POVTORNO and TYP_NADZOR are numbers: written by hand.
    connect(DBCheckPOVTORNO, &QCheckBox::clicked, this, [this](bool on) {
        ui::runGuarded([this, on] {
            db::Dataset& j = logic_.journal();
            if (!logic_.hasRow())
                return;
            if (!j.editing())
                j.edit();
            j.field(QStringLiteral("POVTORNO")) = on ? 1 : 0;
        });
    });
    // activated is likewise sent for a user's choice and not for setCurrentIndex(), so showing a
    // record doesn't put it into editing.
    connect(ComboTYP_NADZOR, &QComboBox::activated, this, [this](int i) {
        ui::runGuarded([this, i] {
            db::Dataset& j = logic_.journal();
            if (!logic_.hasRow())
                return;
            if (!j.editing())
                j.edit();
            j.field(QStringLiteral("TYP_NADZOR")) = i + 1;
        });
    });
    connect(CheckOrg, &QCheckBox::clicked, this, [this](bool on) {
        // Remembers the row on which the box was ticked while it has no organisation yet. Without
        // it showRow() would find ORG_NAME empty and untick the box at once. Unticking resets it.
        tickedRow_ = on && logic_.hasRow() ? logic_.journal().value(QStringLiteral("UNI")) : QVariant();
        // Runs before showRow(), which has to find the organisation already cleared to leave the
        // box unticked.
        ui::runGuarded([this, on] { logic_.representativeChanged(on); });
        showRow();
    });
    connect(BtnOrg, &QPushButton::clicked, this, [this] { ui::runGuarded([this] { logic_.chooseOrganisation(); }); });
    connect(BtnInspector, &QPushButton::clicked, this, [this] {
        if (ui::Binder::storeFocused())
            ui::runGuarded([this] { logic_.chooseInspector(); });
    });
    // The filter notes whether the question is the user's own before the box changes the appeal
    // kind; the handler below relies on that note.
    DBLookupTYP_OBR->installEventFilter(this);
    connect(DBLookupTYP_OBR, &QComboBox::activated, this, [this] {
        ui::runGuarded([this] { logic_.appealChosen(questionOwn_); });
    });
    connect(ComboNadzor, &QComboBox::activated, this, [this] { applyClicked(); });
    connect(BtnApply, &QPushButton::clicked, this, [this] { applyClicked(); });
    connect(BtnExit, &QPushButton::clicked, this, [this] { reject(); });
    // An empty field name is handled as a change of the whole record. Otherwise only the fields
    // that alter visibility, ticks or captions call showRow(), so ordinary typing doesn't redraw
    // the card.
    connect(src, &db::DataSource::dataChanged, this, [this](const QString& f) {
        if (f == QLatin1String("TYP_OTVET"))
            ui::runGuarded([this] { logic_.answerChanged(); });
        if (f.isEmpty() || f == QLatin1String("TYP_OTVET") || f == QLatin1String("ORG_NAME") ||
            f == QLatin1String("POVTORNO") || f == QLatin1String("TYP_NADZOR"))
            showRow();
    });
    showRow();
    resize(1180, 820);
}

// The child widgets are deleted by the base class after logic_ and its lists are gone. They are
// silenced here, so that no late signal reaches a handler using them.
Tkonsult_form::~Tkonsult_form() { ui::silenceChildren(this); }

// Copies the filter bar into the logic. Neither apply() nor add() looks at the widgets, so this
// has to run before them.
void Tkonsult_form::readFilter()
{
    logic_.from = DateTimePicker1->date();
    logic_.to = DateTimePicker2->date();
    logic_.supervision = ComboNadzor->currentIndex();
}

void Tkonsult_form::applyClicked()
{
    // An editor whose value is refused stops the action: a new selection would move away from the
    // record being corrected.
    if (!ui::Binder::storeFocused())
        return;
    readFilter();
    ui::runGuarded([this] { logic_.apply(); });
    showRow();
}

void Tkonsult_form::addClicked()
{
    if (!ui::Binder::storeFocused())
        return;
    // add() takes the supervision kind of the new record from the filter, so the bar is read even
    // though apply() isn't called here.
    readFilter();
    enablePanel(true);
    // The cursor goes to the citizen's name only after a successful add; on failure the focus
    // stays where it was.
    if (ui::runGuarded([this] { logic_.add(); })) {
        showRow();
        DBEditFIO->setFocus();
    }
}

void Tkonsult_form::deleteClicked()
{
    // The focused editor isn't stored first, because remove() discards pending changes anyway.
    ui::runGuarded([this] { logic_.remove(); });
    showRow();
}

void Tkonsult_form::enablePanel(bool on)
{
    GroupBoxRecord->setEnabled(on);
    const QColor back = on ? palette().color(QPalette::Window) : QColor(Qt::lightGray);
    // The search goes through nested children as well. Just the editing widgets are recoloured:
    // grey when there is no record, the window's normal base colour otherwise.
    for (QWidget* w : GroupBoxRecord->findChildren<QWidget*>()) {
        if (qobject_cast<QLineEdit*>(w) || qobject_cast<QPlainTextEdit*>(w) || qobject_cast<QComboBox*>(w)) {
            QPalette p = w->palette();
            p.setColor(QPalette::Base, on ? palette().color(QPalette::Base) : back);
            w->setPalette(p);
        }
    }
}

// Brings the parts not handled by ui::Binder into line with the current record: enabling, ticks,
// captions and visibility. Without a record everything is disabled, unticked and unchosen.
void Tkonsult_form::showRow()
{
    // Setting the widgets may set off signals that lead back here; the flag turns such a nested
    // call into nothing.
    if (showing_)
        return;
    showing_ = true;
    db::Dataset& d = logic_.journal();
    const bool row = logic_.hasRow();
    enablePanel(row);
    // The box follows the row: ticked for a row with an organisation, or
    // for the row the user ticked it on.
    const bool org = row && !d.field(QStringLiteral("ORG_NAME")).asString().trimmed().isEmpty();
    // A tick lasts as long as the user stays on the row he ticked; on another row without an
    // organisation the UNI differs and the box is clear.
    const bool ticked = org || (row && tickedRow_ == d.value(QStringLiteral("UNI")));
    CheckOrg->setChecked(ticked);
    DBEditORG_NAME->setVisible(ticked);
    BtnOrg->setVisible(ticked);
    LabelAddress->setText(ticked ? kOrganisationAddressCaption
                                 : QStringLiteral("Место жительства гражданина :"));
    const bool letter = row && answerHasLetter(d.field(QStringLiteral("TYP_OTVET")).asInt());
    Label21->setVisible(letter);
    DBEdit12->setVisible(letter);
    DBCheckPOVTORNO->setChecked(row && d.field(QStringLiteral("POVTORNO")).asInt() >= 1);
    const int typ = row ? d.field(QStringLiteral("TYP_NADZOR")).asInt() : 0;
    // Kinds 1 to 3 become indexes 0 to 2. Anything else gives -1, which leaves the box without a
    // choice instead of showing a wrong kind.
    ComboTYP_NADZOR->setCurrentIndex(typ >= 1 && typ <= 3 ? typ - 1 : -1);
    showing_ = false;
}

// Returns the path of the exported file; it stays empty when an error interrupts the work.
QString Tkonsult_form::exportExcel()
{
    QString path;
    ui::runGuarded([&] {
        logic_.journal().checkBrowse();
        path = ExportGridToExcelFile(QStringLiteral("Журнал учета консультаций.xls"), DBGrid1);
    });
    return path;
}

QString Tkonsult_form::exportWord()
{
    QString path;
    ui::runGuarded([&] {
        db::Dataset& d = logic_.journal();
        d.checkBrowse();
        // The cast relies on the constructor having given this grid a ui::DatasetModel; another
        // model there would need a change here too.
        auto* model = static_cast<ui::DatasetModel*>(DBGrid1->model());
        std::vector<QStringList> rows;
        QStringList head;
        for (const ui::GridColumn& c : model->columns())
            head << c.title.trimmed();
        rows.push_back(head);
        if (d.isOpen()) {
            // The loop counts fetched rows, so the rest of the selection must be read first or the
            // table would end early.
            d.fetchAll();
            for (int r = 0; r < d.fetchedCount(); ++r) {
                QStringList line;
                for (const ui::GridColumn& c : model->columns()) {
                    // Values are read by row and column number, which leaves the user's current
                    // row alone. A column with no matching field gives an empty cell, so the
                    // others stay under their headings.
                    const int f = d.fieldIndex(c.field);
                    line << (f < 0 ? QString() : db::Dataset::displayText(d.valueAt(r, f), d.column(f).type));
                }
                rows.push_back(line);
            }
        }
        office::Docx doc;
        doc.create();
        office::Docx::PageSetup page;
        page.landscape = true;
        // 42.5 points is about 15 mm on either side, which leaves the wide table more room.
        page.leftPt = 42.5;
        page.rightPt = 42.5;
        doc.setPageSetup(page);
        doc.appendParagraph({office::Docx::Run{windowTitle(), false, true}}, office::Docx::Align::Center, 12);
        doc.appendTable(rows, true, 9);
        path = office::scratchFileName(QStringLiteral("Журнал учета консультаций"), QStringLiteral(".docx"));
        QString error;
        if (!doc.saveAs(path, &error)) {
            // Cleared on failure so that the caller doesn't take the name of an unwritten file for
            // a result.
            path.clear();
            ui::messages().error(error);
            return;
        }
        office::openInDefaultProgram(path);
    });
    return path;
}

bool Tkonsult_form::eventFilter(QObject* watched, QEvent* e)
{
    // A press of a mouse button or key comes before the choice it leads to, so TYP_OBR still has
    // its old value here. The event isn't swallowed and goes on to the box.
    if (watched == DBLookupTYP_OBR && (e->type() == QEvent::MouseButtonPress || e->type() == QEvent::KeyPress))
        questionOwn_ = logic_.questionIsOwn();
    if ((watched == DateTimePicker1 || watched == DateTimePicker2) && e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            applyClicked();
            // Enter is used up here, so it doesn't travel on to the dialog and press a default
            // button.
            return true;
        }
    }
    return QDialog::eventFilter(watched, e);
}

// The way out for the exit button and the other ways of rejecting the dialog. First the focused
// editor is stored, then the logic posts and closes; if either fails, QDialog::done() isn't
// reached and the window stays open with the record.
void Tkonsult_form::done(int r)
{
    if (!ui::Binder::storeFocused())
        return;
    if (!ui::runGuarded([this] { logic_.closing(); }))
        return;
    QDialog::done(r);
}

} // namespace inspections

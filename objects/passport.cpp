/*
 * Edits one building's safety passport, a row of OB_PASPORT_OBJ, in a two-tab dialog.
 * PassportLogic picks the row to open, creates, deletes and posts it, and TPKB_FORM puts widgets
 * over the same dataset. Bound controls write their columns through the Binder, while the type
 * list goes through chooseType and the grey fields are filled from the current object by
 * showRecord. The dataset and SQL statements belong to the shared data module, so statements are
 * closed after use and focused input is stored before the row is printed, deleted or closed.
 */
#include "objects/passport.h"

#include "objects/passportreports.h"
#include "platform/ui/binder.h"
#include "platform/ui/messages.h"
#include "platform/ui/widgets.h"
#include "platform/ui/windowfit.h"
#include "shell/datamodule.h"
#include "shell/global.h"
#include "shell/launch.h"
#include "shell/routines.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QVBoxLayout>

namespace objects {

namespace {

// The open check comes first, so recNo is asked only of an open dataset. A negative record number
// counts as having no current row.
bool hasRow(const db::Dataset& d) { return d.isOpen() && d.recNo() >= 0; }

// A column the dataset doesn't have gives an empty string instead of a lookup by an unknown name.
// A null value also ends up as empty text, so callers can't tell the two apart.
QString text(const db::Dataset& d, const char* field)
{
    return d.hasField(QString::fromLatin1(field)) ? d.value(QString::fromLatin1(field)).toString() : QString();
}

// The answer lists differ mainly in the grammatical ending of the last word, which has to agree
// with the noun in the caption. Pick the list by that noun when adding a question.
const QStringList kHasNot{QStringLiteral("имеется"), QStringLiteral("отсутствует")};
const QStringList kHasNotBrokenF{QStringLiteral("имеется"), QStringLiteral("отсутствует"), QStringLiteral("неисправна")};
const QStringList kHasNotBrokenN{QStringLiteral("имеется"), QStringLiteral("отсутствует"), QStringLiteral("неисправно")};
// The leading single space is a selectable blank answer, for a building where the type question
// doesn't apply.
const QStringList kWireF{QStringLiteral(" "), QStringLiteral("проводная"), QStringLiteral("беспроводная"),
                         QStringLiteral("беспроводная по радиоканалу ЗЕМК России")};
const QStringList kSupplied{QStringLiteral("имеется"), QStringLiteral("отсутствует"),
                            QStringLiteral("обеспечены не в полном объеме")};

// The object columns a new passport copies (object column, passport column).
const std::pair<const char*, const char*> kCopied[] = {
    {"CAPITAL_OGRAGDEN", "CAPITAL_OGRAGDEN"},
    {"METAL_DOOR", "METAL_DOOR"},
    {"PROTECTION_OBJCT", "PROTECTION_OBJ"},
    {"VIDEO_OBJCT", "VIDEO_OBJ"},
    {"SIGNALLING_POLICE", "SIGNALLING_POLICE"},
    {"POLICE_BUTTON", "POLICE_BUTTON"},
    {"WATTER_SUPPLY", "WATTER_SUPPLY"},
    {"ALARM_IN_FIRE_STATION", "ALARM_IN_FIRE_STATION"},
    {"TEL_IN_FIRE_STATION", "TEL_IN_FIRE_STATION"},
    {"EVACUATION_WAY_STATE", "EVACUATION_WAY_STATE"},
    {"RESPERATORY_APPRATUS", "RESPERATORY_APPRATUS"},
    {"STRETCHER", "STRETCHER"},
    {"PRIM", "PRIM"},
};

} // namespace

// The table is built on the first call and lives until the program ends, so references and
// pointers into it stay valid. Each entry's field is both the passport column the combo is bound
// to and the suffix of the combo's object name.
const QList<PassportChoice>& passportChoices()
{
    static const QList<PassportChoice> list{
        {QStringLiteral("STATUS_OBJ"), QStringLiteral("11.Текущее состояние здания(корпуса):"),
         {QStringLiteral("находится в исправном состоянии"), QStringLiteral("признано ветхим"),
          QStringLiteral("нуждается в реконструкции"), QStringLiteral("находится в аварийном состоянии")}},
        {QStringLiteral("CAPITAL_OGRAGDEN"), QStringLiteral("12.Капитальное ограждение территории здания"), kHasNot},
        {QStringLiteral("METAL_DOOR"), QStringLiteral("13.Наличие металлических входных дверей в здании"), kHasNot},
        {QStringLiteral("PROTECTION_OBJ"), QStringLiteral("14.Физическая охрана здания или каждого корпуса"), kHasNot},
        {QStringLiteral("VIDEO_OBJ"), QStringLiteral("15.Видеонаблюдение территории и помещений для здания"), kHasNot},
        {QStringLiteral("SIGNALLING_FIRE"), QStringLiteral("17.Автоматическая пожарная сигнализация"), kHasNotBrokenF},
        {QStringLiteral("TYPE_SIGNALLING_FIRE"), QStringLiteral("18.Тип автоматической пожарной сигнализации"), kWireF},
        {QStringLiteral("SIGNALLING_POLICE"), QStringLiteral("19.Охранная сигнализация в здании(корпусе)"),
         kHasNotBrokenN},
        {QStringLiteral("POLICE_BUTTON"), QStringLiteral("20.Кнопка экстренного вызова милиции в здании"),
         kHasNotBrokenF},
        {QStringLiteral("SYSTEM_EVAC"), QStringLiteral("21.Система оповещения и управления эвакуацией людей"),
         kHasNotBrokenF},
        {QStringLiteral("TYPE_SYSTEM_EVAC"), QStringLiteral("22.Тип системы оповещения и управления эвакуацией людей"),
         kWireF},
        {QStringLiteral("ALARM_IN_FIRE_STATION"),
         QStringLiteral("23.Вывод сигнала о срабатывании систем противопожарной защиты в подразделение пожарной охраны"),
         {QStringLiteral("имеется"), QStringLiteral("отсутствует"), QStringLiteral("неисправен")}},
        {QStringLiteral("SPOSOB_ALARM_IN_FIRE_STATION"), QStringLiteral("24.Способ вывода сигнала"),
         {QStringLiteral(" "), QStringLiteral("проводной"), QStringLiteral("беспроводной"),
          QStringLiteral("беспроводной по радиоканалу ЗЕМК России")}},
        {QStringLiteral("TEL_IN_FIRE_STATION"),
         QStringLiteral("26.Прямая телефонная связь с подразделением пожарной охраны"), kHasNotBrokenF},
        {QStringLiteral("OUT_WATTER_SUPPLY"), QStringLiteral("27.Наружное противопожарное водоснобжение здания(корпуса)"),
         kHasNotBrokenN},
        {QStringLiteral("WATTER_SUPPLY"), QStringLiteral("28.Внутреннее противопожарное водоснабжение здания(корпуса)"),
         kHasNotBrokenN},
        {QStringLiteral("EVACUATION_WAY_STATE"), QStringLiteral("29.Состояние эвакуационных путей и выходов в зданиии"),
         {QStringLiteral("соответствует"), QStringLiteral("не соответствует")}},
        {QStringLiteral("RESPERATORY_APPRATUS"),
         QStringLiteral("30.Обеспеченность персонала средствами индивидуальной защиты органов дыхания"), kSupplied},
        {QStringLiteral("STRETCHER"),
         QStringLiteral("31.Обеспеченность персонала носилками для эвакуации маломобильных пациентов"), kSupplied},
    };
    return list;
}

// Linear search by column name, with nullptr for an unknown one. The window's constructor uses the
// result unchecked, so a field listed there must have an entry in passportChoices.
const PassportChoice* passportChoice(const QString& field)
{
    for (const PassportChoice& c : passportChoices())
        if (c.field == field)
            return &c;
    return nullptr;
}

// These TYPE_OBJECT ids are group headings in the type list. They are drawn bold and grey, and
// chooseType refuses to store them.
bool isPassportTypeHeader(int id) { return id == 1 || id == 7 || id == 14 || id == 18; }

// Reads the type list in display order through the shared IBSQL_main statement, which is closed
// before new SQL is set and again after the last row. The resulting order matters, because the
// combo and the logic address types by position.
QList<PassportType> loadPassportTypes(TDataModule1& dm)
{
    QList<PassportType> out;
    db::Statement& q = dm.IBSQL_main;
    q.close();
    q.setSql(QStringLiteral("select ID, PID, TEXT from TYPE_OBJECT order by OB, ID"));
    q.execute();
    while (!q.eof()) {
        const QString t = q.value(2).toString();
        // Rows with blank text are left out, so a position in the list is not the row's position
        // in the query.
        if (!t.trimmed().isEmpty()) {
            PassportType p;
            p.id = q.value(0).toInt();
            const int pid = q.value(1).toInt();
            p.header = isPassportTypeHeader(p.id);
            // Children are marked by a dash: text "X" with PID 1 becomes " - X", while with PID 0
            // it stays "X". A null PID converts to 0 and so counts as top level. Id 24 is shown
            // without the dash whatever its parent is.
            p.text = (pid == 0 || p.id == 24) ? t : QStringLiteral(" - ") + t;
            out << p;
        }
        q.next();
    }
    q.close();
    return out;
}

// ---------------------------------------------------------------- logic

PassportLogic::PassportLogic(TDataModule1& dm, const QVariantMap& options) : dm_(dm)
{
    // ID_RAION is read only together with UNI, since the passport is looked up by the pair.
    // Without UNI both keys stay unset and Range_zap falls back to the current object.
    if (options.contains(QStringLiteral("UNI"))) {
        keyRaion_ = options.value(QStringLiteral("ID_RAION"));
        keyUni_ = options.value(QStringLiteral("UNI"));
    }
    // The list is loaded once per logic object, so positions handed to the window stay valid for
    // its whole life.
    types_ = loadPassportTypes(dm);
    Range_zap();
}

db::Dataset& PassportLogic::passports() const { return dm_.ds(QStringLiteral("OB_PASPORT_OBJ")); }
db::Dataset& PassportLogic::obj() const { return dm_.OBJ(); }

// Translates a stored type id into a position in types_, or -1 for a null or unknown id. Null is
// tested first because it would otherwise convert to 0 and be compared as a real id.
int PassportLogic::typeIndex(const QVariant& id) const
{
    if (id.isNull() || !id.isValid())
        return -1;
    for (int i = 0; i < types_.size(); ++i)
        if (types_[i].id == id.toInt())
            return i;
    return -1;
}

// Opens the passport dataset in one of three ways: by the explicit key, by the current object, or
// with no rows at all. The key wins, so a passport opened by UNI doesn't depend on which object is
// current.
void PassportLogic::Range_zap()
{
    db::Dataset& p = passports();
    if (keyUni_.isValid() && !keyUni_.isNull()) {
        reopen(p, QStringLiteral("select * from OB_PASPORT_OBJ where ID_RAION=:R and UNI=:U"),
               {{QStringLiteral("R"), keyRaion_}, {QStringLiteral("U"), keyUni_}});
        return;
    }
    db::Dataset& o = obj();
    const bool objectContext = Global.Tag == 10 || Global.Tag == 70;
    if (!objectContext || !hasRow(o)) {
        // The condition 1=0 matches nothing, which leaves an open dataset with its columns but no
        // row. Bound controls still have fields to attach to, and hasRow reports false.
        reopen(p, QStringLiteral("select * from OB_PASPORT_OBJ where 1=0"));
        return;
    }
    // The object's first passport.
    reopen(p,
           QStringLiteral("select first 1 * from OB_PASPORT_OBJ where ID_RAION=:R and OBJCT_COD=:O order by UNI"),
           {{QStringLiteral("R"), o.value(QStringLiteral("ID_RAION"))},
            {QStringLiteral("O"), o.value(QStringLiteral("OBJCT_COD"))}});
}

// Creates and posts a passport for the current object, prefilled from the object's columns and the
// organisation's address. The missing-object error is thrown before an id is taken or the dataset
// is touched.
void PassportLogic::NEW_ZAP()
{
    db::Dataset& o = obj();
    if (!hasRow(o))
        throw db::Error(QStringLiteral("Нет текущего объекта."));
    db::Dataset& p = passports();
    p.checkBrowse();
    const qint64 uni = dm_.NextGenId(QStringLiteral("GEN_OB_PASPORT_OBJ"));
    QString address;
    const QString inn = text(o, "INN").trimmed();
    if (!inn.isEmpty()) {
        db::Statement& q = dm_.IBSQL_main;
        q.close();
        // The organisation is found by INN; if several rows share it, the lowest ID_RAION and COD
        // win. The loop below reads nine values, so its bound must change together with this
        // column list.
        q.setSql(QStringLiteral("select first 1 SUBIEKT_RF, NAME_RAION, NAME_GOROD, POCHT_INDEX, NAME_PUNKT, UR_ADR, "
                                "NOM_DOM, NOM_KORPUS, NOM_KVARTIRA from OB_ORGANIZ where INN=:INN order by ID_RAION, COD"));
        q.setParam(QStringLiteral("INN"), inn);
        q.execute();
        if (!q.eof()) {
            QStringList parts;
            for (int i = 0; i < 9; ++i)
                parts << q.value(i).toString();
            // Empty parts are kept, so they leave extra spaces: "A", "" and "B" join as "A", two
            // spaces, "B". Even a row with nine empty columns gives eight spaces, which still
            // counts as a non-empty address.
            address = parts.join(QLatin1Char(' '));
        }
        q.close();
    }
    withoutScrollCheck(p, [&] { p.append(); });
    p.field(QStringLiteral("ID_RAION")) = o.value(QStringLiteral("ID_RAION"));
    p.field(QStringLiteral("UNI")) = uni;
    p.field(QStringLiteral("OBJCT_COD")) = o.value(QStringLiteral("OBJCT_COD"));
    p.field(QStringLiteral("COD_IDENT")) = o.value(QStringLiteral("COD_IDENT"));
    // Only non-empty object values are copied; for the rest the new row keeps whatever append gave
    // it. The pairs exist because two names differ between the tables, for example VIDEO_OBJCT
    // goes to VIDEO_OBJ.
    for (const auto& [from, to] : kCopied) {
        const QString v = text(o, from);
        if (!v.isEmpty())
            p.field(QString::fromLatin1(to)) = v;
    }
    p.field(QStringLiteral("FAM")) = Global.who_rab;
    if (!address.isEmpty())
        p.field(QStringLiteral("ADRESURLICO")) = address;
    p.post();
    // The keys are remembered only after the post succeeds. From then on Range_zap reopens this
    // very passport instead of the object's first one.
    keyRaion_ = p.value(QStringLiteral("ID_RAION"));
    keyUni_ = uni;
}

// Returns the position the list should stand on, and the caller compares it with what it passed
// in. Equal means the choice was handled in place; different means a heading was refused and the
// selection has to move.
int PassportLogic::chooseType(int index)
{
    if (index < 0 || index >= types_.size())
        return index;
    if (types_[index].header) {
        ui::messages().spravka(kPassportHeaderRefused);
        // A heading at position 0 gives 1, the first row beneath it. A heading in the last
        // position has nothing after it, so its own index comes back. Nothing is written to the
        // passport in either case.
        return index + 1 < types_.size() ? index + 1 : index;
    }
    db::Dataset& p = passports();
    if (!hasRow(p))
        return index;
    // Writing only on a real change keeps a repeated choice, or Enter on the same row, from
    // putting the record into edit mode. Null needs its own test because it converts to 0, which
    // alone doesn't tell an unset type from id 0.
    if (p.value(QStringLiteral("TYPE_OBJ")).toInt() != types_[index].id || p.value(QStringLiteral("TYPE_OBJ")).isNull()) {
        if (!p.editing())
            p.edit();
        p.field(QStringLiteral("TYPE_OBJ")) = types_[index].id;
    }
    return index;
}

// Returns true only when the row is gone and the dataset closed, which tells the window it may
// close. No current row or a refused question returns false and leaves everything as it was.
bool PassportLogic::deleteClicked()
{
    db::Dataset& p = passports();
    if (!hasRow(p))
        return false;
    if (!ui::messages().question(QStringLiteral("Удалить запись?"), QStringLiteral("Внимание")))
        return false;
    withoutScrollCheck(p, [&] {
        // A row still being inserted has not been posted, so it is cancelled; a posted one is
        // removed from the table.
        if (p.state() == db::DataSetState::Insert)
            p.cancel();
        else
            p.remove();
    });
    p.close();
    return true;
}

void PassportLogic::chooseInspector()
{
    db::Dataset& p = passports();
    if (hasRow(p))
        ChooseInspector(p, QStringLiteral("FAM"));
}

// Finishes the passport when the window closes. The check runs while the row is still current, and
// the post must come before close so that pending edits are written. An exception from either step
// leaves the dataset open.
void PassportLogic::closing()
{
    db::Dataset& p = passports();
    if (hasRow(p))
        dm_.CheckRecord(p);
    if (p.editing())
        p.post();
    p.close();
}

// NAME of the reference row whose COD is the object's column; empty for none.
QString PassportLogic::referenceName(const char* table, const char* column) const
{
    const db::Dataset& o = obj();
    if (!hasRow(o) || o.value(QString::fromLatin1(column)).isNull())
        return {};
    // Uses IBSQL_main2 rather than the IBSQL_main that the type list and NEW_ZAP work with, so a
    // lookup during a refresh doesn't disturb them.
    db::Statement& q = dm_.IBSQL_main2;
    q.close();
    // A table name can't be a query parameter, so it is joined into the text; callers must pass
    // fixed names only, as the two below do. The code value goes in as a parameter.
    q.setSql(QStringLiteral("select NAME from ") + QString::fromLatin1(table) + QStringLiteral(" where COD=:C"));
    q.setParam(QStringLiteral("C"), o.value(QString::fromLatin1(column)));
    q.execute();
    const QString s = q.eof() ? QString() : q.value(0).toString();
    q.close();
    return s;
}

QString PassportLogic::ownershipText() const { return referenceName("AGS_SOB", "SOBSTV"); }

QString PassportLogic::legalFormText() const { return referenceName("AGS_VID_OB", "VID_ORG"); }

// The three parts are always joined with spaces, so street "Mira", house "5" and no block give
// "Mira 5" with a trailing space.
QString PassportLogic::addressText() const
{
    const db::Dataset& o = obj();
    if (!hasRow(o))
        return {};
    return text(o, "STREET_NAME") + QLatin1Char(' ') + text(o, "DOM") + QLatin1Char(' ') + text(o, "KORP");
}

// ---------------------------------------------------------------- window

namespace {

// Makes a grey read-only field for data of the object rather than the passport. It isn't bound to
// a column: showRecord has to fill it.
QLineEdit* shownValue(const char* name, QWidget* parent)
{
    QLineEdit* e = ui::edit(QString::fromLatin1(name), parent);
    e->setReadOnly(true);
    QPalette pal = e->palette();
    pal.setColor(QPalette::Base, QColor(0xE1, 0xE1, 0xE1));
    e->setPalette(pal);
    return e;
}

// Enter and Esc in the type list run the same guard as a choice.
class TypeKeys : public QObject {
public:
    // The form is the filter's Qt parent and deletes it, so the plain form pointer doesn't outlive
    // its target.
    TypeKeys(TPKB_FORM* form) : QObject(form), form_(form) {}
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::KeyPress) {
            const int k = static_cast<QKeyEvent*>(e)->key();
            if (k == Qt::Key_Return || k == Qt::Key_Enter || k == Qt::Key_Escape) {
                form_->typeActivated(form_->ComboTYPE->currentIndex());
                // Esc is swallowed here, so it doesn't travel on and dismiss the dialog. Enter is
                // passed on for its normal handling after the guard has run.
                return k == Qt::Key_Escape;
            }
        }
        return QObject::eventFilter(o, e);
    }

private:
    TPKB_FORM* form_;
};

} // namespace

// The logic is built before the body runs, so the passport dataset is already open when controls
// are bound. DataModule1 must exist by then.
TPKB_FORM::TPKB_FORM(const QVariantMap& options, QWidget* parent)
    : RecordDialog(parent), logic_(*DataModule1, options)
{
    setObjectName(QStringLiteral("PKB_FORM"));
    setWindowTitle(QStringLiteral("Паспорт комплексной безопасности учреждения (заполняется для объектов МКБ)"));
    db::DataSource* src = &DataModule1->src(QStringLiteral("DS_OB_PASPORT_OBJ"));
    const ui::ScrolledWindow parts = ui::scrolledWithCommands(this, Qt::BottomEdge);
    auto* top = new QVBoxLayout(parts.content);
    auto* strip = new QHBoxLayout;
    strip->addWidget(ui::caption(QStringLiteral("Объект"), this));
    LabelObject = ui::wrappedLabel(QStringLiteral("LabelObject"), this);
    QFont bold = LabelObject->font();
    bold.setBold(true);
    LabelObject->setFont(bold);
    strip->addWidget(LabelObject, 1);
    top->addLayout(strip);

    Pages = new QTabWidget(this);
    Pages->setObjectName(QStringLiteral("Pages"));
    auto* operative = new QWidget(Pages);
    operative->setObjectName(QStringLiteral("TabOperative"));
    auto* passport = new QWidget(Pages);
    passport->setObjectName(QStringLiteral("TabPassport"));
    Pages->addTab(operative, QStringLiteral("Оперативные сведения"));
    Pages->addTab(passport, QStringLiteral("Паспорт безопасности"));
    top->addWidget(Pages, 1);

    // Builds one question as a caption and a bound combo, and leaves placing them to the caller.
    // The combo is also kept in choiceBoxes_, where choiceBox finds it by its name, "Combo" plus
    // the column.
    auto choice = [&](const QString& field, QWidget* page) {
        const PassportChoice* c = passportChoice(field);
        QComboBox* box = ui::combo(QStringLiteral("Combo") + field, page, 24);
        box->addItems(c->values);
        ui::Binder::bind(box, src, field);
        choiceBoxes_ << box;
        return std::make_pair(ui::caption(c->caption, page), box);
    };
    auto number = [&](const char* name, const char* field, QWidget* page) {
        QLineEdit* e = ui::edit(QString::fromLatin1(name), page, 9);
        e->setMaximumWidth(90);
        ui::Binder::bind(e, src, QString::fromLatin1(field));
        return e;
    };

    // "Оперативные сведения": head counts, alarms and their output.
    auto* og = new QGridLayout(operative);
    // Counts grid rows: the label uses r and the last widget of the row uses r++, so a new row
    // must follow the same pattern or it lands on top of another.
    int r = 0;
    DBEditPATIENTS = number("DBEditPATIENTS", "PATIENTS", operative);
    DBEditSTAFFS = number("DBEditSTAFFS", "STAFFS", operative);
    og->addWidget(ui::caption(QStringLiteral("7.Численность граждан, пациентов"), operative), r, 0);
    auto* heads = new QHBoxLayout;
    heads->addWidget(DBEditPATIENTS);
    heads->addWidget(ui::caption(QStringLiteral("численность персонала"), operative));
    heads->addWidget(DBEditSTAFFS);
    heads->addStretch(1);
    og->addLayout(heads, r++, 1);
    for (const char* f : {"SIGNALLING_FIRE", "TYPE_SIGNALLING_FIRE", "SYSTEM_EVAC", "TYPE_SYSTEM_EVAC",
                          "ALARM_IN_FIRE_STATION", "SPOSOB_ALARM_IN_FIRE_STATION"}) {
        auto [label, box] = choice(QString::fromLatin1(f), operative);
        og->addWidget(label, r, 0);
        og->addWidget(box, r++, 1);
    }
    og->addWidget(ui::caption(QStringLiteral("25.Количество срабатываний систем ППЗ (из них ложных):"), operative), r, 0);
    auto* alarms = new QGridLayout;
    const char* alarmRows[][3] = {{"проводная", "KOLSRSYSPRZ_PR", "KOLSRSYSPRZ_PRL"},
                                  {"беспроводная", "KOLSRSYSPRZ_BPR", "KOLSRSYSPRZ_BPRL"},
                                  {"по радиоканалу ЗЕМК России", "KOLSRSYSPRZ_BPRZEMK", "KOLSRSYSPRZ_BPRZEMKL"}};
    for (int i = 0; i < 3; ++i) {
        // The row titles are Cyrillic and need UTF-8 decoding, unlike the ASCII column names,
        // which go through Latin-1.
        alarms->addWidget(ui::caption(QString::fromUtf8(alarmRows[i][0]), operative), i, 0);
        // The name is the column with a prefix: the first row gives DBEditKOLSRSYSPRZ_PR, and its
        // false-alarm box DBEditKOLSRSYSPRZ_PRL. The temporary byte array lives until the call
        // ends, which is long enough because the name is turned into a QString inside.
        alarms->addWidget(number((QByteArray("DBEdit") + alarmRows[i][1]).constData(), alarmRows[i][1], operative), i, 1);
        alarms->addWidget(ui::caption(QStringLiteral("из них ложных"), operative), i, 2);
        alarms->addWidget(number((QByteArray("DBEdit") + alarmRows[i][2]).constData(), alarmRows[i][2], operative), i, 3);
    }
    alarms->setColumnStretch(4, 1);
    og->addLayout(alarms, r++, 1);
    {
        auto [label, box] = choice(QStringLiteral("TEL_IN_FIRE_STATION"), operative);
        og->addWidget(label, r, 0);
        og->addWidget(box, r++, 1);
    }
    DBEditDATE_SOOB = new ui::DateEdit(operative);
    DBEditDATE_SOOB->setObjectName(QStringLiteral("DBEditDATE_SOOB"));
    DBEditDATE_SOOB->setMaximumWidth(110);
    ui::Binder::bind(DBEditDATE_SOOB, src, QStringLiteral("DATE_SOOB"));
    og->addWidget(ui::caption(QStringLiteral("Дата обновлений сведений"), operative), r, 0);
    og->addWidget(DBEditDATE_SOOB, r++, 1, Qt::AlignLeft);
    DBEditFAM = ui::edit(QStringLiteral("DBEditFAM"), operative);
    // The inspector's name can't be typed in; it is set when a passport is created or through the
    // button beside it.
    ui::Binder::bind(DBEditFAM, src, QStringLiteral("FAM"))->setReadOnly(true);
    BtnInspector = actionButton(QStringLiteral("BtnInspector"), QStringLiteral("ФИО инспектора"), operative,
                                [this] { logic_.chooseInspector(); });
    og->addWidget(BtnInspector, r, 0, Qt::AlignRight);
    og->addWidget(DBEditFAM, r++, 1);
    // Stretching the unused row after the last one takes up spare height and keeps the questions
    // together at the top.
    og->setRowStretch(r, 1);
    og->setColumnStretch(1, 1);

    // "Паспорт безопасности": the type, the object's items and the conditions.
    auto* pg = new QGridLayout(passport);
    r = 0;
    ComboTYPE = ui::combo(QStringLiteral("ComboTYPE"), passport, 40);
    // Items go in exactly in the order of logic_.types(), so a combo index is also an index for
    // chooseType and typeIndex. Sorting or inserting extra items here would store the wrong type.
    for (const PassportType& t : logic_.types())
        ComboTYPE->addItem(t.text, t.id);
    // Headings are only styled and can still be picked; the refusal happens in chooseType. The
    // cast guards the item calls, which need the combo's standard model.
    if (auto* m = qobject_cast<QStandardItemModel*>(ComboTYPE->model()))
        for (int i = 0; i < logic_.types().size(); ++i)
            if (logic_.types()[i].header) {
                QFont f = ComboTYPE->font();
                f.setBold(true);
                m->item(i)->setData(f, Qt::FontRole);
                m->item(i)->setData(QColor(Qt::gray), Qt::ForegroundRole);
            }
    ComboTYPE->installEventFilter(new TypeKeys(this));
    pg->addWidget(ui::caption(QStringLiteral("Тип"), passport), r, 0);
    pg->addWidget(ComboTYPE, r++, 1);
    EditSOBSTV = shownValue("EditSOBSTV", passport);
    EditVID_ORG = shownValue("EditVID_ORG", passport);
    DBEditADRESURLICO = ui::edit(QStringLiteral("DBEditADRESURLICO"), passport, 1000);
    ui::Binder::bind(DBEditADRESURLICO, src, QStringLiteral("ADRESURLICO"));
    EditADDRESS = shownValue("EditADDRESS", passport);
    EditRUKOV = shownValue("EditRUKOV", passport);
    EditCREATE_YEAR = shownValue("EditCREATE_YEAR", passport);
    EditMAJOR_REPEARS = shownValue("EditMAJOR_REPEARS", passport);
    EditETAG = shownValue("EditETAG", passport);
    EditETAG->setToolTip(QStringLiteral("Укажите этажность 1/9, если это требуется"));
    // Of these rows only the legal address belongs to the passport and is editable; the others
    // show object data.
    const std::pair<const char*, QLineEdit*> objectRows[] = {
        {"3.Форма собственности", EditSOBSTV},
        {"4.Организационно-правовая форма", EditVID_ORG},
        {"5.Адрес места нахождения юр. лица", DBEditADRESURLICO},
        {"6.Фактический адрес нахождения здания (корпуса)", EditADDRESS},
        {"8.Руководитель учреждения", EditRUKOV},
    };
    for (const auto& [caption, e] : objectRows) {
        pg->addWidget(ui::caption(QString::fromUtf8(caption), passport), r, 0);
        pg->addWidget(e, r++, 1);
    }
    auto* years = new QHBoxLayout;
    EditCREATE_YEAR->setMaximumWidth(70);
    EditMAJOR_REPEARS->setMaximumWidth(70);
    EditETAG->setMaximumWidth(70);
    years->addWidget(EditCREATE_YEAR);
    years->addWidget(ui::caption(QStringLiteral("10.Год последнего кап. ремонта:"), passport));
    years->addWidget(EditMAJOR_REPEARS);
    years->addWidget(ui::caption(QStringLiteral("16.Этажность"), passport,
                                 QStringLiteral("Укажите этажность 1/9, если это требуется")));
    years->addWidget(EditETAG);
    years->addStretch(1);
    pg->addWidget(ui::caption(QStringLiteral("9.Год постойки:"), passport), r, 0);
    pg->addLayout(years, r++, 1);
    for (const char* f : {"STATUS_OBJ", "CAPITAL_OGRAGDEN", "METAL_DOOR", "PROTECTION_OBJ", "VIDEO_OBJ",
                          "SIGNALLING_POLICE", "POLICE_BUTTON", "OUT_WATTER_SUPPLY", "WATTER_SUPPLY",
                          "EVACUATION_WAY_STATE", "RESPERATORY_APPRATUS", "STRETCHER"}) {
        auto [label, box] = choice(QString::fromLatin1(f), passport);
        pg->addWidget(label, r, 0);
        pg->addWidget(box, r++, 1);
    }
    DBEditDIST_PCH = ui::edit(QStringLiteral("DBEditDIST_PCH"), passport, 12);
    DBEditDIST_PCH->setMaximumWidth(90);
    ui::Binder::bind(DBEditDIST_PCH, src, QStringLiteral("DIST_PCH"));
    pg->addWidget(ui::caption(QStringLiteral("32.Удаленность от ближайшего подразделения пожарной охраны, км"), passport),
                  r, 0);
    pg->addWidget(DBEditDIST_PCH, r++, 1, Qt::AlignLeft);
    DBMemoPRIM = new QPlainTextEdit(passport);
    DBMemoPRIM->setObjectName(QStringLiteral("DBMemoPRIM"));
    DBMemoPRIM->setMaximumHeight(60);
    ui::Binder::bind(DBMemoPRIM, src, QStringLiteral("PRIM"));
    pg->addWidget(ui::caption(QStringLiteral("Примечание"), passport), r, 0);
    pg->addWidget(DBMemoPRIM, r++, 1);
    pg->setColumnStretch(1, 1);

    QBoxLayout* buttons = parts.commands;
    BtnExit = actionButton(QStringLiteral("BtnExit"), QStringLiteral("Выйти"), this, [this] { closeWindow(); });
    BtnPrint = actionButton(QStringLiteral("BtnPrint"), QStringLiteral("Печать"), this, [this] { printClicked(); });
    BtnDelete = actionButton(QStringLiteral("BtnDelete"), QStringLiteral("Удалить"), this, [this] { deleteClicked(); });
    buttons->addWidget(BtnDelete);
    buttons->addStretch(1);
    buttons->addWidget(BtnPrint);
    buttons->addWidget(BtnExit);

    // Qt emits activated only for a user's choice, not for setCurrentIndex, so showRecord can move
    // the selection without writing the type back.
    connect(ComboTYPE, &QComboBox::activated, this, [this](int i) { ui::runGuarded([&] { typeActivated(i); }); });
    // An empty field name is treated as a change of the whole record. Apart from that only
    // TYPE_OBJ needs a refresh, since the type list isn't bound and the other passport columns
    // have bound controls.
    connect(src, &db::DataSource::dataChanged, this, [this](const QString& f) {
        if (f.isEmpty() || f == QLatin1String("TYPE_OBJ"))
            showRecord();
    });
    Pages->setCurrentIndex(1);
    // The dataset was opened before the signal was connected, so the first display has to be
    // requested directly.
    showRecord();
    resize(980, 900);
}

TPKB_FORM::~TPKB_FORM() = default;

// Finds a question's combo by passport column; a column without one gives nullptr.
QComboBox* TPKB_FORM::choiceBox(const QString& field) const
{
    for (QComboBox* b : choiceBoxes_)
        if (b->objectName() == QStringLiteral("Combo") + field)
            return b;
    return nullptr;
}

// Refreshes everything the Binder doesn't handle: the type selection, the title and the grey
// object fields. Without a passport row the type is an invalid value, typeIndex returns -1 and the
// list shows no selection. It may run two reference queries, so it is not free to call.
void TPKB_FORM::showRecord()
{
    db::Dataset& p = logic_.passports();
    const QVariant type = hasRow(p) ? p.value(QStringLiteral("TYPE_OBJ")) : QVariant();
    ComboTYPE->setCurrentIndex(logic_.typeIndex(type));
    ui::showLongText(LabelObject, ObjectTitle(logic_.obj()));
    EditSOBSTV->setText(logic_.ownershipText());
    EditVID_ORG->setText(logic_.legalFormText());
    EditADDRESS->setText(logic_.addressText());
    const db::Dataset& o = logic_.obj();
    EditRUKOV->setText(text(o, "RUKOV"));
    EditCREATE_YEAR->setText(text(o, "CREATE_YEAR"));
    EditMAJOR_REPEARS->setText(text(o, "MAJOR_REPEARS"));
    EditETAG->setText(text(o, "ETAG"));
}

// Both the combo's signal and the key filter arrive here. While the popup is open the call is
// ignored, because the choice isn't final yet.
void TPKB_FORM::typeActivated(int index)
{
    if (index < 0 || ComboTYPE->view()->isVisible())
        return;
    const int to = logic_.chooseType(index);
    // After a refused heading the selection moves to the next row and the list reopens. For
    // heading 0 the user sees row 1 selected, but that type is stored only once it is activated.
    if (to != index) {
        ComboTYPE->setCurrentIndex(to);
        ComboTYPE->showPopup();
    }
}

// The focused control is stored first, and a refusal there stops the deletion before the question
// is asked. On success the dataset is already closed, so the window must not go on working with
// the row.
void TPKB_FORM::deleteClicked()
{
    if (!ui::Binder::storeFocused())
        return;
    if (logic_.deleteClicked())
        closeNow();
}

// Needs a current passport and accepted input in the focused control. Input is stored before
// checkBrowse, so the value being typed belongs to the record when that call deals with it.
void TPKB_FORM::printClicked()
{
    db::Dataset& p = logic_.passports();
    if (!hasRow(p))
        return;
    if (!ui::Binder::storeFocused())
        return;
    p.checkBrowse();
    const QVariant raion = p.value(QStringLiteral("ID_RAION"));
    // The print window is opened by name and gets its settings through the options. The district
    // comes from the passport row itself, not from the current object.
    OpenContext ctx;
    ctx.caption = QStringLiteral("Печать обобщеных сведений ПКБ");
    ctx.options.insert(QStringLiteral("report"), QStringLiteral("register"));
    ctx.options.insert(QStringLiteral("singleObject"), true);
    ctx.options.insert(QStringLiteral("ID_RAION"), raion);
    ctx.options.insert(QStringLiteral("raionName"), passportDepartmentName(raion));
    openWindow(QStringLiteral("TFmWait"), ctx);
}

// Returning false keeps the window open when the focused input is not accepted. True is returned
// only after closing() has posted the row and closed the dataset, so an exception there doesn't
// let the window go.
bool TPKB_FORM::mayClose()
{
    if (!ui::Binder::storeFocused())
        return false;
    logic_.closing();
    return true;
}

void registerPassportWindow()
{
    registerWindowOpener(QStringLiteral("TPKB_FORM"), [](const OpenContext& ctx) {
        ui::runGuarded([&] {
            // The dialog lives on the stack of this call, and the callback holds a reference to
            // it. The callback must therefore run before finishWindowLaunch returns.
            TPKB_FORM f(ctx.options, QApplication::activeWindow());
            finishWindowLaunch(ctx, &f, &f.logic().passports(), [&f] {
                // The new passport is created before the refresh, because showRecord reads the
                // type from the current row.
                f.logic().NEW_ZAP();
                f.showRecord();
                f.Pages->setCurrentIndex(1);
            });
        });
    });
}

} // namespace objects

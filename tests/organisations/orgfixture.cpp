/*
 * Prepares the database state that the organisation tests start from and gives them a way to read
 * back what was really committed. Constructing OrgEnv starts the data module, logs in, remembers
 * who logged in, then writes reference rows and finally the organisations, so a test begins with a
 * filled register. Writes go through the application's own data module, while otherConnection
 * reads over a separate connection. INNs are computed from fixed leading digits instead of being
 * stored, so seeding and tests arrive at the same number by calling the same function.
 */
#include "tests/organisations/orgfixture.h"

#include "documents/check_digits.h"
#include "platform/db/statement.h"
#include "shell/datamodule.h"
#include "shell/global.h"
#include "shell/login.h"

#include <QPushButton>
#include <QLineEdit>

namespace orgtest {

// Completes the leading digits with check digits by trying each ending in turn and returning the
// first that InnIsValid accepts. The search has no random part, so equal leading digits give an
// equal INN on every call, which innOf relies on. If no ending passes, the result is an empty
// string.
QString validInn(const QString& leading)
{
    // Nine leading digits make a ten-digit INN with one check digit; any other length is treated
    // as lacking two, as in the twelve-digit INN of an individual. So "770112345" has 10
    // candidates, and "7604123456" has 100.
    const int missing = leading.size() == 9 ? 1 : 2;
    const int tries = missing == 1 ? 10 : 100;
    for (int i = 0; i < tries; ++i) {
        // Padding to the width of the missing part keeps the length right: with two digits
        // missing, i = 7 adds "07", not "7". The marker is filled before the join, so the leading
        // digits are not scanned for markers.
        const QString inn = leading + QStringLiteral("%1").arg(i, missing, 10, QLatin1Char('0'));
        if (docs::InnIsValid(inn))
            return inn;
    }
    return {};
}

// Tests call this to get the INN of a seeded organisation, and seedOrganisations stores the same
// result. A code without a case yields an empty string, so a new seeded organisation needs a case
// here as well as its row.
QString OrgEnv::innOf(int cod)
{
    switch (cod) {
    case kZveroboy:
        return validInn(QStringLiteral("770112345"));
    case kTeploset:
        return validInn(QStringLiteral("760400001"));
    case kDecoy:
        return validInn(QStringLiteral("760400002"));
    // The one entry with ten leading digits: this organisation is a sole proprietor, so its INN
    // has twelve digits.
    case kOrlov:
        return validInn(QStringLiteral("7604123456"));
    case kArtagnan:
        return validInn(QStringLiteral("770198765"));
    case kHospital:
        return validInn(QStringLiteral("760500001"));
    case kOtherDept:
        return validInn(QStringLiteral("770155555"));
    case kMontazh:
        return validInn(QStringLiteral("760611111"));
    case kFree:
        return validInn(QStringLiteral("760622222"));
    default:
        return {};
    }
}

// The order matters. The data module must be running before anything is written through it, and
// inspector_ is taken after the login because the seeded rows store it in EDIT_US as their author.
OrgEnv::OrgEnv() : env_(std::make_unique<testing_support::AppEnv>(true))
{
    env_->startDataModule();
    login(testing_support::AppEnv::kInspectorPassword);
    inspector_ = Global.who_rab;
    seedReferences();
    seedOrganisations();
}

OrgEnv::~OrgEnv() = default;

void OrgEnv::login(const char* password)
{
    LoginLogic l;
    l.activate();
    l.submit(QString::fromLatin1(password));
}

// Runs on the application's own data module, with values bound by name; the QVariantMap keys are
// the parameter names without the colon.
void OrgEnv::exec(const QString& sql, const QVariantMap& params) { DataModule1->execWrite(sql, params); }

// Returns the first column of the first row, or an invalid QVariant when the query finds nothing;
// the tests' stored() tells presence from absence by exactly that. Being a separate connection
// with its own transaction, it does not see changes the application has yet to commit, so a
// passing check proves they were committed. The documents flag picks the documents database
// instead of the main one.
QVariant OrgEnv::otherConnection(const QString& sql, const QVariantMap& params, bool documents)
{
    db::ConnectParams p;
    p.path = documents ? env_->docsPath() : env_->mainPath();
    db::Database d(p);
    d.connect();
    QVariant out;
    {
        // The inner scope destroys the statement and then the transaction before the connection
        // they use is closed.
        db::Transaction t(d);
        db::Statement st(d, t, sql);
        for (auto it = params.begin(); it != params.end(); ++it)
            st.setParam(it.key(), it.value());
        st.execute();
        if (!st.eof())
            out = st.value(0);
        st.close();
        t.commit();
    }
    d.disconnect();
    return out;
}

void OrgEnv::seedReferences()
{
    // Only what the data does not have yet.
    auto missing = [](const QString& table, const QString& key, const QVariant& v) {
        // Table and column names cannot be bound as parameters, so they are joined into the text;
        // only the key value is bound.
        db::Statement q(DataModule1->IBDatabase_main, DataModule1->IBTransaction1,
                        QStringLiteral("select count(*) from ") + table + QStringLiteral(" where ") + key +
                            QStringLiteral("=:K"));
        q.setParam(QStringLiteral("K"), v);
        q.execute();
        return q.value(0).toInt() == 0;
    };
    struct Kind {
        int cod;
        const char* name;
        const char* descrip;
        int id;
    };
    // The organisations seeded later use codes 4 to 6 in VID and 7, 8, 9, 10 and 20 in
    // VID_ORGANIZ1, so those codes must stay in this list.
    for (const Kind& k : std::initializer_list<Kind>{
             {4, "ЮЛ", "Юридическое лицо", 4},
             {5, "ОП", "Обособленное подразделение юридического лица", 5},
             {6, "ИП", "Индивидуальный предприниматель", 6},
             {7, "Управляющая организация МЖФ", "", 1},
             {8, "Товарищество собственников жилья", "", 2},
             {9, "Жилищно-строительный кооператив", "", 3},
             {10, "Коммерческая организация", "", 7},
             {14, "Государственное (муниципальное) учреждение", "", 8},
             {17, "Прочие организации", "", 9},
             {20, "Организация торговли", "", 10}})
        if (missing(QStringLiteral("AGS_ORGANIZ"), QStringLiteral("COD"), k.cod))
            exec(QStringLiteral("insert into AGS_ORGANIZ (COD, NAME, DESCRIP, ID) values (:C, :N, :D, :I)"),
                 {{"C", k.cod}, {"N", QString::fromUtf8(k.name)}, {"D", QString::fromUtf8(k.descrip)}, {"I", k.id}});
    struct Named {
        int cod;
        const char* name;
        int id;
    };
    // Codes 12, 13 and 15 are the ones the seeded organisations carry in VID_ORG_FORMA.
    for (const Named& f : std::initializer_list<Named>{{12, "Общество с ограниченной ответственностью", 5},
                                                       {13, "Акционерное общество", 6},
                                                       {15, "Государственное бюджетное учреждение", 7}})
        if (missing(QStringLiteral("AGS_VID_OB"), QStringLiteral("COD"), f.cod))
            exec(QStringLiteral("insert into AGS_VID_OB (COD, NAME, ID) values (:C, :N, :I)"),
                 {{"C", f.cod}, {"N", QString::fromUtf8(f.name)}, {"I", f.id}});
    // Reuses Named for its code and name; the id of 0 is not written, as this insert has no ID
    // column.
    for (const Named& l : std::initializer_list<Named>{{1, "НОР", 0}, {2, "Обеспечение ПБ", 0}})
        if (missing(QStringLiteral("AGS_VID_LICENCE"), QStringLiteral("COD"), l.cod))
            exec(QStringLiteral("insert into AGS_VID_LICENCE (COD, NAME) values (:C, :N)"),
                 {{"C", l.cod}, {"N", QString::fromUtf8(l.name)}});
    struct Okved {
        int id;
        const char* cod;
        const char* name;
    };
    // Presence is tested by the text code, not by ID: if "52.11" already exists under another ID,
    // that row is kept and 990001 is not added.
    for (const Okved& o : std::initializer_list<Okved>{
             {990001, "52.11", "Розничная торговля в неспециализированных магазинах"},
             {990002, "52.12", "Прочая розничная торговля в неспециализированных магазинах"},
             {990003, "70.32", "Управление эксплуатацией жилого фонда"}})
        if (missing(QStringLiteral("OKVED"), QStringLiteral("COD"), QString::fromLatin1(o.cod)))
            exec(QStringLiteral("insert into OKVED (ID, COD, NAME) values (:I, :C, :N)"),
                 {{"I", o.id}, {"C", QString::fromLatin1(o.cod)}, {"N", QString::fromUtf8(o.name)}});
    // Unlike the reference rows above, the two streets are inserted without first checking whether
    // they exist.
    exec(QStringLiteral("insert into NADR (ADMRN_COD, UNI, ADR_NAME, INFOM_UT, OCATD) values (123001, 990001, "
                        "'Тестовая', 'г. Ярославль', '78401990000')"));
    exec(QStringLiteral("insert into NADR (ADMRN_COD, UNI, ADR_NAME, INFOM_UT, OCATD) values (123001, 990002, "
                        "'Садовая', 'с. Красное', '78401990001')"));
}

// Writes the row directly, past the register's own checks, which lets a test store two
// organisations with one INN. The department is fixed at 123001 and the author is the logged-in
// inspector, so the register treats the row as the user's own. A type of 0 is stored as null.
void OrgEnv::addOrganisation(int cod, const QString& name, const QString& inn, int vid, int type)
{
    exec(QStringLiteral("insert into OB_ORGANIZ (ID_RAION, COD, NAME, INN, VID, VID_ORGANIZ1, EDIT_US) values "
                        "(123001, :C, :N, :INN, :V, :T, :E)"),
         {{"C", cod}, {"N", name}, {"INN", inn}, {"V", vid}, {"T", type == 0 ? QVariant() : QVariant(type)},
          {"E", inspector_}});
}

void OrgEnv::seedOrganisations()
{
    const QString sql = QStringLiteral(
        "insert into OB_ORGANIZ (ID_RAION, COD, NAME, NAME_SOCR, VID, VID_ORGANIZ1, VID_ORG_FORMA, INN, KPP, OGRN, "
        "DAT_REG, SOST, FIO_RUK, NAME_RUK, OTCH_RUK, TEL_RUK, KOD_GORODA, FAX, EMAIL, POCHT_INDEX, SUBIEKT_RF, "
        "NAME_GOROD, UR_ADR, NOM_DOM, NOM_KVARTIRA, MAIN_VID_DEYAT, OKBAD_O, ORGAN_REG, EDIT_US) values "
        "(:RAION, :COD, :NAME, :SOCR, :VID, :TYP, :FORMA, :INN, :KPP, :OGRN, :DAT, :SOST, :FAM, :IM, :OT, :TEL, "
        ":KOD, :FAX, :MAIL, :IDX, :SUBJ, :GOROD, :UL, :DOM, :KV, :VED, :OKBAD, :ORGAN, :EDIT)");
    // In typ and forma, 0 stands for "not set" and is written as null. byOther marks a row whose
    // author is someone other than the logged-in inspector.
    struct Org {
        int cod;
        const char* name;
        const char* socr;
        int vid;
        int typ;
        int forma;
        const char* kpp;
        const char* ogrn;
        const char* fam;
        const char* im;
        const char* ot;
        const char* tel;
        const char* kod;
        const char* fax;
        const char* ul;
        const char* dom;
        const char* ved;
        const char* okbad;
        bool byOther;
    };
    // Some names are chosen for their characters. "Теплосеть 100%" and "Теплосеть 1005" differ
    // where a per cent sign left as a LIKE wildcard would match both, and "Д'Артаньян" holds an
    // apostrophe that would end a quoted SQL literal.
    const Org rows[] = {
        {kZveroboy, "Общество с ограниченной ответственностью \"Зверобой-Север\"", "ООО \"Зверобой-Север\"", 4, 7, 12,
         "760401001", "1027600000011", "Кузнецов", "Иван", "Петрович", "72-14-05", "4852", "72-14-06",
         "ул. Свободы", "12", "Управление эксплуатацией жилого фонда", "52.11|52.12|", false},
        {kTeploset, "АО \"Теплосеть 100%\"", "АО \"Теплосеть\"", 4, 8, 13, "760402001", "1037600000022",
         "Смирнова", "Ольга", "Николаевна", "30-11-22", "4852", "", "пр-т Ленина", "5",
         "Производство и распределение пара и горячей воды", "", false},
        {kDecoy, "ООО \"Теплосеть 1005\"", "ООО \"Теплосеть 1005\"", 4, 10, 12, "760403001", "1047600000033",
         "Васильев", "Олег", "Игоревич", "45-45-45", "4852", "", "ул. Большая Октябрьская", "77",
         "Ремонт тепловых сетей", "", false},
        {kOrlov, "ИП Орлов Сергей Викторович", "ИП Орлов С.В.", 6, 9, 0, "", "304760400000044", "Орлов", "Сергей",
         "Викторович", "8-910-000-11-22", "", "", "ул. Чкалова", "3", "Розничная торговля", "", false},
        {kArtagnan, "ООО \"Д'Артаньян\"", "ООО \"Д'Артаньян\"", 4, 20, 0, "770101001", "1027700000055",
         "Дюма", "Александр", "", "495-111-22-33", "", "", "ул. Мушкетёров", "1", "Торговля", "", true},
        {kHospital, "ГБУЗ ЯО \"Городская больница №2\"", "ГБУЗ ЯО \"ГБ №2\"", 5, 0, 15, "760405001",
         "1027600000066", "Иванова", "Мария", "Сергеевна", "44-00-01", "4852", "44-00-02", "ул. Больничная", "8",
         "Деятельность больничных организаций", "", false},
        {kMontazh, "ООО \"Пожтехмонтаж\"", "ООО \"Пожтехмонтаж\"", 4, 10, 12, "760406001", "1027600000077",
         "Лебедев", "Антон", "Павлович", "25-25-25", "4852", "25-25-26", "Тутаевское шоссе", "31",
         "Монтаж систем пожарной автоматики", "", false},
        {kFree, "ООО \"Свободная торговля\"", "ООО \"Свободная торговля\"", 4, 20, 12, "760407001",
         "1027600000088", "Новиков", "Денис", "Олегович", "11-22-33", "4852", "", "ул. Некрасова", "40",
         "Оптовая торговля", "", false},
    };
    for (const Org& o : rows) {
        // An empty okbad becomes null, whereas other empty texts, such as a missing fax, are
        // stored as empty strings. A filled one lists codes each closed by a bar: "52.11|52.12|"
        // names two, both present in OKVED.
        QVariantMap p{{"RAION", testing_support::AppEnv::kDemoRaion},
                      {"COD", o.cod},
                      {"NAME", QString::fromUtf8(o.name)},
                      {"SOCR", QString::fromUtf8(o.socr)},
                      {"VID", o.vid},
                      {"TYP", o.typ == 0 ? QVariant() : QVariant(o.typ)},
                      {"FORMA", o.forma == 0 ? QVariant() : QVariant(o.forma)},
                      {"INN", innOf(o.cod)},
                      {"KPP", QString::fromLatin1(o.kpp)},
                      {"OGRN", QString::fromLatin1(o.ogrn)},
                      {"DAT", QDate(2003, 2, 14)},
                      {"SOST", QStringLiteral("Действующее")},
                      {"FAM", QString::fromUtf8(o.fam)},
                      {"IM", QString::fromUtf8(o.im)},
                      {"OT", QString::fromUtf8(o.ot)},
                      {"TEL", QString::fromUtf8(o.tel)},
                      {"KOD", QString::fromUtf8(o.kod)},
                      {"FAX", QString::fromUtf8(o.fax)},
                      {"MAIL", QStringLiteral("office@example.ru")},
                      {"IDX", QStringLiteral("150000")},
                      {"SUBJ", QStringLiteral("Ярославская обл.")},
                      {"GOROD", QStringLiteral("г. Ярославль")},
                      {"UL", QString::fromUtf8(o.ul)},
                      {"DOM", QString::fromUtf8(o.dom)},
                      {"KV", QVariant()},
                      {"VED", QString::fromUtf8(o.ved)},
                      {"OKBAD", QString::fromUtf8(o.okbad).isEmpty() ? QVariant() : QVariant(QString::fromUtf8(o.okbad))},
                      {"ORGAN", QStringLiteral("Межрайонная ИФНС России №7 по Ярославской области")},
                      {"EDIT", o.byOther ? QStringLiteral("Сидоров С.С.") : inspector_}};
        exec(sql, p);
    }
    // The same register in another department.
    exec(QStringLiteral("insert into OB_ORGANIZ (ID_RAION, COD, NAME, INN, VID, VID_ORGANIZ1, EDIT_US) values "
                        "(123002, :C, 'ООО \"Соседи\"', :INN, 4, 7, 'Соседов С.С.')"),
         {{"C", kOtherDept}, {"INN", innOf(kOtherDept)}});
    // Licences of the mounting firm.
    exec(QStringLiteral("insert into OB_ORG_LICENCE (ID_RAION, UNI, INN, NAME_ORG, VID_DEYAT, NOM_LIC, D_AKRED, "
                        "SROK_AKRED) values (0, 990001, :INN, 'ООО \"Пожтехмонтаж\"', 2, '7-Б/00123', "
                        "'2011-03-15', 'бессрочно')"),
         {{"INN", innOf(kMontazh)}});
    // A second licence under the same INN but with the other activity code, so this firm has two.
    // Licences are tied to it by INN alone and carry ID_RAION 0 instead of a department's number.
    exec(QStringLiteral("insert into OB_ORG_LICENCE (ID_RAION, UNI, INN, NAME_ORG, VID_DEYAT, NOM_LIC, D_AKRED, "
                        "SROK_AKRED) values (0, 990002, :INN, 'ООО \"Пожтехмонтаж\"', 1, '7-НОР/0456', "
                        "'2012-09-01', 'до 01.09.2017')"),
         {{"INN", innOf(kMontazh)}});
}

} // namespace orgtest

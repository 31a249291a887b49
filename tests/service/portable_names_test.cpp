// What the field writes naming an organisation by its INN or an inspector by
// the short name comes back naming that organisation or inspector as the
// office names them now. Over a copy the program built: the office corrects
// an INN or renames an inspector while the copy is out, or the copy corrects
// an INN in its own register; the field gives the organisation or the
// inspector to an object's card, or brings a case against the organisation;
// the program's own transfer carries it. A value naming a register row the
// office no longer has, or one the copy made, refuses the document.
#include "organisations/orginn.h"
#include "schema/ownership.h"
#include "service/portablechanges.h"
#include "shell/inspectors.h"
#include "tests/service/portable_built_fixture.h"

#include <gtest/gtest.h>

using namespace portable;
using namespace portable_testing;

namespace {

// Organisations of the demonstration department's register, (COD, INN), that no record names.
constexpr int kKindergarten = 2;
const QString kKindergartenInn = QStringLiteral("2311052333");
constexpr int kHospital = 3;
const QString kHospitalInn = QStringLiteral("2309028171");
// An inspector of the department: her password and short name.
const QString kInspector = QStringLiteral("2222");
const QString kInspectorName = QStringLiteral("Шевченко О.И.");

class PortableNames : public PortableBuilt {
protected:
    // The register's save of an organisation's corrected INN in a database:
    // every record of the department naming it follows, in the same write.
    void correctInn(const Side& side, int cod, const QString& from, const QString& to) const
    {
        db::Database& d = side.database();
        db::inTransaction(d, db::ReadCommitted | db::RecVersion | db::NoWait, [&](db::Transaction& t) {
            orgs::carryOrganisationInn(d, t, kRaion, cod, from, to, [] { return QStringList(); });
            db::Statement q(d, t, QStringLiteral("update OB_ORGANIZ set INN=:I where ID_RAION=:R and COD=:C"));
            q.setParam(QStringLiteral("I"), to);
            q.setParam(QStringLiteral("R"), kRaion);
            q.setParam(QStringLiteral("C"), cod);
            q.execute();
        });
    }
    // The inspectors' window's save of a corrected surname in a database.
    void renameInspector(const Side& side, const QString& password, const QString& surname,
                         const QString& shortName) const
    {
        db::Database& d = side.database();
        db::inTransaction(d, db::ReadCommitted | db::RecVersion | db::NoWait, [&](db::Transaction& t) {
            const QString old = side.text(QStringLiteral("select TMP from FIO where ID_RAION=:R and F_PASSWORD=:P"),
                                          with({{"P", password}}));
            carryInspectorName(d, t, kRaion, password, old, shortName);
            db::Statement q(d, t, QStringLiteral("update FIO set FAM=:F, TMP=:T where ID_RAION=:R and F_PASSWORD=:P"));
            q.setParam(QStringLiteral("F"), surname);
            q.setParam(QStringLiteral("T"), shortName);
            q.setParam(QStringLiteral("R"), kRaion);
            q.setParam(QStringLiteral("P"), password);
            q.execute();
        });
    }
    // The object card's save in the field: the organisation and the inspector chosen.
    void giveObject(const QString& object, const QVariant& inn, const QVariant& inspector) const
    {
        if (inn.isValid())
            field_.exec(QStringLiteral("update OBJCT set INN=:I where ID_RAION=:R and COD_IDENT=:C"),
                        with({{"I", inn}, {"C", object}}));
        if (inspector.isValid())
            field_.exec(QStringLiteral("update OBJCT set INSPEK=:F where ID_RAION=:R and COD_IDENT=:C"),
                        with({{"F", inspector}, {"C", object}}));
    }
    // An act written in the field on the object: its card goes with it.
    void fieldAct(const QString& object, const QString& number) const
    {
        field_.exec(QStringLiteral("insert into OB_ACT (ID_RAION, UNI, COD_IDENT, BLANC_NOM, DAT, FAM) values "
                                   "(:R, :U, :C, :N, current_date, 'Шевченко О.И.')"),
                    with({{"U", field_.key("GEN_OB_ACT_ID")}, {"C", object}, {"N", number}}));
    }
    // A case brought in the field against the organisation of that INN.
    qint64 fieldCase(const QString& object, const QString& inn) const
    {
        const qint64 uni = newCase(field_, object, field_.caseNumber(year()), 1);
        field_.exec(QStringLiteral("update OB_ADMDELO set INN=:I where ID_RAION=:R and COD=:U"),
                    with({{"I", inn}, {"U", uni}}));
        return uni;
    }
    QString officeObject(const QString& number, const char* column) const
    {
        return office_.text(QStringLiteral("select ") + QString::fromLatin1(column) +
                                QStringLiteral(" from OBJCT where ID_RAION=:R and COD_IDENT=:C"),
                            with({{"C", number}}));
    }
    // The demonstration objects of the department (not the stores) that
    // neither the inspector nor the organisation has: giving them is a change.
    QStringList demoObjects(const QString& inn) const
    {
        return field_
            .text(QStringLiteral("select list(COD_IDENT, '|') from (select COD_IDENT from OBJCT where ID_RAION=:R and "
                                 "OBJCT_NAME not in (:A, :B) and INSPEK is distinct from :F and INN is distinct from :I "
                                 "order by OBJCT_COD)"),
                  with({{"A", kStoreA}, {"B", kStoreB}, {"F", kInspectorName}, {"I", inn}}))
            .split(QLatin1Char('|'));
    }
    // How many records of the department the register's deletion counts for the INN.
    qint64 namingInOffice(const QString& inn) const
    {
        qint64 n = 0;
        db::Database& d = office_.database();
        db::inTransaction(d, db::ReadCommitted | db::RecVersion | db::Wait, [&](db::Transaction& t) {
            for (const db::Database::OwnedCount& c :
                 schema::countNamingRows(d, t, schema::organisationInnColumns(), {kRaion}, inn))
                n += c.count;
        });
        return n;
    }
};

// The office corrects an organisation's INN and renames an inspector while
// the copy is out; the field, whose register still has the old INN and name,
// gives both to a store's card and brings a case against the organisation.
// Both arrive naming the organisation and the inspector as the office does,
// the register counts them, and nothing stays behind in the copy for it.
// The field edits the act again: the second transfer keeps the names.
TEST_F(PortableNames, ANameTheOfficeChangedWhileTheCopyWasOutArrivesAsTheOfficeNamesItNow)
{
    const QString corrected = QStringLiteral("2311052390");
    correctInn(office_, kKindergarten, kKindergartenInn, corrected);
    renameInspector(office_, kInspector, QStringLiteral("Коваль"), QStringLiteral("Коваль О.И."));
    const QString a = numberOf(field_, kStoreA);
    const QString b = numberOf(field_, kStoreB);
    giveObject(a, kKindergartenInn, kInspectorName);
    fieldAct(a, QStringLiteral("ПОЛЕ-А"));
    const qint64 fieldCaseKey = fieldCase(b, kKindergartenInn);
    ASSERT_NE(fieldCaseKey, 0);
    const qint64 namedBefore = namingInOffice(corrected);

    const Carried c = carry();
    EXPECT_EQ(c.report, QString());
    EXPECT_EQ(c.counters.actsAdded, 1);
    EXPECT_EQ(c.counters.protocolsAdded, 1);
    EXPECT_EQ(c.clashes, QStringList{});
    EXPECT_EQ(officeObject(a, "INN"), corrected);
    EXPECT_EQ(officeObject(a, "INSPEK"), QStringLiteral("Коваль О.И."));
    EXPECT_EQ(inOffice(QStringLiteral("select count(*) from OB_ADMDELO D join OB_ADMPR C on C.ID_RAION=D.ID_RAION and "
                                      "C.UNI=D.COD where D.ID_RAION=:R and C.COD_IDENT=:C and D.INN=:I"),
                       {{"C", b}, {"I", corrected}}),
              1);
    EXPECT_EQ(namingInOffice(kKindergartenInn), 0);
    EXPECT_EQ(namingInOffice(corrected), namedBefore + 2);
    EXPECT_EQ(inOffice(QStringLiteral("select count(*) from OBJCT where ID_RAION=:R and INSPEK=:F"),
                       {{"F", kInspectorName}}),
              0);
    for (const QString& item : leftBehind())
        EXPECT_FALSE(item.contains(kStoreA)) << item.toStdString();

    // Edited again in the field: carried as a change of the same act, the names kept.
    field_.exec(QStringLiteral("update OB_ACT set PRIM='уточнено' where ID_RAION=:R and BLANC_NOM='ПОЛЕ-А'"), with({}));
    field_.exec(QStringLiteral("update OBJCT set TELEFON='222-33-44' where ID_RAION=:R and COD_IDENT=:C"),
                with({{"C", a}}));
    const Carried again = carry({QStringLiteral("ПОЛЕ-А")});
    EXPECT_EQ(again.report, QStringLiteral(" Акт № ПОЛЕ-А - документ уже был перенесён ранее и обновлён в основной базе;"));
    EXPECT_EQ(again.clashes, QStringList{});
    EXPECT_EQ(officeObject(a, "INN") + QLatin1Char('|') + officeObject(a, "INSPEK") + QLatin1Char('|') +
                  officeObject(a, "TELEFON"),
              corrected + QStringLiteral("|Коваль О.И.|222-33-44"));
    EXPECT_EQ(listed(), QStringList{});
}

// The copy corrects an organisation's INN in its own register and gives it
// to a store's card: the card arrives naming the INN the office has for it;
// the register's correction stays in the copy and is named as it is now.
TEST_F(PortableNames, AnInnCorrectedInTheCopyStaysThereAndTheCarriedCardNamesTheOfficesInn)
{
    const QString fieldInn = QStringLiteral("2311052391");
    correctInn(field_, kKindergarten, kKindergartenInn, fieldInn);
    const QString a = numberOf(field_, kStoreA);
    giveObject(a, fieldInn, QVariant());
    fieldAct(a, QStringLiteral("ПОЛЕ-А"));

    const Carried c = carry();
    EXPECT_EQ(c.report, QString());
    EXPECT_EQ(c.counters.actsAdded, 1);
    EXPECT_EQ(officeObject(a, "INN"), kKindergartenInn);
    EXPECT_EQ(office_.text(QStringLiteral("select INN from OB_ORGANIZ where ID_RAION=:R and COD=:C"),
                           with({{"C", kKindergarten}})),
              kKindergartenInn);
    EXPECT_EQ(inOffice(QStringLiteral("select count(*) from OBJCT where INN=:I"), {{"I", fieldInn}}), 0);
    const QStringList behind = leftBehind();
    EXPECT_TRUE(behind.join(QLatin1Char('|')).contains(QStringLiteral("реестр ЮЛ/ИП"))) << behind.join('|').toStdString();
    for (const QString& item : behind)
        EXPECT_FALSE(item.contains(kStoreA)) << item.toStdString();
    EXPECT_EQ(field_.text(QStringLiteral("select INN from OBJCT where ID_RAION=:R and COD_IDENT=:C"), with({{"C", a}})),
              fieldInn);
}

// A value naming a register row the office no longer has (an organisation
// deleted, an inspector whose password was changed there) or one the copy
// made refuses the document in words that name it; the document stays
// marked, and nothing of it reaches the office. A value the register of the
// copy does not hold (typed by hand) is carried as it stands.
TEST_F(PortableNames, AValueNamingARowTheOfficeHasNotGotRefusesTheDocumentNamingIt)
{
    // The office gives the hospital's objects no organisation, then deletes it from the register.
    office_.exec(QStringLiteral("update OBJCT set INN=null where ID_RAION=:R and INN=:I"), with({{"I", kHospitalInn}}));
    ASSERT_EQ(namingInOffice(kHospitalInn), 0);
    office_.exec(QStringLiteral("delete from OB_ORGANIZ where ID_RAION=:R and COD=:C"), with({{"C", kHospital}}));
    office_.exec(QStringLiteral("update FIO set F_PASSWORD='2223' where ID_RAION=:R and F_PASSWORD=:P"),
                 with({{"P", kInspector}}));
    const QString madeInField = QStringLiteral("2311099995");
    field_.exec(QStringLiteral("insert into OB_ORGANIZ (ID_RAION, COD, NAME, INN, VID) values (:R, :C, 'ООО «Поле»', :I, 4)"),
                with({{"C", field_.key("GEN_OB_ORGANIZ")}, {"I", madeInField}}));
    struct Case {
        const char* act;
        QVariant inn, inspector;
        QString line; // what the refusal says; empty: carried
    };
    const std::vector<Case> cases = {
        {"ПОЛЕ-УДАЛЕНА", kHospitalInn, {},
         QStringLiteral("INN: организация с ИНН ") + kHospitalInn +
             QStringLiteral(" удалена из реестра ЮЛ/ИП основной базы;")},
        {"ПОЛЕ-НОВАЯ", madeInField, {},
         QStringLiteral("INN: организация с ИНН ") + madeInField +
             QStringLiteral(" добавлена в реестр ЮЛ/ИП мобильной базы и в основную базу не переносится;")},
        {"ПОЛЕ-ПАРОЛЬ", {}, kInspectorName,
         QStringLiteral("INSPEK: инспектора «Шевченко О.И.» нет в основной базе: он удалён или там изменён его "
                        "пароль;")},
        {"ПОЛЕ-ВРУЧНУЮ", QStringLiteral("2311000000"), {}, QString()},
    };
    std::vector<QString> objects;
    const QStringList demo = demoObjects(kHospitalInn);
    ASSERT_GE(demo.size(), qsizetype(cases.size()));
    for (size_t i = 0; i < cases.size(); ++i) {
        objects.push_back(demo[qsizetype(i)]);
        giveObject(objects.back(), cases[i].inn, cases[i].inspector);
        fieldAct(objects.back(), QString::fromUtf8(cases[i].act));
    }

    const Carried c = carry();
    EXPECT_EQ(c.counters.actsNotAdded, 3) << c.report.toStdString();
    EXPECT_EQ(c.counters.actsAdded, 1) << c.report.toStdString();
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& k = cases[i];
        const QString act = QString::fromUtf8(k.act);
        SCOPED_TRACE(k.act);
        if (k.line.isEmpty()) {
            EXPECT_FALSE(c.report.contains(act)) << c.report.toStdString();
            EXPECT_EQ(officeObject(objects[i], "INN"), k.inn.toString());
            continue;
        }
        const qsizetype at = c.report.indexOf(QStringLiteral(" Акт № ") + act + QStringLiteral(" не перенесён: "));
        ASSERT_GE(at, 0) << c.report.toStdString();
        const qsizetype end = c.report.indexOf(QLatin1Char(';'), at);
        EXPECT_TRUE(c.report.mid(at, end - at + 1).endsWith(k.line)) << c.report.toStdString();
        EXPECT_EQ(inOffice(QStringLiteral("select count(*) from OB_ACT where BLANC_NOM=:N"), {{"N", act}}), 0);
        EXPECT_TRUE(listed().contains(QStringLiteral("OB_ACT:") + act));
    }
}

// A copy that recorded nothing at its build cannot tell its register's rows
// for the office's: a value the office's register still holds is carried as
// it stands, one it no longer holds refuses the document in words that say why.
TEST_F(PortableNames, ACopyThatRecordedNothingCarriesOnlyWhatTheOfficeStillNames)
{
    field_.exec(QStringLiteral("delete from MOBILE_BUILT"));
    correctInn(office_, kKindergarten, kKindergartenInn, QStringLiteral("2311052390"));
    const QString a = numberOf(field_, kStoreA);
    const QString b = numberOf(field_, kStoreB);
    giveObject(a, kKindergartenInn, QVariant());
    fieldAct(a, QStringLiteral("ПОЛЕ-А"));
    giveObject(b, kHospitalInn, kInspectorName);
    fieldAct(b, QStringLiteral("ПОЛЕ-Б"));

    const Carried c = carry();
    EXPECT_EQ(c.counters.actsAdded, 1) << c.report.toStdString();
    EXPECT_TRUE(c.report.contains(QStringLiteral(" Акт № ПОЛЕ-А не перенесён: ")) &&
                c.report.contains(QStringLiteral("INN: организации с ИНН ") + kKindergartenInn +
                                  QStringLiteral(" нет в реестре ЮЛ/ИП основной базы, а мобильная база сформирована без "
                                                 "записи её исходного состояния;")))
        << c.report.toStdString();
    EXPECT_EQ(officeObject(b, "INN") + QLatin1Char('|') + officeObject(b, "INSPEK"),
              kHospitalInn + QLatin1Char('|') + kInspectorName);
    EXPECT_EQ(inOffice(QStringLiteral("select count(*) from OBJCT where INN=:I"), {{"I", kKindergartenInn}}), 0);
}

} // namespace

// A case and what belongs to it, as two inspectors on one database meet
// them: the case's record, an appeal and a ground are added only while their
// case and object are stored, and what is added to a case while its deletion
// is asked goes with it; the organisation a case is brought against is
// stored only while the register has it.
#include "adminpractice/admcase.h"
#include "adminpractice/appeals.h"
#include "adminpractice/determination.h"
#include "adminpractice/grounds.h"
#include "adminpractice/partycopy.h"
#include "inspections/letters.h"
#include "shell/datamodule.h"
#include "shell/global.h"
#include "shell/pickers.h"
#include "tests/adminpractice/case_fixture.h"

#include <functional>
#include <tuple>

using namespace acttest;
using namespace adminpractice;

namespace {

const QString kCaseGone =
    QStringLiteral("Дело, к которому относится запись, удалил другой пользователь. Запись не сохранена.");
const QString kObjectGone =
    QStringLiteral("Объект, к которому относится запись, удалил другой пользователь. Запись не сохранена.");

class CaseOwnership : public CaseTest {
public:
    using CaseTest::dm;
    using CaseTest::on;
    qint64 stored(const QString& sql, int uni)
    {
        return testing_support::seenElsewhere(dm(), sql, {{QStringLiteral("R"), kOwn}, {QStringLiteral("U"), uni}})
            .toLongLong();
    }
    qint64 caseStored(int uni)
    {
        return stored(QStringLiteral("select count(*) from OB_ADMPR where ID_RAION=:R and UNI=:U"), uni);
    }
    // The representations made from the case number nom of the school.
    qint64 representations(int nom)
    {
        return stored(QStringLiteral("select count(*) from OB_PRED where ID_RAION=:R and COD_IDENT='1721001' and "
                                     "COD_P=1 and N_ADM=:U"),
                      nom);
    }
    // The SQL of a representation of the school's case number :N sent in the year :G.
    static QString representationSql()
    {
        return QStringLiteral("insert into OB_PRED (ID_RAION, UNI, COD_P, COD_IDENT, N_ADM, TYP_NADZOR, GOD, DAT_S) "
                              "values (:R, :U, 1, '1721001', :N, 1, :G, current_date)");
    }
};

// What the user is told when a case keeps its representations.
QString keptByRepresentations(int count)
{
    return QStringLiteral("Данное ДАП НЕЛЬЗЯ удалить, т.к.\rс ним связано:\r Представлений: ") +
           QString::number(count);
}

struct Addition {
    const char* name;
    const char* gone;   // what another user deletes: "case" or "object"
    const char* count;  // the rows of the addition's table for the case (:R, :U) or object
    void (*add)(AdmCaseLogic&);
};

const Addition kAdditions[] = {
    // A protocol, resolution or determination opened makes the case's record.
    {"CaseRecord", "case", "select count(*) from OB_ADMDELO where ID_RAION=:R and COD=:U",
     [](AdmCaseLogic& c) { c.NEW_DELO(); }},
    {"Appeal", "case", "select count(*) from OB_ADMGALOB where ID_RAION=:R and COD=:U",
     [](AdmCaseLogic& c) { AppealsLogic(c).create(); }},
    {"Ground", "object", "select count(*) from OB_POVOD where ID_RAION=:R and COD_IDENT='1721001' and coalesce(UNI, 0)<>:U",
     [](AdmCaseLogic& c) {
         // The grounds window's "initiate" on a report of a person.
         GroundsLogic w(c);
         w.open();
         w.source = 4;
         w.decide(1, [](GroundCardLogic&) { ADD_FAILURE() << "the card of a refused ground was shown"; });
     }},
};

class CaseOwnerGone : public CaseOwnership, public ::testing::WithParamInterface<Addition> {};

TEST_P(CaseOwnerGone, TheAdditionIsRefusedInItsOwnersWordsAndNothingIsStored)
{
    const Addition& a = GetParam();
    openObject(kSchool);
    const int uni = addCase({.nom = 3, .datV = QDate::currentDate()});
    auto card = on(uni);
    const QString count = QString::fromLatin1(a.count);
    const qint64 before = stored(count, uni);
    if (QLatin1String(a.gone) == QLatin1String("case"))
        testing_support::writtenElsewhere(
            dm(),
            {QStringLiteral("delete from OB_ADMDELO where ID_RAION=:R and COD=:U"),
             QStringLiteral("delete from OB_ADMGALOB where ID_RAION=:R and COD=:U"),
             QStringLiteral("delete from OB_ADMPR where ID_RAION=:R and UNI=:U")},
            {{QStringLiteral("R"), kOwn}, {QStringLiteral("U"), uni}});
    else
        testing_support::writtenElsewhere(dm(), {QStringLiteral("delete from OBJCT where ID_RAION=:R and COD_IDENT=:C")},
                                          {{QStringLiteral("R"), kOwn}, {QStringLiteral("C"), kSchool}});
    messages().said.clear();
    QStringList told;
    try {
        a.add(*card);
    } catch (const db::Abort&) {
    } catch (const db::Error& e) {
        told << e.message();
    }
    told << warnings() << errors();
    const QString expected = QLatin1String(a.gone) == QLatin1String("case") ? kCaseGone : kObjectGone;
    EXPECT_TRUE(told.contains(expected)) << told.join(QLatin1Char('\n')).toStdString();
    for (const QString& q : questions())
        EXPECT_FALSE(q.contains(QStringLiteral("Загрузить сохранённые значения"))) << q.toStdString();
    EXPECT_EQ(stored(count, uni), QLatin1String(a.gone) == QLatin1String("case") ? 0 : before);
}

INSTANTIATE_TEST_SUITE_P(Additions, CaseOwnerGone, ::testing::ValuesIn(kAdditions),
                         [](const auto& info) { return std::string(info.param.name); });

// An appeal and a violation stored by another user while "Удалить запись?"
// is up go with the case: nothing is left naming a case that is gone.
TEST_F(CaseOwnership, WhatIsAddedToACaseWhileItsDeletionIsAskedGoesWithIt)
{
    const int keep = addCase({.nom = 1, .datV = QDate::currentDate()});
    const int gone = addCase({.nom = 2, .datV = QDate::currentDate()});
    auto card = on(gone);
    answer({true});
    messages().whileAsked = [&] {
        testing_support::writtenElsewhere(
            dm(),
            {QStringLiteral("insert into OB_ADMGALOB (ID_RAION, UNI, COD, DAT, VID_GALOB) values (:R, 7401, :U, "
                            "'2014-05-01', 1)"),
             QStringLiteral("insert into ADMP_NAR (ID_RAION, UNI, COD, NUM_PP, NAIMEN) values (:R, 7402, :U, 1, "
                            "'Нарушение')")},
            {{QStringLiteral("R"), kOwn}, {QStringLiteral("U"), gone}});
    };
    EXPECT_EQ(card->deleteCase(), AdmCaseLogic::Deleted::Deleted);
    EXPECT_EQ(dependants(gone), 0);
    EXPECT_EQ(stored(QStringLiteral("select count(*) from OB_ADMPR where ID_RAION=:R and UNI=:U"), gone), 0);
    EXPECT_EQ(stored(QStringLiteral("select count(*) from OB_ADMPR where ID_RAION=:R and UNI=:U"), keep), 1);
}

// A representation made from a case another user deleted while the card
// still showed it is refused in the case's words, and nothing is stored.
TEST_F(CaseOwnership, ARepresentationOfACaseAnotherUserDeletedIsRefused)
{
    openObject(kSchool);
    const int uni = addCase({.nom = 3, .datV = QDate::currentDate()});
    auto card = on(uni);
    Global.Tag = 60;
    inspections::PapersLogic papers(dm(), inspections::Paper::Representation);
    papers.OpenLookups(true);
    papers.Range_zap();
    testing_support::writtenElsewhere(dm(),
                                      {QStringLiteral("delete from OB_ADMDELO where ID_RAION=:R and COD=:U"),
                                       QStringLiteral("delete from OB_ADMPR where ID_RAION=:R and UNI=:U")},
                                      {{QStringLiteral("R"), kOwn}, {QStringLiteral("U"), uni}});
    messages().said.clear();
    QStringList told;
    try {
        papers.NEW_ZAP();
    } catch (const db::Abort&) {
    } catch (const db::Error& e) {
        told << e.message();
    }
    told << warnings() << errors();
    EXPECT_TRUE(told.contains(kCaseGone)) << told.join(QLatin1Char('\n')).toStdString();
    EXPECT_FALSE(papers.papers().editing());
    EXPECT_EQ(representations(3), 0);
}

// A case keeps the representations made from it: its deletion is refused
// before the question, listing them. Of two cases under one number, a
// representation keeps only the one whose year it was sent in.
TEST_F(CaseOwnership, ACaseWithARepresentationIsKept)
{
    openObject(kSchool);
    const int earlier = addCase({.nom = 5, .datV = QDate::currentDate(), .nomGod = 2013});
    const int later = addCase({.nom = 5, .datV = QDate::currentDate(), .nomGod = 2014});
    exec(representationSql(), {{QStringLiteral("R"), kOwn}, {QStringLiteral("U"), 7701}, {QStringLiteral("N"), 5},
                               {QStringLiteral("G"), 2014}});
    exec(representationSql(), {{QStringLiteral("R"), kOwn}, {QStringLiteral("U"), 7702}, {QStringLiteral("N"), 5},
                               {QStringLiteral("G"), 2015}});
    {
        auto card = on(later);
        EXPECT_EQ(card->deleteCase(), adminpractice::AdmCaseLogic::Deleted::Nothing);
        EXPECT_TRUE(questions().isEmpty());
        EXPECT_EQ(spravki(), QStringList{keptByRepresentations(2)});
        EXPECT_EQ(caseStored(later), 1);
    }
    messages().said.clear();
    auto card = on(earlier);
    answer({true});
    EXPECT_NE(card->deleteCase(), adminpractice::AdmCaseLogic::Deleted::Nothing);
    EXPECT_EQ(questions(), QStringList{QStringLiteral("Удалить запись?")});
    EXPECT_EQ(caseStored(earlier), 0);
    EXPECT_EQ(representations(5), 2);
}

// A representation another user makes from the case while "Удалить запись?"
// is up keeps the case: "Да" is refused, listing it, and the case keeps its
// record and violations.
TEST_F(CaseOwnership, ACaseIsNotDeletedWhenARepresentationCameWhileAsked)
{
    openObject(kSchool);
    const int uni = addCase({.nom = 4, .datV = QDate::currentDate(), .nomGod = QDate::currentDate().year()});
    addDependants(uni);
    const qint64 dependantsBefore = dependants(uni);
    auto card = on(uni);
    answer({true});
    messages().whileAsked = [&] {
        testing_support::writtenElsewhere(dm(), {representationSql()},
                                          {{QStringLiteral("R"), kOwn},
                                           {QStringLiteral("U"), 7801},
                                           {QStringLiteral("N"), 4},
                                           {QStringLiteral("G"), QDate::currentDate().year()}});
    };
    EXPECT_EQ(card->deleteCase(), adminpractice::AdmCaseLogic::Deleted::Nothing);
    EXPECT_EQ(questions(), QStringList{QStringLiteral("Удалить запись?")});
    EXPECT_EQ(spravki(), QStringList{keptByRepresentations(1)});
    EXPECT_EQ(caseStored(uni), 1);
    EXPECT_EQ(dependants(uni), dependantsBefore);
    EXPECT_EQ(representations(4), 1);
}

// A case's record naming an INN the register never had is saved as long as
// it keeps it, and so is a legal entity's INN the register never had typed
// by hand or copied from another case of the object. Then the organisation
// the case is brought against is chosen from the register ("Информация по
// другим ЮЛ"), and another user deletes it from the register before the card
// copies it: the card says it is not found, and the record, saved as the
// window closes, is refused in words that say why, keeping the choice, and
// saved once an INN is typed over it; another organisation chosen is copied
// and stored. A person's INN is typed by hand: one the register never had is
// saved.
TEST_F(CaseOwnership, AnOrganisationDeletedFromTheRegisterBeforeTheSaveIsRefused)
{
    const QString goneInn = QStringLiteral("7701000011");
    const QString keptInn = QStringLiteral("7701000012");
    const QString unknownInn = QStringLiteral("7799999999");
    for (const auto& [cod, name, inn] : {std::tuple{990801, "ООО \"Уходящая\"", goneInn},
                                         std::tuple{990802, "ООО \"Остающаяся\"", keptInn}})
        exec(QStringLiteral("insert into OB_ORGANIZ (ID_RAION, COD, NAME, INN, VID, VID_ORGANIZ1) values (:R, :C, :N, "
                            ":I, 4, 7)"),
             {{QStringLiteral("R"), kOwn}, {QStringLiteral("C"), cod}, {QStringLiteral("N"), QString::fromUtf8(name)},
              {QStringLiteral("I"), inn}});
    openObject(kSchool);
    const int uni = addCase({.nom = 6, .datV = QDate::currentDate()});
    const int person = addCase({.nom = 7, .datV = QDate::currentDate(), .liso = QStringLiteral("Гражданское лицо")});
    exec(QStringLiteral("update OB_ADMDELO set INN=:I where ID_RAION=:R and COD=:U"),
         {{QStringLiteral("I"), unknownInn}, {QStringLiteral("R"), kOwn}, {QStringLiteral("U"), uni}});
    const auto storedRecord = [this](int u) {
        return testing_support::seenElsewhere(
                   dm(), QStringLiteral("select coalesce(INN, '') || '/' || coalesce(TEL, '') from OB_ADMDELO where "
                                        "ID_RAION=:R and COD=:U"),
                   {{QStringLiteral("R"), kOwn}, {QStringLiteral("U"), u}})
            .toString();
    };
    auto card = on(uni);
    db::Dataset& record = card->companion();
    ASSERT_EQ(record.field(QStringLiteral("INN")).asString().trimmed(), unknownInn);
    record.edit();
    record.field(QStringLiteral("TEL")) = QStringLiteral("22-33-44");
    EXPECT_NO_THROW(record.post());
    EXPECT_EQ(storedRecord(uni), unknownInn + QStringLiteral("/22-33-44"));

    // The legal entity's INN typed on the protocol's tab.
    const QString typedInn = QStringLiteral("7799999998");
    record.edit();
    record.field(QStringLiteral("INN")) = typedInn;
    EXPECT_NO_THROW(record.post());
    EXPECT_EQ(storedRecord(uni), typedInn + QStringLiteral("/22-33-44"));

    // Another case's legal entity copied ("Информация из других ДАП").
    const QString copiedInn = QStringLiteral("7799999997");
    const int source = addCase({.nom = 8, .datV = QDate::currentDate()});
    exec(QStringLiteral("update OB_ADMPR set FIO_NAK='ООО \"Прежнее\"' where ID_RAION=:R and UNI=:U"),
         {{QStringLiteral("R"), kOwn}, {QStringLiteral("U"), source}});
    exec(QStringLiteral("update OB_ADMDELO set INN=:I, TEL='11-22' where ID_RAION=:R and COD=:U"),
         {{QStringLiteral("I"), copiedInn}, {QStringLiteral("R"), kOwn}, {QStringLiteral("U"), source}});
    PartyCopyLogic copying(dm(), 1, &card->cases(), &record);
    copying.search();
    ASSERT_TRUE(copying.copy());
    EXPECT_NO_THROW(card->cases().post());
    EXPECT_NO_THROW(record.post());
    EXPECT_EQ(storedRecord(uni), copiedInn + QStringLiteral("/11-22"));

    // The register's pick writes the INN into the record (context 12).
    QString picked;
    bool deleteAfterPick = false;
    pickers::setOrganisationPicker([&](const pickers::OrganisationRequest& r) {
        EXPECT_EQ(r.context, 12);
        r.target->edit();
        r.target->field(QStringLiteral("INN")) = picked;
        if (deleteAfterPick)
            testing_support::writtenElsewhere(dm(), {QStringLiteral("delete from OB_ORGANIZ where INN=:I")},
                                              {{QStringLiteral("I"), picked}});
        return r.context + 100;
    });
    picked = goneInn;
    deleteAfterPick = true;
    messages().said.clear();
    pickCaseEntity(*card, 12);
    EXPECT_EQ(warnings(), QStringList{QStringLiteral("Не найдено юр. лицо")});
    try {
        record.post();
        ADD_FAILURE() << "the record was stored naming an organisation the register no longer has";
    } catch (const db::Error& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Выбранную организацию удалил из реестра ЮЛ/ИП другой пользователь. "
                                              "Запись не сохранена."));
    }
    EXPECT_EQ(storedRecord(uni), copiedInn + QStringLiteral("/11-22"));
    ASSERT_TRUE(record.editing());
    EXPECT_EQ(record.field(QStringLiteral("INN")).asString(), goneInn);
    // Typed over by hand in the same edit: saved as typed.
    record.field(QStringLiteral("INN")) = typedInn;
    EXPECT_NO_THROW(record.post());
    EXPECT_EQ(storedRecord(uni), typedInn + QStringLiteral("/11-22"));

    // Chosen again: the organisation still in the register is copied and stored.
    picked = keptInn;
    deleteAfterPick = false;
    pickCaseEntity(*card, 12);
    pickers::setOrganisationPicker({});
    EXPECT_FALSE(record.editing());
    EXPECT_EQ(storedRecord(uni).section(QLatin1Char('/'), 0, 0), keptInn);
    EXPECT_EQ(caseValue(uni, "FIO_NAK").toString(), QStringLiteral("ООО \"Остающаяся\""));

    // A person's INN typed by hand.
    card.reset();
    card = on(person);
    db::Dataset& personal = card->companion();
    personal.edit();
    personal.field(QStringLiteral("INN")) = unknownInn;
    EXPECT_NO_THROW(personal.post());
    EXPECT_EQ(storedRecord(person), unknownInn + QLatin1Char('/'));
}

// Another user joins a case into the resolution of the case whose
// deletion is asked: "Да" is refused in the words of the check before the
// question, and the joined case keeps naming a stored case.
TEST_F(CaseOwnership, ACaseIsNotDeletedWhenACaseWasJoinedIntoItsResolutionWhileAsked)
{
    openObject(kSchool);
    const int main = addCase({.nom = 1,
                              .datV = QDate::currentDate(),
                              .tipAdPr = QStringLiteral("Штраф"),
                              .summa = 1000,
                              .datPost = QDate::currentDate(),
                              .nom1 = 1},
                             1);
    exec(QStringLiteral("update OB_ADMPR set NUM_UNI=UNI where UNI=:U"), {{QStringLiteral("U"), main}});
    const int other = addCase({.nom = 2, .datV = QDate::currentDate()});
    auto card = on(main);
    answer({true});
    messages().whileAsked = [&] {
        testing_support::writtenElsewhere(
            dm(), {QStringLiteral("update OB_ADMPR set NUM_UNI=:M, NOM1=1, TIP_AD_PR='В другом ДАП' where "
                                  "ID_RAION=:R and UNI=:U")},
            {{QStringLiteral("R"), kOwn}, {QStringLiteral("M"), main}, {QStringLiteral("U"), other}});
    };
    EXPECT_EQ(card->deleteCase(), AdmCaseLogic::Deleted::Nothing);
    EXPECT_EQ(questions(), QStringList{QStringLiteral("Удалить запись?")});
    EXPECT_EQ(spravki(), QStringList{kSharedResolution});
    EXPECT_EQ(caseStored(main), 1);
    EXPECT_EQ(stored(QStringLiteral("select count(*) from OB_ADMPR A where A.ID_RAION=:R and A.UNI=:U and exists "
                                    "(select 1 from OB_ADMPR M where M.ID_RAION=A.ID_RAION and M.UNI=A.NUM_UNI)"),
                     other),
              1);
}

} // namespace

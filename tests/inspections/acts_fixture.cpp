/*
 * Builds a working data module for a test and writes inspections, acts, prescriptions and their
 * items straight into the tables, so a test starts from known rows. SetUp must run first, since
 * the helpers work through dm_ or env_. Keys come from one counter, nextUni_, unless a test gives
 * its own, and they tie the rows together: the key of an inspection goes into addAct or
 * addPrescription, and the key these return goes into addActItems or addMeasures. The inserting
 * helpers reopen no dataset, so rows are added before openInspection or a window's logic selects
 * them.
 */
#include "tests/inspections/acts_fixture.h"

#include "inspections/actsform.h"
#include "shell/datamodule.h"
#include "shell/global.h"
#include "shell/handlers.h"
#include "shell/mainlogic.h"

namespace acttest {

// The environment comes first because the data module is taken from it, and the handlers are
// installed before OBJ is opened through it.
void DocumentsTest::SetUp()
{
    env_ = std::make_unique<testing_support::AppEnv>(true);
    dm_ = &env_->startDataModule();
    installDataModuleHandlers(*dm_);
    Global.who_rab = kInspector;
    Global.current_fio_Fam = QStringLiteral("Петренко");
    db::Dataset& obj = dm_->OBJ();
    obj.close();
    // This selection stays in OBJ for the whole test. openInspection sets just P1 and P2 and
    // reopens, so the parameter names here and there must agree.
    obj.setSelectSql(QStringLiteral("select * from OBJCT where ID_RAION=:P1 and COD_IDENT=:P2"));
    obj.setParam(QStringLiteral("P1"), kOwn);
    obj.setParam(QStringLiteral("P2"), kSchool);
    obj.open();
    // The tag is recorded before editorRuns is called, so a test sees the context the editor was
    // opened in even if its own code changes Global.Tag. An empty editorRuns is allowed and leaves
    // the items as they are.
    registerWindowOpener(QStringLiteral("Tact_meropr_form"), [this](const OpenContext&) {
        editorTags << Global.Tag;
        if (editorRuns)
            editorRuns();
    });
}

void DocumentsTest::TearDown()
{
    for (const char* c : {"Tact_meropr_form", "TACT_FORM", "TPREDP_form"})
        unregisterWindowOpener(QString::fromLatin1(c));
    env_.reset();
    dm_ = nullptr;
}

// Answers are appended in the order given, so a further call adds to what is still queued instead
// of replacing it.
void DocumentsTest::answer(std::initializer_list<bool> yesNo)
{
    for (bool b : yesNo)
        messages().answers.push_back(b);
}

void DocumentsTest::exec(const QString& sql, const QVariantMap& params) { dm_->execWrite(sql, params); }

void DocumentsTest::execRaw(const QString& sql)
{
    db::inTransaction(dm_->IBDatabase_main, db::ReadCommitted | db::RecVersion | db::Wait, [&](db::Transaction& t) {
        db::Statement st(dm_->IBDatabase_main, t);
        st.setSqlRaw(sql);
        st.execute();
    });
}

// The result is copied out of the statement before the transaction ends. A stored NULL and an
// absent row both give a null result, so a caller that must tell them apart asks for a key column
// or a count.
QVariant DocumentsTest::value(const QString& sql, const QVariantMap& params)
{
    QVariant out;
    db::inTransaction(dm_->IBDatabase_main, db::ReadCommitted | db::RecVersion | db::Wait, [&](db::Transaction& t) {
        db::Statement st(dm_->IBDatabase_main, t, sql);
        for (auto it = params.begin(); it != params.end(); ++it)
            st.setParam(it.key(), it.value());
        st.execute();
        if (!st.eof())
            out = st.value(0);
        st.close();
    });
    return out;
}

// The spec is taken by value, so a key filled in here does not reach the caller's copy. With the
// counter at 900 and no key given, the inspection gets 901 and its object link 902; the next
// inspection gets 903.
int DocumentsTest::addInspection(InspectionSpec s)
{
    if (s.uni == 0)
        s.uni = ++nextUni_;
    // DB is bound once and fills both DAT_VINES and DAT_BEG. An invalid date or an empty POD_OBJ
    // is stored as NULL, and NOM_GOD follows datBeg: 5 May 2014 gives 2014, an invalid date gives
    // NULL.
    exec(QStringLiteral("insert into PROV_OB (ID_RAION, UNI, COD_IDENT, TIP_P, TYP_NADZOR, NOM, NOM_GOD, FAM_VINES, "
                        "DAT_VINES, DAT_BEG, KOL_D, NTO, DOCUMENTAR, POD_OBJ, FAM, DAT_F) values (:R, :U, :C, :TIP, :T, "
                        ":NOM, :G, 'Ковалев С.Н.', :DB, :DB, 2, 'N', 'N', :POD, :FAM, :DF)"),
         {{QStringLiteral("R"), s.raion},
          {QStringLiteral("U"), s.uni},
          {QStringLiteral("C"), s.codIdent},
          {QStringLiteral("TIP"), s.tipP},
          {QStringLiteral("T"), s.typNadzor},
          {QStringLiteral("NOM"), s.nom},
          {QStringLiteral("G"), s.datBeg.isValid() ? QVariant(s.datBeg.year()) : QVariant()},
          {QStringLiteral("DB"), s.datBeg.isValid() ? QVariant(s.datBeg) : QVariant()},
          {QStringLiteral("POD"), s.podObj.isEmpty() ? QVariant() : QVariant(s.podObj)},
          {QStringLiteral("FAM"), s.fam},
          {QStringLiteral("DF"), s.datF.isValid() ? QVariant(s.datF) : QVariant()}});
    exec(QStringLiteral("insert into OB_PROV_TO_OBJCT (ID_RAION, UNI, UNI_PROVERKA, COD_IDENT) values (:R, :L, :U, :C)"),
         {{QStringLiteral("R"), s.raion},
          {QStringLiteral("L"), ++nextUni_},
          {QStringLiteral("U"), s.uni},
          {QStringLiteral("C"), s.codIdent}});
    return s.uni;
}

// Returns nothing because ASSERT_FALSE needs a void function. Its failure leaves this helper but
// not the calling test.
void DocumentsTest::openInspection(int uni, int raion)
{
    db::Dataset& insp = dm_->ds(QStringLiteral("PROV_OBS"));
    insp.close();
    insp.setSelectSql(QStringLiteral("select * from PROV_OB where ID_RAION=:R and UNI=:U order by NOM_GOD, NOM"));
    insp.setParam(QStringLiteral("R"), raion);
    insp.setParam(QStringLiteral("U"), uni);
    insp.open();
    ASSERT_FALSE(insp.isEmpty());
    db::Dataset& obj = dm_->OBJ();
    obj.close();
    obj.setParam(QStringLiteral("P1"), raion);
    // The object code is read from the inspection just selected, so PROV_OBS has to be open before
    // OBJ is reopened.
    obj.setParam(QStringLiteral("P2"), insp.field(QStringLiteral("COD_IDENT")).asString());
    obj.open();
}

// NOM repeats the key, so acts written here have different numbers. Leaving out kolM stores NULL,
// meaning no number stated, which the acts window treats differently from a stated 0.
int DocumentsTest::addAct(int inspection, const QDate& dat, const QVariant& kolM, int typNadzor)
{
    const int uni = ++nextUni_;
    exec(QStringLiteral("insert into OB_ACT (ID_RAION, UNI, UNI_PROVERKA, COD_IDENT, TIP_O, TYP_NADZOR, NOM, NOM_GOD, "
                        "BLANC_NOM, DAT, DAT_VIP, KOL_M, FAM) values (:R, :U, :P, :C, 1, :T, :N, :G, '15', :D, :D, :K, "
                        ":FAM)"),
         {{QStringLiteral("R"), kOwn},
          {QStringLiteral("U"), uni},
          {QStringLiteral("P"), inspection},
          {QStringLiteral("C"), kSchool},
          {QStringLiteral("T"), typNadzor},
          {QStringLiteral("N"), uni},
          {QStringLiteral("G"), dat.isValid() ? dat.year() : 2014},
          {QStringLiteral("D"), dat.isValid() ? QVariant(dat) : QVariant()},
          {QStringLiteral("K"), kolM},
          {QStringLiteral("FAM"), kInspector}});
    return uni;
}

// Numbering starts at 1 on each call, so a second call for the same act repeats the numbers. Item
// 1 cites point 31 and item 3 point 33, which makes the texts of one act distinct.
void DocumentsTest::addActItems(int act, int n, int raion)
{
    for (int i = 1; i <= n; ++i)
        exec(QStringLiteral("insert into ACT_NAR (ID_RAION, COD, ACT, NUM_PP, NAME, NAIMEN, FULL_NAME_DOC, MESTO_NAR, "
                            "COD_IDENT, OTV_LISO) values (:R, :C, :A, :N, 'Пути эвакуации', :NAIMEN, :DOC, :M, :O, "
                            "'Директор')"),
             {{QStringLiteral("R"), raion},
              {QStringLiteral("C"), ++nextUni_},
              {QStringLiteral("A"), act},
              {QStringLiteral("N"), i},
              {QStringLiteral("NAIMEN"), QStringLiteral("Нарушение № %1: загромождены пути эвакуации").arg(i)},
              {QStringLiteral("DOC"), QStringLiteral("п. %1 Правил противопожарного режима").arg(30 + i)},
              {QStringLiteral("M"), QStringLiteral("коридор %1-го этажа").arg(i)},
              {QStringLiteral("O"), kSchool}});
}

int DocumentsTest::addPrescription(int inspection, const QVariantMap& columns)
{
    const int uni = ++nextUni_;
    QVariantMap v{{QStringLiteral("ID_RAION"), kOwn},
                  {QStringLiteral("UNI"), uni},
                  {QStringLiteral("UNI_PROVERKA"), inspection},
                  {QStringLiteral("COD_IDENT"), kSchool},
                  {QStringLiteral("COD_IDENT_OBJCT"), kSchool},
                  {QStringLiteral("TIP_O"), 1},
                  {QStringLiteral("TYP_NADZOR"), 1},
                  {QStringLiteral("NOM"), uni},
                  {QStringLiteral("NOM_GOD"), 2014},
                  {QStringLiteral("BLANC_NOM"), QStringLiteral("15/1/1")},
                  {QStringLiteral("DAT"), QDate(2014, 5, 6)},
                  {QStringLiteral("DAT_VIEP"), QDate(2014, 9, 1)},
                  {QStringLiteral("VID"), 22},
                  {QStringLiteral("FAM"), kInspector}};
    // Inserting an existing key replaces its value, so a test can override a default, such as VID
    // 22, or add a column the defaults lack.
    for (auto it = columns.begin(); it != columns.end(); ++it)
        v.insert(it.key(), it.value());
    QStringList names;
    QStringList params;
    QVariantMap bound;
    int i = 0;
    // Column names, placeholders and bound values are built in one pass over the sorted map, which
    // keeps them in step: BLANC_NOM is paired with :V0, COD_IDENT with :V1. The names go into the
    // SQL as text and must be real columns.
    for (auto it = v.begin(); it != v.end(); ++it, ++i) {
        names << it.key();
        params << QStringLiteral(":V%1").arg(i);
        bound.insert(QStringLiteral("V%1").arg(i), it.value());
    }
    exec(QStringLiteral("insert into OB_PREDP (") + names.join(QLatin1Char(',')) + QStringLiteral(") values (") +
             params.join(QLatin1Char(',')) + QStringLiteral(")"),
         bound);
    // Read back from the map because the caller may have supplied its own UNI.
    return v.value(QStringLiteral("UNI")).toInt();
}

// With n = 3 and done = 1, measure 1 gets doneOn and measures 2 and 3 get NULL in DATE_VIP. With
// done = 0 the date is not used.
void DocumentsTest::addMeasures(int prescription, int n, int done, const QDate& doneOn, int raion)
{
    for (int i = 1; i <= n; ++i)
        exec(QStringLiteral("insert into AGS_WORK (ID_RAION, COD, PREDP, NUM_PP, NAME, NAIMEN, FULL_NAME_DOC, "
                            "SROK_VIP, DATE_VIP, COD_IDENT) values (:R, :C, :P, :N, 'Пути эвакуации', :NAIMEN, :DOC, "
                            ":S, :D, :O)"),
             {{QStringLiteral("R"), raion},
              {QStringLiteral("C"), ++nextUni_},
              {QStringLiteral("P"), prescription},
              {QStringLiteral("N"), i},
              {QStringLiteral("NAIMEN"), QStringLiteral("Мероприятие № %1: освободить пути эвакуации").arg(i)},
              {QStringLiteral("DOC"), QStringLiteral("п. %1 Правил противопожарного режима").arg(30 + i)},
              {QStringLiteral("S"), QDate(2014, 9, 1)},
              {QStringLiteral("D"), i <= done ? QVariant(doneOn) : QVariant()},
              {QStringLiteral("O"), kSchool}});
}

} // namespace acttest

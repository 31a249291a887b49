/*
 * Builds the world the violation tests run in: an application environment with a database and data
 * module, rows written by plain SQL, and queued replies for modal windows. A test first inserts an
 * inspection, its document and items, then calls positionOwner, which makes the document and its
 * object current in the shared datasets that the editor reads. Replies must be queued before the
 * action that opens a window, because they are taken while that action runs. Writes go through the
 * data module, and the read helpers let a test compare stored values with what the editor shows.
 */
#include "tests/inspections/violationsfixture.h"

#include "inspections/violationskinds.h"
#include "platform/db/statement.h"
#include "shell/datamodule.h"
#include "shell/global.h"
#include "shell/handlers.h"
#include "shell/spravform.h"

#include <QDialog>

namespace violtest {

// The environment has to exist before it can start the data module, and the handlers are attached
// to that module. The object filter is global, so it is emptied at both ends of a test to keep one
// test from affecting another.
void ViolationsTest::SetUp()
{
    env_ = std::make_unique<testing_support::AppEnv>(true);
    dm_ = &env_->startDataModule();
    installDataModuleHandlers(*dm_);
    ObjectKindFilter.clear();
}

void ViolationsTest::TearDown()
{
    ObjectKindFilter.clear();
    // The data module belongs to the environment and goes with it, so the plain pointer is cleared
    // right after.
    env_.reset();
    dm_ = nullptr;
}

void ViolationsTest::exec(const QString& sql, const QVariantMap& params) { dm_->execWrite(sql, params); }

QVariant ViolationsTest::value(const QString& sql, const QVariantMap& params) { return env_->value(sql, params); }

// Returns the first column of all rows as text, in the order of the query. Null becomes "<null>",
// so that it can be told apart from an empty string.
QStringList ViolationsTest::column(const QString& sql, const QVariantMap& params)
{
    db::Statement q(dm_->IBDatabase_main, dm_->IBTransaction1, sql);
    for (auto it = params.begin(); it != params.end(); ++it)
        q.setParam(it.key(), it.value());
    q.execute();
    QStringList out;
    while (!q.eof()) {
        out << (q.value(0).isNull() ? QStringLiteral("<null>") : q.value(0).toString());
        q.next();
    }
    q.close();
    return out;
}

// The key also serves as the inspection number. uniPredp links a control inspection to the
// prescription it checks; a null value means that there is none.
void ViolationsTest::addInspection(int uni, const QStringList& objects, int typ, const QVariant& uniPredp)
{
    exec(QStringLiteral("insert into PROV_OB (ID_RAION, UNI, COD_IDENT, TIP_P, TYP_NADZOR, NOM, NOM_GOD, DAT_BEG, "
                        "UNI_PREDP) values (:R, :U, :C, 1, :T, :U, 2024, current_date, :P)"),
         {{"R", kOwn}, {"U", uni}, {"C", objects.value(0)}, {"T", typ}, {"P", uniPredp}});
    // Link keys are spaced by ten: inspection 500 uses 5000, 5001 and so on, and 501 starts at
    // 5010. More than ten objects would run into the next inspection's keys.
    int link = uni * 10;
    for (const QString& o : objects)
        exec(QStringLiteral("insert into OB_PROV_TO_OBJCT (ID_RAION, UNI, UNI_PROVERKA, COD_IDENT) values (:R, :L, :U, "
                            ":C)"),
             {{"R", kOwn}, {"L", link++}, {"U", uni}, {"C", o}});
}

// A nom of 0 means that the key is used as the number, which also goes into the form number: key
// 700 gives 700/А.
void ViolationsTest::addAct(int uni, const QVariant& inspection, const QString& object, int typ, const QDate& dat,
                            int nom)
{
    exec(QStringLiteral("insert into OB_ACT (ID_RAION, UNI, UNI_PROVERKA, COD_IDENT, TIP_O, TYP_NADZOR, NOM, NOM_GOD, "
                        "BLANC_NOM, DAT, KOL_M) values (:R, :U, :P, :C, 1, :T, :N, 2024, :B, :D, 1)"),
         {{"R", kOwn}, {"U", uni}, {"P", inspection}, {"C", object}, {"T", typ}, {"N", nom ? nom : uni},
          {"B", QStringLiteral("%1/А").arg(nom ? nom : uni)}, {"D", dat}});
}

// One object code fills both object columns. An invalid controlDate is stored as null, which the
// tests use for a prescription without a control date.
void ViolationsTest::addPrescription(int uni, const QVariant& inspection, const QString& object, int typ,
                                     const QDate& deadline, const QVariant& controlDate, const QDate& dat, int nom)
{
    exec(QStringLiteral("insert into OB_PREDP (ID_RAION, UNI, UNI_PROVERKA, COD_IDENT, COD_IDENT_OBJCT, TIP_O, "
                        "TYP_NADZOR, NOM, NOM_GOD, BLANC_NOM, DAT, DAT_VIEP, DAT_K_P, KOL_M) values (:R, :U, :P, :C, "
                        ":C, 1, :T, :N, 2024, :B, :D, :V, :K, 1)"),
         {{"R", kOwn}, {"U", uni}, {"P", inspection}, {"C", object}, {"T", typ}, {"N", nom ? nom : uni},
          {"B", QStringLiteral("%1/1/1").arg(nom ? nom : uni)}, {"D", dat}, {"V", deadline}, {"K", controlDate}});
}

// Follows the same rule for nom as the act, but a case gets no form number.
void ViolationsTest::addCase(int uni, const QVariant& inspection, const QString& object, int typ, const QDate& dat,
                             int nom)
{
    exec(QStringLiteral("insert into OB_ADMPR (ID_RAION, UNI, UNI_PROVERKA, COD_IDENT, TYP_NADZOR, TIP_O, NOM, "
                        "NOM_GOD, DAT_V) values (:R, :U, :P, :C, :T, 9, :N, 2024, :D)"),
         {{"R", kOwn}, {"U", uni}, {"P", inspection}, {"C", object}, {"T", typ}, {"N", nom ? nom : uni}, {"D", dat}});
}

// Stores an item directly, without the editor's checks, so tests can create states such as a
// missing kind. Returns the new item's key.
qint64 ViolationsTest::addItem(const QString& table, int owner, const Item& item)
{
    // The counter is static and runs on through all tests of the process, so keys are not reused:
    // the first is 9001.
    static qint64 next = 9000;
    const qint64 key = ++next;
    QString name = item.name;
    // Takes the kind's name from the reference table unless the test gives one. A null kind skips
    // the lookup and leaves the name null.
    if (name.isEmpty() && item.kind.isValid() && !item.kind.isNull())
        name = value(QStringLiteral("select NAME from AGS_VID_MEROPR where COD=:C"), {{"C", item.kind}}).toString();
    QVariantMap p{{"R", kOwn},
                  {"K", key},
                  {"O", owner},
                  {"N", item.num},
                  {"M", item.kind},
                  {"NAME", name.isEmpty() ? QVariant() : QVariant(name)},
                  {"T", item.naimen.isEmpty() ? QVariant() : QVariant(item.naimen)},
                  {"F", item.fullNameDoc.isEmpty() ? QVariant() : QVariant(item.fullNameDoc)},
                  {"D", item.docCod},
                  {"C", item.object.isEmpty() ? QVariant() : QVariant(item.object)}};
    // Column roles differ: in the first two tables COD is the item's key, but in ADMP_NAR the key
    // is UNI and COD points to the case. Any table name other than the first two ends in the
    // ADMP_NAR branch.
    if (table == QLatin1String("ACT_NAR"))
        exec(QStringLiteral("insert into ACT_NAR (ID_RAION, COD, ACT, NUM_PP, COD_MEROPR, NAME, NAIMEN, FULL_NAME_DOC, "
                            "DOC_COD, COD_IDENT) values (:R, :K, :O, :N, :M, :NAME, :T, :F, :D, :C)"),
             p);
    else if (table == QLatin1String("AGS_WORK")) {
        // Bound here because this is the one statement with a :V parameter; the execution date is
        // ignored for the other tables.
        p.insert("V", item.dateVip);
        exec(QStringLiteral("insert into AGS_WORK (ID_RAION, COD, PREDP, NUM_PP, COD_MEROPR, NAME, NAIMEN, "
                            "FULL_NAME_DOC, DOC_COD, COD_IDENT, DATE_VIP) values (:R, :K, :O, :N, :M, :NAME, :T, :F, "
                            ":D, :C, :V)"),
             p);
    } else
        exec(QStringLiteral("insert into ADMP_NAR (ID_RAION, UNI, COD, NUM_PP, COD_MEROPR, NAME, NAIMEN, "
                            "FULL_NAME_DOC, DOC_COD, COD_IDENT) values (:R, :K, :O, :N, :M, :NAME, :T, :F, :D, :C)"),
             p);
    return key;
}

// The dataset is shared and may still be open on another document, so it is closed before its
// query is replaced.
db::Dataset& ViolationsTest::positionOwner(const QString& ownerTable, int uni)
{
    db::Dataset& d = dm_->ds(ownerTable);
    d.checkBrowse();
    d.close();
    d.setSelectSql(QStringLiteral("select * from ") + ownerTable + QStringLiteral(" where ID_RAION=:R and UNI=:U"));
    d.setParam(QStringLiteral("R"), kOwn);
    d.setParam(QStringLiteral("U"), uni);
    d.open();
    // When no document was found there is no object code to read, and the object dataset stays as
    // it was.
    if (d.recNo() >= 0)
        openObject(d.field(QStringLiteral("COD_IDENT")).asString());
    return d;
}

db::Dataset& ViolationsTest::openObject(const QString& codIdent)
{
    db::Dataset& obj = dm_->OBJ();
    obj.checkBrowse();
    obj.close();
    obj.setSelectSql(QStringLiteral("select * from OBJCT where ID_RAION=:P1 and COD_IDENT=:P2"));
    obj.setParam(QStringLiteral("P1"), kOwn);
    obj.setParam(QStringLiteral("P2"), codIdent);
    obj.open();
    return obj;
}

// No code means that the inspector cancels. A window of another type fails the expectation and is
// rejected, so the test goes on without using a null form.
void ViolationsTest::scriptKindPicker(std::optional<int> code)
{
    // The code is captured by value because the function runs later, after this method has
    // returned.
    messages().dialogs.push_back([code](QDialog* d) {
        auto* f = qobject_cast<Tvibor_meropr_Form*>(d);
        EXPECT_NE(f, nullptr);
        if (!f || !code)
            return int(QDialog::Rejected);
        EXPECT_TRUE(f->selectId(*code)) << *code;
        f->choose();
        // Returns the form's own result, so a line that cannot be chosen comes back as not
        // accepted.
        return f->result();
    });
}

// Finds the row by a field value and chooses it. Both arguments are copied into the queued
// function, which runs after this call has ended.
void ViolationsTest::scriptSpravChoice(const QString& field, const QVariant& v)
{
    messages().dialogs.push_back([field, v](QDialog* d) {
        auto* f = qobject_cast<Tsprav_Form*>(d);
        EXPECT_NE(f, nullptr);
        if (!f)
            return int(QDialog::Rejected);
        db::Dataset* ds = f->search().dataset();
        EXPECT_TRUE(ds && ds->locate(field, v)) << field.toStdString() << "=" << v.toString().toStdString();
        f->choose();
        return int(QDialog::Accepted);
    });
}

void ViolationsTest::scriptSpravCancel()
{
    messages().dialogs.push_back([](QDialog*) { return int(QDialog::Rejected); });
}

} // namespace violtest

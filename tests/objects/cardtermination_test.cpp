// The program asked to end (SIGTERM, a logout or a shutdown) while the object
// card is open: whichever control of the card holds the cursor, with a
// character typed into it or not, the program ends as on "Выход", nothing a
// field does when it is left runs on the card being torn down, and both
// databases read afterwards as they were.
#include "platform/db/statement.h"
#include "tests/support/appenv.h"
#include "tests/support/childprocess.h"

#include <gtest/gtest.h>
#include <memory>
#include <vector>

#ifndef Q_OS_WIN
#include <csignal>

using testing_support::AppEnv;
using testing_support::ChildRun;

namespace {

// The rows of a selection, each column by name, read by a fresh attachment:
// the child must have left the database free.
QList<QVariantMap> readBack(const QString& path, const QString& sql)
{
    db::ConnectParams p;
    p.path = path;
    db::Database d(p);
    d.connect();
    QList<QVariantMap> rows;
    {
        db::Transaction t(d, db::ReadCommitted | db::RecVersion | db::ReadOnly);
        db::Statement q(d, t, sql);
        q.execute();
        for (; !q.eof(); q.next()) {
            QVariantMap row;
            for (size_t i = 0; i < q.columns().size(); ++i)
                row.insert(q.columns()[i].name, q.value(int(i)));
            rows << row;
        }
        q.close();
        t.commit();
    }
    d.disconnect();
    return rows;
}

QList<QVariantMap> object1(const AppEnv& env)
{
    return readBack(env.mainPath(), QStringLiteral("select * from OBJCT where ID_RAION=%1 and OBJCT_COD=1")
                                        .arg(AppEnv::kDemoRaion));
}

QList<QVariantMap> blanks(const AppEnv& env)
{
    return readBack(env.docsPath(), QStringLiteral("select UNI, TYPE_DOC, NAME from BLANC order by UNI"));
}

TEST(CardTermination, TheProgramEndsCleanlyWhateverControlOfTheCardHoldsTheCursor)
{
    struct Case {
        const char* control;
        const char* typed;
        const char* what;
    };
    const Case cases[] = {
        {"DBEditDOM", "", "the house of the address"},
        {"EditStreet", "ле", "the street being typed"},
        {"DBEditREAL_KND", "", "the KND number"},
        {"DBEditTELEFON", "☎", "a text, with a character the database cannot hold"},
        {"DBMemoRUKOV", "Я", "a memo"},
        {"DBEditDIST_PCH", "1,234", "an amount with too many places"},
        {"DBEditAREA", "T4", "an integer field holding no number"},
        {"DBLookupComboBoxVEDOM", "", "a reference list"},
        {"DBCheckBoxKVO", "", "a check box"},
    };
    // Each run on its own data, all at once: the signal reaches each once its card is up.
    std::vector<std::unique_ptr<AppEnv>> envs;
    std::vector<std::unique_ptr<ChildRun>> runs;
    QList<QVariantMap> objectBefore, blanksBefore;
    for (const Case& c : cases) {
        envs.push_back(std::make_unique<AppEnv>());
        if (objectBefore.isEmpty()) {
            objectBefore = object1(*envs.back());
            blanksBefore = blanks(*envs.back());
        }
        runs.push_back(std::make_unique<ChildRun>(*envs.back(), QStringLiteral(KESTOR_CARD_TERMINATION_CHILD),
                                                  QStringList{QString::fromLatin1(c.control), QString::fromUtf8(c.typed)}));
    }
    ASSERT_EQ(objectBefore.size(), 1);
    for (size_t i = 0; i < runs.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(std::string(c.what) + " (" + c.control + ")");
        ChildRun& child = *runs[i];
        ASSERT_TRUE(child.waitFor(QStringLiteral("ready"))) << child.output().toStdString();
        qint64 ms = 0;
        const bool ended = child.endWith(SIGTERM, &ms);
        child.expectEndedCleanly(ended, ms);
        // Nothing typed into the card is kept, nothing else was touched.
        EXPECT_EQ(object1(*envs[i]), objectBefore);
        EXPECT_EQ(blanks(*envs[i]), blanksBefore);
    }
}

} // namespace

#endif

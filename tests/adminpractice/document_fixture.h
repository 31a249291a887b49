#pragma once
// The case tests of the case's document windows: the companion row read
// back, the two case rows stored as the card stores them after a window
// closes, and where pictures of the windows go.
#include "adminpractice/admcase.h"
#include "tests/adminpractice/case_fixture.h"

namespace acttest {

class CaseDocumentTest : public CaseTest {
protected:
    QVariant companionValue(int uni, const char* column)
    {
        return value(QStringLiteral("select ") + QString::fromLatin1(column) +
                         QStringLiteral(" from OB_ADMDELO where ID_RAION=:R and COD=:U"),
                     {{QStringLiteral("R"), kOwn}, {QStringLiteral("U"), uni}});
    }
    // What the case card does after a document window closed.
    static void postBoth(adminpractice::AdmCaseLogic& card)
    {
        for (db::Dataset* d : {&card.cases(), &card.companion()})
            if (d->editing())
                d->post();
    }
    // Pictures go to the test's folder, or to KESTOR_SCREENSHOT_DIR when it is set.
    QString picture(const QString& name) const
    {
        return qEnvironmentVariable("KESTOR_SCREENSHOT_DIR", env_->root()) + QLatin1Char('/') + name;
    }
};

} // namespace acttest

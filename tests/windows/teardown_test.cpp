// A window destroyed while it is shown, with the focus in a field that does
// something when it is left: the field is not "left" into a window whose own
// part is already gone. Qt hides a window's children and takes their focus
// only after the window's destructor has run, so whatever the field signals
// then must reach nobody.
#include "adminpractice/admdeloform.h"
#include "adminpractice/admjournalform.h"
#include "adminpractice/resolutionform.h"
#include "inspections/inspectioncard.h"
#include "inspections/lettersform.h"
#include "inspections/plannedworkform.h"
#include "inspections/prescriptionsform.h"
#include "inspections/training.h"
#include "organisations/orgregisterform.h"
#include "service/remarksform.h"
#include "shell/datamodule.h"
#include "shell/global.h"
#include "shell/handlers.h"
#include "shell/login.h"
#include "shell/structureform.h"
#include "tests/support/appenv.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QSignalSpy>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

class Teardown : public ::testing::Test {
protected:
    void SetUp() override
    {
        TDataModule1& dm = env_.startDataModule();
        installDataModuleHandlers(dm);
        LoginLogic l;
        l.activate();
        l.submit(QString::fromLatin1(testing_support::AppEnv::kAdminPassword));
        db::Dataset& obj = dm.OBJ();
        obj.close();
        obj.setSelectSql(QStringLiteral("select * from OBJCT where ID_RAION=:P1 and OBJCT_COD=:P2"));
        obj.setParam(QStringLiteral("P1"), testing_support::AppEnv::kDemoRaion);
        obj.setParam(QStringLiteral("P2"), 1);
        obj.open();
    }

    testing_support::AppEnv env_;
};

// Shows the window, types into its field and destroys the window with the
// focus still there: the number of times the field said it was left.
int leftWhileDestroyed(QWidget* window, const QString& field)
{
    std::unique_ptr<QWidget> w(window);
    w->show();
    w->activateWindow();
    if (!QTest::qWaitForWindowActive(w.get())) {
        ADD_FAILURE() << "the window does not become active";
        return -1;
    }
    QWidget* f = w->findChild<QWidget*>(field);
    if (!f) {
        ADD_FAILURE() << "no field " << field.toStdString();
        return -1;
    }
    // A field the window keeps closed until a record is chosen or edited is
    // opened here: what it does when it is left is wired all the same.
    for (QWidget* p = f; p && p != w.get(); p = p->parentWidget()) {
        p->setEnabled(true);
        p->setVisible(true);
    }
    f->setFocus();
    QApplication::processEvents();
    EXPECT_TRUE(f->hasFocus());
    std::unique_ptr<QSignalSpy> left;
    if (auto* e = qobject_cast<QLineEdit*>(f)) {
        e->setReadOnly(false);
        e->selectAll();
        QTest::keyClicks(e, QStringLiteral("7"));
        left = std::make_unique<QSignalSpy>(e, &QLineEdit::editingFinished);
    } else if (auto* s = qobject_cast<QAbstractSpinBox*>(f)) {
        QTest::keyClick(s, Qt::Key_Up);
        left = std::make_unique<QSignalSpy>(s, &QAbstractSpinBox::editingFinished);
    } else {
        ADD_FAILURE() << field.toStdString() << " is no editor";
        return -1;
    }
    w.reset();
    return left->count();
}

TEST_F(Teardown, AWindowDestroyedWithTheFocusInAFieldDoesNotLeaveTheField)
{
    const struct {
        const char* window;
        const char* field;
        std::function<QWidget*()> make;
    } cases[] = {
        {"inspection card", "DBEditNOM", [] {
             Global.Tag = 10;
             Global.ID_PR_OB = 0;
             Global.typ_nadzor = 1;
             auto* f = new TPR_OB_FORM;
             f->FormCreate();
             return f;
         }},
        {"prescriptions", "DBEditKOL_M", [] { return new TPREDP_form; }},
        {"letters", "DBDateDAT_S", [] {
             Global.Tag = 10;
             Global.typ_nadzor = 1;
             return new inspections::TInf_letter_Form;
         }},
        {"training", "DBDateDAT_NAPR", [] {
             Global.Tag = 10;
             Global.typ_nadzor = 1;
             return new inspections::TOBUH_FORM;
         }},
        {"planned work", "DBEditDAT_P", [] {
             return new inspections::TReal_plan_work_form(
                 {testing_support::AppEnv::kDemoRaion, QStringLiteral("1721001"), QString(),
                  QStringLiteral("Здание МБОУ СОШ № 47 (основной корпус)")});
         }},
        {"organisations", "EditINN", [] { return new Turidit_org_form; }},
        {"structure editor", "DBEdit1", [] {
             auto* f = new TAdd_raion_form(*DataModule1);
             f->ListBox1->setCurrentRow(0);
             return f;
         }},
        {"case card", "DBEditNUM_POST", [] {
             Global.Tag = 10;
             return new adminpractice::TADM_DELO;
         }},
        {"case journal", "Edit1", [] { return new adminpractice::TADMPR_PROSM_FORM; }},
        {"remarks", "DateTimePickerOt", [] { return new TFormBugTraker; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.window);
        EXPECT_EQ(leftWhileDestroyed(c.make(), QString::fromLatin1(c.field)), 0);
    }
}

// The resolution window, opened from a case's card, closed the same way.
TEST_F(Teardown, TheResolutionWindowDestroyedWithTheFocusInItsNumber)
{
    Global.Tag = 10;
    adminpractice::TADM_DELO card;
    EXPECT_EQ(leftWhileDestroyed(new adminpractice::Tpostan_form(card.logic(), 1), QStringLiteral("EditNOM1")), 0);
}

} // namespace

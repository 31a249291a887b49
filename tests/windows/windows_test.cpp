// Every window of the program opened offscreen over the demonstration
// department on the screen of a small laptop (1366x768) whose desktop keeps a
// panel: it opens at its default size as far as the screen's free area less
// a window manager's frame allows, frame and title bar on that area, its title
// readable and its controls never scrolling sideways; every button in sight and
// whole without scrolling; no caption of a label, button or check box
// and no grid header is cut off, nor an item of a list. A picture of each
// window is written into the test's own temporary folder.
#include "documents/blankdesigner.h"
#include "documents/datamodule3.h"
#include "documents/docjournal.h"
#include "inspections/actsform.h"
#include "inspections/consultations.h"
#include "inspections/copyitemsform.h"
#include "inspections/fires.h"
#include "inspections/inspectioncard.h"
#include "inspections/journalform.h"
#include "inspections/lettersform.h"
#include "inspections/orderobjects.h"
#include "inspections/plannedworkform.h"
#include "inspections/planningform.h"
#include "inspections/prescriptionsform.h"
#include "inspections/propaganda.h"
#include "inspections/training.h"
#include "inspections/violationref.h"
#include "inspections/violationsform.h"
#include "inspections/violationskinds.h"
#include "inspections/viewerform.h"
#include "objects/addressref.h"
#include "objects/assessments.h"
#include "objects/automatics.h"
#include "objects/civildefence.h"
#include "objects/emergencies.h"
#include "objects/kindpicker.h"
#include "objects/licences.h"
#include "objects/objectcard.h"
#include "objects/objectregisterform.h"
#include "objects/passport.h"
#include "objects/passportjournal.h"
#include "objects/subobjects.h"
#include "objects/territories.h"
#include "objects/territorialbody.h"
#include "objects/watersupply.h"
#include "organisations/orgregisterform.h"
#include "platform/ui/screenshot.h"
#include "platform/ui/windowfit.h"
#include "shell/datamodule.h"
#include "shell/deptsettings.h"
#include "shell/formstart.h"
#include "shell/global.h"
#include "shell/handlers.h"
#include "shell/inspectors.h"
#include "shell/inspekpicker.h"
#include "shell/login.h"
#include "shell/mainwindow.h"
#include "shell/routines.h"
#include "shell/spravform.h"
#include "tests/support/appenv.h"
// administrative practice, reports, the portable copy, the program's information
#include "adminpractice/admdeloform.h"
#include "adminpractice/admjournalform.h"
#include "adminpractice/appealsform.h"
#include "adminpractice/execution.h"
#include "adminpractice/executionpage.h"
#include "adminpractice/bankform.h"
#include "adminpractice/determinationform.h"
#include "adminpractice/findkvitform.h"
#include "adminpractice/groundsform.h"
#include "adminpractice/identitydoc.h"
#include "adminpractice/partycopyform.h"
#include "adminpractice/protocolform.h"
#include "adminpractice/resolutionform.h"
#include "objects/infmapform.h"
#include "objects/printobjects.h"
#include "reports/helpwindow.h"
#include "reports/orvelwindow.h"
#include "reports/reportwindow.h"
#include "service/portableform.h"
#include "shell/aboutwindow.h"
// the merge tool
#include "fusion/form1.h"
// database upkeep
#include "service/dataqualityform.h"
#include "service/optimisationform.h"
#include "service/remarksform.h"
// periphery: register optimisation, department structure
#include "organisations/registeroptimform.h"
#include "shell/structureform.h"
// periphery: street classifier import
#include "objects/kladrimportform.h"
#include "schema/schema.h"
#include <QListWidget>
#include <QPushButton>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMap>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QStackedWidget>
#include <QStyleOptionComboBox>
#include <QStyleOptionButton>
#include <QStyleOptionFrame>
#include <QTableView>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTreeView>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

// Places read as x,y wxh in the test's messages.
void PrintTo(const QRect& r, std::ostream* os)
{
    *os << r.x() << "," << r.y() << " " << r.width() << "x" << r.height();
}

using namespace documents;
using namespace inspections;
using namespace objects;
using namespace objreg;
using namespace orgs;

namespace {

// The offscreen screen is the small laptop's unless another platform is chosen.
const bool kSmallScreen = [] {
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (platform.isEmpty() || platform == "offscreen")
        qputenv("QT_QPA_PLATFORM", QByteArray("offscreen:configfile=") + KESTOR_SMALL_SCREEN);
    return true;
}();

// The widest line of a caption as drawn ("&" marks a shortcut, not a character).
int textWidth(const QFontMetrics& fm, QString text)
{
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    int w = 0;
    for (const QString& line : text.split(QLatin1Char('\n')))
        w = std::max(w, fm.horizontalAdvance(line));
    return w;
}

bool shown(const QWidget* w, const QWidget* window)
{
    return w->isVisibleTo(window) && w->width() > 0 && w->height() > 0;
}

// What is cut off in the window: "<object> '<text>': <needed> > <room>".
QStringList clippedIn(QWidget* window)
{
    QStringList out;
    auto note = [&](const QWidget* w, const QString& text, int need, int room) {
        if (need > room)
            out << QStringLiteral("%1 '%2': %3 > %4").arg(w->objectName(), text).arg(need).arg(room);
    };
    for (QLabel* l : window->findChildren<QLabel*>()) {
        if (!shown(l, window) || l->wordWrap() || l->text().isEmpty() || Qt::mightBeRichText(l->text()))
            continue;
        // A label that shows a value ends its text where the window is: not a caption.
        if (l->textInteractionFlags() & Qt::TextSelectableByMouse)
            continue;
        const int room = l->contentsRect().width() - 2 * l->margin() - std::max(0, l->indent());
        note(l, l->text(), textWidth(l->fontMetrics(), l->text()), room);
    }
    for (QAbstractButton* b : window->findChildren<QAbstractButton*>()) {
        if (!shown(b, window) || b->text().isEmpty())
            continue;
        int room = b->width();
        int icon = b->icon().isNull() ? 0 : b->iconSize().width() + 4;
        if (qobject_cast<QCheckBox*>(b) || qobject_cast<QRadioButton*>(b)) {
            QStyleOptionButton o;
            o.initFrom(b);
            o.text = b->text();
            const bool check = qobject_cast<QCheckBox*>(b);
            room = b->style()->subElementRect(check ? QStyle::SE_CheckBoxContents : QStyle::SE_RadioButtonContents,
                                              &o, b).width();
        }
        note(b, b->text(), textWidth(b->fontMetrics(), b->text()) + icon, room);
    }
    for (QHeaderView* h : window->findChildren<QHeaderView*>()) {
        if (!shown(h, window) || !h->model() || h->orientation() != Qt::Horizontal)
            continue;
        const int margin = 2 * h->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, h);
        // A header that highlights the columns of the chosen row draws their titles bold.
        QFont titleFont = h->font();
        titleFont.setBold(titleFont.bold() || h->highlightSections());
        const QFontMetrics titles(titleFont);
        for (int i = 0; i < h->count(); ++i) {
            if (h->isSectionHidden(i) || h->sectionSize(i) == 0)
                continue;
            const QString t = h->model()->headerData(i, Qt::Horizontal, Qt::DisplayRole).toString();
            if (t.isEmpty())
                continue;
            note(h->parentWidget(), t, textWidth(titles, t) + margin, h->sectionSize(i));
        }
    }
    // A short value in an editor (a rank, a surname, a number) reads whole; a long name or
    // path may scroll in its editor.
    for (QLineEdit* e : window->findChildren<QLineEdit*>()) {
        if (!shown(e, window) || e->text().isEmpty() || e->text().size() > 40 ||
            qobject_cast<QComboBox*>(e->parentWidget()))
            continue;
        QStyleOptionFrame o;
        o.initFrom(e);
        const QRect text = e->style()->subElementRect(QStyle::SE_LineEditContents, &o, e)
                               .marginsRemoved(e->textMargins());
        // Qt keeps two pixels each side of the text.
        note(e, e->text(), e->fontMetrics().horizontalAdvance(e->displayText()) + 4, text.width());
    }
    for (QComboBox* c : window->findChildren<QComboBox*>()) {
        if (!shown(c, window) || c->isEditable() || c->currentText().isEmpty())
            continue;
        QStyleOptionComboBox o;
        o.initFrom(c);
        // The box less its arrow.
        const QRect arrow = c->style()->subControlRect(QStyle::CC_ComboBox, &o, QStyle::SC_ComboBoxArrow, c);
        note(c, c->currentText(), textWidth(c->fontMetrics(), c->currentText()), c->width() - arrow.width());
    }
    // Items of lists laid out in cells (a list that scrolls sideways shows every item whole).
    for (QListView* v : window->findChildren<QListView*>()) {
        if (!shown(v, window) || !v->model() || !v->isWrapping())
            continue;
        const int indicator = v->style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, v) + 8;
        for (int r = 0; r < std::min(v->model()->rowCount(), 400); ++r) {
            const QModelIndex i = v->model()->index(r, v->modelColumn());
            const QRect rect = v->visualRect(i);
            if (rect.isEmpty())
                continue;
            QFont f = v->font();
            f.setBold(i.data(Qt::FontRole).value<QFont>().bold());
            const int check = i.data(Qt::CheckStateRole).isValid() ? indicator : 0;
            note(v, i.data().toString(), textWidth(QFontMetrics(f), i.data().toString()) + check, rect.width());
        }
    }
    return out;
}

// Parts of windows whose buttons still scroll with the window's controls on
// the laptop's screen: an organisation's licences under its particulars, and
// the case card's stage pages under the case's header.
// Each is the window's and the part's names.
const std::pair<QLatin1String, QLatin1String> kButtonsScrollingWithControls[] = {
    {QLatin1String("Turidit_org_form"), QLatin1String("GroupBoxLicences")},
    {QLatin1String("TADM_DELO"), QLatin1String("PageControl1")}};

// The buttons of the window not wholly in sight as it stands: cut by its
// edge or by what holds them (a scrolled part scrolled away from them).
QStringList buttonsOutOfSight(QWidget* window)
{
    QStringList out;
    auto check = [&](QAbstractButton* b) {
        if (!shown(b, window))
            return;
        for (QWidget* p = b->parentWidget(); p && p != window; p = p->parentWidget())
            for (const auto& [windowName, part] : kButtonsScrollingWithControls)
                if (window->objectName() == windowName && p->objectName() == part)
                    return;
        for (QWidget* p = b->parentWidget(); p; p = p->parentWidget()) {
            if (!p->rect().contains(QRect(b->mapTo(p, QPoint(0, 0)), b->size()))) {
                out << QStringLiteral("%1 '%2' out of %3").arg(b->objectName(), b->text(), p->objectName());
                return;
            }
            if (p == window)
                return;
        }
    };
    for (QPushButton* b : window->findChildren<QPushButton*>())
        check(b);
    for (QToolButton* b : window->findChildren<QToolButton*>())
        check(b);
    return out;
}

// Where each button the window shows stands on the screen, by its name.
QMap<QString, QRect> buttonPlaces(QWidget* window)
{
    QMap<QString, QRect> out;
    for (QAbstractButton* b : window->findChildren<QAbstractButton*>())
        if (shown(b, window) && !b->objectName().isEmpty())
            out.insert(b->objectName(), QRect(b->mapToGlobal(QPoint(0, 0)), b->size()));
    return out;
}

// The inspection card over the planned inspections of the object card.
QWidget* inspectionCard()
{
    Global.Tag = 10;
    Global.ID_PR_OB = 0;
    Global.typ_nadzor = 1;
    auto* f = new TPR_OB_FORM;
    f->FormCreate();
    return f;
}

class Windows : public ::testing::Test {
protected:
    void SetUp() override
    {
        dm_ = &env_.startDataModule();
        installDataModuleHandlers(*dm_);
        documents_ = std::make_unique<TDataModule3>(*dm_);
        LoginLogic l;
        l.activate();
        l.submit(QString::fromLatin1(testing_support::AppEnv::kAdminPassword));
        ObjectKindFilter = ObjectKinds{};
        openSchool();
        ui::fitWindowsOnScreen();
        // The laptop's desktop keeps a panel along its top edge.
        ui::setScreenAreaSource([](const QScreen* s) { return s->geometry().adjusted(0, kPanel, 0, 0); });
    }
    // The demonstration school as the current object.
    void openSchool() { openObject(QStringLiteral("1721001")); }
    void openObject(const QString& codIdent)
    {
        db::Dataset& obj = dm_->OBJ();
        obj.close();
        obj.setSelectSql(QStringLiteral("select * from OBJCT where ID_RAION=:P1 and COD_IDENT=:P2"));
        obj.setParam(QStringLiteral("P1"), testing_support::AppEnv::kDemoRaion);
        obj.setParam(QStringLiteral("P2"), codIdent);
        obj.open();
    }
    // The data module's dataset of a document table on one of its rows.
    void openDocument(const QString& table, int uni)
    {
        db::Dataset& d = dm_->ds(table);
        d.close();
        d.setSelectSql(QStringLiteral("select * from ") + table + QStringLiteral(" where ID_RAION=:R and UNI=:U"));
        d.setParam(QStringLiteral("R"), testing_support::AppEnv::kDemoRaion);
        d.setParam(QStringLiteral("U"), uni);
        d.open();
    }
    void TearDown() override
    {
        ui::setScreenAreaSource({});
        documents_.reset();
        ObjectKindFilter = ObjectKinds{};
    }

    static constexpr int kPanel = 28;

    // The small laptop's screen, its panel taking the top strip; windows not
    // yet shown are framed by the allowance for a window manager's frame.
    static void assertLaptopWithPanel()
    {
        ASSERT_EQ(QGuiApplication::primaryScreen()->geometry(), QRect(0, 0, 1366, 768));
        QWidget probe;
        ASSERT_EQ(ui::screenArea(&probe), QRect(0, kPanel, 1366, 768 - kPanel));
        const QMargins frame = ui::windowFrame(&probe);
        ASSERT_GT(frame.top(), 20);
        ASSERT_GT(frame.left(), 0);
    }

    // Lets the window lay itself out (lists filled on showing resize their boxes).
    static void settle()
    {
        for (int i = 0; i < 5; ++i) {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            QApplication::processEvents();
        }
    }

    // Pictures go to the test's folder, or to KESTOR_SCREENSHOT_DIR when it is set.
    QString shotPath(const char* name) const
    {
        return QDir(qEnvironmentVariable("KESTOR_SCREENSHOT_DIR", shots_.path())).filePath(QString::fromLatin1(name));
    }

    // Shows the window as it first appears, looks for what is cut off and keeps a picture.
    void check(const char* name, QWidget* w, bool maximized = false)
    {
        SCOPED_TRACE(name);
        if (maximized)
            w->showMaximized();
        else
            w->show();
        settle();
        fitsTheScreen(w, maximized);
        const QStringList away = buttonsOutOfSight(w);
        EXPECT_TRUE(away.isEmpty()) << away.join(QLatin1Char('\n')).toStdString();
        const QString shot = shotPath(name);
        EXPECT_TRUE(ui::saveScreenshot(w, shot + QStringLiteral(".png")));
        QStringList cut = clippedIn(w);
        // Every page of the window's tabs and page stacks, one stack at a time.
        for (QStackedWidget* stack : w->findChildren<QStackedWidget*>()) {
            if (!shown(stack, w))
                continue;
            const int current = stack->currentIndex();
            for (int page = 0; page < stack->count(); ++page) {
                if (page == current)
                    continue;
                stack->setCurrentIndex(page);
                settle();
                EXPECT_TRUE(ui::saveScreenshot(
                    w, shot + QStringLiteral("-%1-%2.png").arg(stack->objectName()).arg(page)));
                for (const QString& c : clippedIn(stack->widget(page)))
                    if (!cut.contains(c))
                        cut << c;
            }
            stack->setCurrentIndex(current);
            QApplication::processEvents();
        }
        EXPECT_TRUE(cut.isEmpty()) << cut.join(QLatin1Char('\n')).toStdString();
        w->hide();
    }

    // The window and its frame are on the screen, and its title is not cut off in its title bar.
    static void fitsTheScreen(QWidget* w, bool maximized)
    {
        const QRect area = ui::screenArea(w);
        const QMargins frame = ui::windowFrame(w);
        const QRect outer = w->geometry().marginsAdded(frame);
        if (maximized)
            EXPECT_TRUE(area.size().shrunkBy(frame).expandedTo(w->minimumSize()) == area.size().shrunkBy(frame))
                << "narrowest " << w->minimumWidth() << "x" << w->minimumHeight();
        else
            EXPECT_TRUE(area.contains(outer)) << "opens at " << outer.x() << "," << outer.y() << " " << outer.width()
                                              << "x" << outer.height() << ", narrowest " << w->minimumWidth() << "x"
                                              << w->minimumHeight();
        // Controls that scroll may scroll down, never sideways: each column of them shows.
        for (QScrollArea* a : w->findChildren<QScrollArea*>(QString(), Qt::FindDirectChildrenOnly))
            if (a->widget())
                EXPECT_GE(a->viewport()->width(), a->widget()->minimumSizeHint().width()) << "scrolls sideways";
        // The window's icon and its three buttons take about 180 pixels of the title bar.
        const int title = QFontMetrics(QApplication::font()).horizontalAdvance(w->windowTitle());
        EXPECT_LE(title + 180, outer.width()) << "title '" << w->windowTitle().toStdString() << "'";
    }

    // An inspection of the school with the given number, stored once.
    void storeInspection(int uni)
    {
        dm_->execWrite(QStringLiteral("update or insert into PROV_OB (ID_RAION, UNI, COD_IDENT, TIP_P, TYP_NADZOR) "
                                      "values (:R, :U, '1721001', 1, 1) matching (ID_RAION, UNI)"),
                       {{QStringLiteral("R"), testing_support::AppEnv::kDemoRaion}, {QStringLiteral("U"), uni}});
    }

    // A row of each journal of the school, dated today, and the school as the current object.
    void seedJournals()
    {
        const QVariantMap p{{QStringLiteral("R"), testing_support::AppEnv::kDemoRaion},
                            {QStringLiteral("D"), QDate::currentDate()}};
        QVariantMap training(p);
        training.insert(QStringLiteral("Y"), QDate::currentDate().year());
        dm_->execWrite(QStringLiteral("insert into OB_OBUH (ID_RAION, UNI, NOMER, GOD, TYP_NADZOR, COD_IDENT, FAM, "
                                      "DAT_NAPR, DOLGN, FIO, N_DOC) values (:R, 1, 1, :Y, 1, '1721001', "
                                      "'Петренко А.В.', :D, 'Директор', 'Кравченко Елена Михайловна', '№ 118')"),
                       training);
        dm_->execWrite(QStringLiteral("insert into OB_PROP (ID_RAION, UNI, NOMER, COD_IDENT, FAM, DAT_PROP, GR_PR, "
                                      "VID_PR, NADO, SOST, SOSTAV) values (:R, 1, 1, '1721001', 'Петренко А.В.', :D, "
                                      "'I', 'Пропитка', 'N', 'Y', 'ОЗС \"Пирилакс\"')"),
                       p);
        dm_->execWrite(QStringLiteral("insert into POG_OBG (ID_RAION, UNI, COD_IDENT, DAT_POG, DAT_RAZ, ID_MESTO, "
                                      "ID_PRICH, ID_REZ, YPA, FAM, MERI) values (:R, 1, '1721001', :D, :D, 12, 16, 1, "
                                      "3, 'Петренко А.В.', 'Объявлен выговор')"),
                       p);
        dm_->execWrite(QStringLiteral("insert into AGIT_RAB (ID_RAION, UNI, DAT, VID, KOL, KOL_L, TEMA, FAM, "
                                      "COD_IDENT, PRIM, TYP_NADZOR) values (:R, 1, :D, 8, 1, 35, 2, 'Петренко А.В.', "
                                      "'1721001', 'Беседа с учителями', 1)"),
                       p);
        dm_->execWrite(QStringLiteral("insert into OB_KONSULT (ID_RAION, UNI, DAT, N_KARTA, FIO_GRAGDANINA, "
                                      "MESTO_GRAGDANINA, VOPROS, FAM_INSPEK, ZVAN_INSPEK, TYP_NADZOR, TYP_OBR, TYP_OTVET, "
                                      "POVTORNO) values (:R, 1, :D, '1', 'Сидоренко Анна Павловна', "
                                      "'ул. Северная, 310', 'Печное отопление', 'Петренко А.В.', "
                                      "'капитан внутренней службы', 1, 1, 1, 0)"),
                       p);
        openSchool();
    }

    testing_support::AppEnv env_;
    TDataModule1* dm_ = nullptr;
    std::unique_ptr<TDataModule3> documents_;
    QTemporaryDir shots_;
};

TEST_F(Windows, NoCaptionOrHeaderIsCutOffAtTheDefaultSize)
{
    assertLaptopWithPanel();
    const std::pair<const char*, std::function<QWidget*()>> windows[] = {
        {"main", [] { return new TMain; }},
        {"login", [] { return new TPAS_FORM; }},
        {"start", [] { return new TForm_start; }},
        {"object_register", [] { return new TFObiectInspektor; }},
        {"kind_picker", [] { return new Tvib_objct; }},
        {"object_card", [] { return new TKOD_FORM; }},
        {"inspector_picker", [] { return new TW_INS_FORM; }},
        {"department_picker", [] { return new TFormCheckTreeView; }},
        {"reference_picker", [] {
             auto* f = new Tsprav_Form;
             f->inspek_vibor(QString());
             return f;
         }},
        {"organisations", [] { return new Turidit_org_form; }},
        {"okved", [] { return new TfrmOkved({QStringLiteral("Деятельность по обеспечению пожарной безопасности")}); }},
        {"blank_chooser", [] { return new TControl_blank_Form; }},
        {"inspection_card", inspectionCard},
        {"inspection_objects", [this] { return new inspections::TPROV_OT_OBJCT_Form(*dm_); }},
        {"inspection_kinds", [this] { return new inspections::TVID_PROVERKA_Help_form(*dm_); }},
        {"acts", [] {
             Global.Tag = 5;
             return new TACT_FORM;
         }},
        {"prescriptions", [] { return new TPREDP_form; }},
        {"violations", [] {
             Global.Tag = 20; // an act's items
             return new Tact_meropr_form;
         }},
        {"violation_reference", [] { return new TForm_Add_VID_NAR; }},
        {"violation_kinds", [] { return new Tvibor_meropr_Form; }},
        {"copy_items", [] { return new TForm_meropr_copy(1); }},
        {"letters", [] {
             Global.Tag = 10; // the object card's letters
             Global.typ_nadzor = 1;
             return new inspections::TInf_letter_Form;
         }},
        {"representations", [] {
             Global.Tag = 95;
             return new inspections::TPredst_Form;
         }},
        {"commission", [this] {
             storeInspection(1); // the window adds the first member of a stored inspection
             return new inspections::TForm_commision_inspek(
                 {inspections::kOwnerInspection, testing_support::AppEnv::kDemoRaion, 1});
         }},
        {"experts", [this] {
             storeInspection(1);
             return new inspections::TForm1_commission_expert(
                 {inspections::kOwnerInspection, testing_support::AppEnv::kDemoRaion, 1});
         }},
        {"inspection_journal", [] {
             Global.Tag = 1;
             Global.typ_nadzor = 1;
             return new inspections::Tresult_PPR;
         }},
        // The records of the current object and the address reference.
        {"sub_objects", [] { return new objects::TPOD_FORM; }},
        {"water_supply", [] { return new objects::Tvodopr_form; }},
        {"automatics", [] {
             Global.Tag = 10;
             return new objects::TPPA_FORM;
         }},
        {"civil_defence_objects", [] { return new objects::TForm_objct_GO; }},
        {"civil_defence_property", [] { return new objects::TForm_go_veshi; }},
        {"emergencies", [] {
             Global.Tag = 10;
             return new objects::TCHS_FORM;
         }},
        {"emergency_kinds", [] { return new objects::Tvib_vida_chs(0); }},
        {"territories", [] { return new objects::TForm_territory(10); }},
        {"settlements", [] { return new objects::TForm_punkt; }},
        {"streets", [] { return new objects::TFStreet; }},
        {"formations", [] { return new objects::TForm_mucip_office; }},
        {"documents_journal", [] { return new documents::TPROSMOTR_DOC_Form; }},
        // Licences, assessments, declarations, the passport and the department's settings.
        {"licences", [this] {
             dm_->execWrite(QStringLiteral(
                 "insert into OB_ORG_LICENCE (ID_RAION, UNI, INN, NAME_ORG, ADRES, VID_DEYAT, NOM_LIC, D_AKRED, "
                 "SROK_AKRED) values (0, 1, '2310000001', 'ООО \"Пожсервис-Юг\"', 'г. Краснодар, ул. Северная, 310', "
                 "2, '2-Б/01346', '2011-09-20', 'бессрочно')"));
             return new objects::TForm_LIC_ZEMK(6, {{QStringLiteral("readOnlyList"), true},
                                                    {QStringLiteral("disableDetailGroups"), true}});
         }},
        {"licences_of_organisation", [] {
             return new objects::TForm_LIC_ZEMK(0, {{QStringLiteral("INN"), QStringLiteral("2310000001")},
                                                    {QStringLiteral("hideSearchPanel"), true}});
         }},
        {"risk_assessments", [this] {
             Global.Tag = 10;
             openSchool();
             dm_->execWrite(QStringLiteral(
                 "insert into OB_NOR (ID_RAION, UNI, OBJCT_COD, NOM, REGIST_NOM, REG_ZEMK, SROK_DEISTV, RESULT, INN, "
                 "METHOD, FAM) values (123001, 1, 1, 1, '2-23-0041-2013', '2013-03-14', '2016-03-14', 1, "
                 "'2310000001', 1, 'Петренко А.В.')"));
             return new objects::TForm_nor;
         }},
        {"declarations", [this] {
             Global.Tag = 10;
             openSchool();
             dm_->execWrite(QStringLiteral(
                 "insert into OB_DECLAR (ID_RAION, UNI, OBJCT_COD, NOM, DAT_NOM, FIO_CREATE, SOST, FAM) values "
                 "(123001, 1, 1, '03401000-ТР-00318', '2013-05-20 10:15:00', 'Директор Кравченко Е.М.', 1, "
                 "'Петренко А.В.')"));
             return new objects::TForm_declaration;
         }},
        {"passport", [this] {
             Global.Tag = 10;
             openSchool();
             dm_->execWrite(QStringLiteral(
                 "insert into OB_PASPORT_OBJ (ID_RAION, UNI, OBJCT_COD, COD_IDENT, TYPE_OBJ, STATUS_OBJ, "
                 "SIGNALLING_FIRE, TYPE_SIGNALLING_FIRE, PATIENTS, STAFFS, FAM) values (123001, 1, 1, '1721001', 16, "
                 "'находится в исправном состоянии', 'имеется', 'беспроводная по радиоканалу ЗЕМК России', 820, 74, "
                 "'Петренко А.В.')"));
             return new objects::TPKB_FORM;
         }},
        {"passport_journal", [] { return new objects::TFmStatPB; }},
        {"department_settings", [] { return new TFNastr; }},
        {"inspectors", [] { return new TINSPEK_FORM; }},
        {"territorial_body", [] { return new objects::TForm_nastr_organ; }},
        // The journals of training, fire-proofing, fires, propaganda and consultations.
        {"training", [this] {
             seedJournals();
             Global.Tag = 10;
             Global.typ_nadzor = 1;
             return new inspections::TOBUH_FORM;
         }},
        {"fire_proofing", [] {
             Global.Tag = 10;
             Global.typ_nadzor = 0;
             return new inspections::TFireProof_Form;
         }},
        {"fires", [] {
             Global.Tag = 10;
             return new inspections::TPOG_Form;
         }},
        {"propaganda", [] {
             Global.Tag = 10;
             return new inspections::TAGIT_RAB_FORM;
         }},
        {"propaganda_kinds", [] { return new inspections::TFormTreeAGSAGIT(DataModule1->ds(QStringLiteral("AGIT_RAB"))); }},
        {"consultations", [] { return new inspections::Tkonsult_form; }},
        // Planning: both views and the planned work of the demonstration school.
        {"planning", [] { return new inspections::TPlanirovanie_Form(2); }},
        {"planning_execution", [] { return new inspections::TPlanirovanie_Form(4); }},
        {"planned_work", [] {
             return new inspections::TReal_plan_work_form(
                 {testing_support::AppEnv::kDemoRaion, QStringLiteral("1721001"), QString(),
                  QStringLiteral("Здание МБОУ СОШ № 47 (основной корпус)")});
         }},
        // The journal viewer over a few of its journals.
        {"viewer_orders", [] { return new inspections::TProsmotr_form(1); }},
        {"viewer_prescriptions", [] { return new inspections::TProsmotr_form(3); }},
        {"viewer_fires", [] { return new inspections::TProsmotr_form(8); }},
        {"viewer_weekly", [] { return new inspections::TProsmotr_form(14); }},
        // Database upkeep: optimisation, remarks, the data-quality control on each of its tabs.
        {"upkeep_optimisation", [] { return new TForm_medical(DataModule1->IBDatabase_main, DataModule1->IBDatabase_blanc, Global.id_raion); }},
        {"upkeep_remarks", [] { return new TFormBugTraker; }},
        {"upkeep_control", [] {
             auto* f = new TRepair_form;
             f->BitBtn2Click();
             return f;
         }},
        // Periphery: the register optimisation as it runs, the structure editor on a region.
        {"register_optimisation", [] {
             auto* f = new TfrmOptim(DataModule1->IBDatabase_main.params(), {Global.id_raion});
             f->Button1->setEnabled(false);
             emit f->logic().ticked(0);
             emit f->logic().ticked(1);
             emit f->logic().logged(QStringLiteral("Базовая оптимизация ЗАПУЩЕНА"));
             emit f->logic().logged(QStringLiteral(" - Удаление пустых записей"));
             emit f->logic().staged(QStringLiteral("Удаление пустых записей"));
             emit f->logic().progressed(25);
             return f;
         }},
        {"structure_editor", [] {
             auto* f = new TAdd_raion_form(*DataModule1);
             f->ListBox1->setCurrentRow(0);
             const auto regions = f->logic().regions();
             for (int i = 0; i < regions.size(); ++i)
                 if (regions[i].first == QLatin1String("23"))
                     f->ListBox2->setCurrentRow(i);
             return f;
         }},
        // The street import over the demonstration classifier, the city chosen.
        {"street_classifier_import", [this] {
             schema::ensureDemoClassifier(env_.root());
             auto* f = new TForm_Add_street_from_kladr;
             f->Edit_path->setText(schema::demoClassifierPath(env_.root()));
             f->connectClicked();
             f->ComboBox_region->setCurrentIndex(1);
             f->ComboBox_area->setCurrentIndex(0);
             return f;
         }},
    };
    for (const auto& [name, make] : windows) {
        std::unique_ptr<QWidget> w(make());
        check(name, w.get(), std::string(name) == "main");
    }
}

// The windows of cases, payments, reports, the portable copy, the program's
// information and the merge tool: each opens whole on the screen with its
// title readable, and nothing on its first page is cut off.
TEST_F(Windows, TheOtherWindowsFitTheScreenWithNothingCutOff)
{
    assertLaptopWithPanel();
    Global.Tag = 10; // the cases of the object card
    adminpractice::TADM_DELO card;
    adminpractice::AdmCaseLogic& cases = card.logic();
    const std::pair<const char*, std::function<QWidget*()>> windows[] = {
        {"case_card", [] { return new adminpractice::TADM_DELO; }},
        {"case_protocol", [&] { return new adminpractice::Tprotocol_form(cases, 1); }},
        {"case_resolution", [&] { return new adminpractice::Tpostan_form(cases, 1); }},
        {"case_determination", [&] { return new adminpractice::TOpred_form(cases, 1); }},
        {"case_appeals", [&] { return new adminpractice::TADMGALOB_FORM(cases); }},
        {"case_grounds", [&] { return new adminpractice::TfrmPovod(cases, false); }},
        {"case_journal", [] { return new adminpractice::TADMPR_PROSM_FORM; }},
        {"payment_search", [] { return new adminpractice::TfrmFindKvit; }},
        {"banks", [this] { return new adminpractice::TBANK_Form(*dm_, 1); }},
        {"party_copy", [this] { return new adminpractice::Tinformation_copy_Form(*dm_, 0); }},
        {"information_card", [] { return new TInfMap_Form; }},
        {"print_objects", [] { return new Tprintobjct_form; }},
        {"help", [] { return new THelp_form(1); }},
        {"reports", [] { return new TForm1_APD; }},
        {"reports_orvel", [] { return new reports::TForm_otchet_orvel; }},
        {"portable_copy", [] { return new portable::TMobile_insp_form; }},
        {"about", [] { return new TfrmOProgram; }},
        {"fusion", [] { return new fusion::TForm1; }},
    };
    for (const auto& [name, make] : windows) {
        SCOPED_TRACE(name);
        std::unique_ptr<QWidget> w(make());
        w->show();
        settle();
        fitsTheScreen(w.get(), false);
        const QStringList away = buttonsOutOfSight(w.get());
        EXPECT_TRUE(away.isEmpty()) << away.join(QLatin1Char('\n')).toStdString();
        const QStringList cut = clippedIn(w.get());
        EXPECT_TRUE(cut.isEmpty()) << cut.join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(ui::saveScreenshot(w.get(), shotPath(name) + QStringLiteral(".png")));
        w->hide();
    }
}

// The windows that show the current object's name and address, over the
// demonstration's object whose name and address run longest (a dormitory of a
// boarding house): each opens whole on the laptop's screen with every button
// on it, and the object's line wraps or is elided, its whole text in a tooltip.
TEST_F(Windows, ALongObjectNameAndAddressKeepEveryWindowOnTheScreen)
{
    assertLaptopWithPanel();
    const QString dormitory = QStringLiteral("2271006");
    openObject(dormitory);
    const QString title = ObjectTitle(dm_->OBJ());
    ASSERT_TRUE(title.startsWith(QStringLiteral("Спальный корпус ГБУ СО КК")) && title.contains(QStringLiteral("Адрес:")))
        << title.toStdString();
    // Beside a window's other controls and its command column, more than the screen holds.
    ASSERT_GT(QFontMetrics(QApplication::font()).horizontalAdvance(title), 1366 / 2) << title.toStdString();
    // An inspection of the dormitory with an act, a prescription and a case.
    const QVariantMap p{{QStringLiteral("R"), testing_support::AppEnv::kDemoRaion},
                        {QStringLiteral("C"), dormitory},
                        {QStringLiteral("D"), QDate::currentDate()}};
    dm_->execWrite(QStringLiteral("insert into PROV_OB (ID_RAION, UNI, COD_IDENT, TIP_P, TYP_NADZOR, NOM, NOM_GOD, "
                                  "DAT_BEG) values (:R, 9040, :C, 1, 1, 9040, 2024, :D)"),
                   p);
    dm_->execWrite(QStringLiteral("insert into OB_ACT (ID_RAION, UNI, UNI_PROVERKA, COD_IDENT, TIP_O, TYP_NADZOR, NOM, "
                                  "NOM_GOD, BLANC_NOM, DAT, KOL_M) values (:R, 9041, 9040, :C, 1, 1, 9041, 2024, "
                                  "'9041/А', :D, 1)"),
                   p);
    dm_->execWrite(QStringLiteral("insert into OB_PREDP (ID_RAION, UNI, UNI_PROVERKA, COD_IDENT, COD_IDENT_OBJCT, TIP_O, "
                                  "TYP_NADZOR, NOM, NOM_GOD, BLANC_NOM, DAT, DAT_VIEP, KOL_M) values (:R, 9042, 9040, :C, "
                                  ":C, 1, 1, 9042, 2024, '9042/1/1', :D, :D, 1)"),
                   p);
    dm_->execWrite(QStringLiteral("insert into OB_ADMPR (ID_RAION, UNI, UNI_PROVERKA, COD_IDENT, TYP_NADZOR, TIP_O, NOM, "
                                  "NOM_GOD, DAT_V) values (:R, 9043, 9040, :C, 1, 9, 9043, 2024, :D)"),
                   p);
    const auto violationsOf = [this](const char* table, int uni, int tag) {
        return [this, table, uni, tag] {
            openDocument(QString::fromLatin1(table), uni);
            Global.Tag = tag;
            return static_cast<QWidget*>(new Tact_meropr_form);
        };
    };
    const QString name = dm_->OBJ().value(QStringLiteral("OBJCT_NAME")).toString();
    struct Window {
        const char* name;
        std::function<QWidget*()> make;
        QString shows; // the object's name and address, or its name alone
    };
    const Window windows[] = {
        {"long_violations_of_act", violationsOf("OB_ACT", 9041, 20), title},
        {"long_violations_of_prescription", violationsOf("OB_PREDP", 9042, 30), title},
        {"long_violations_of_case", violationsOf("OB_ADMPR", 9043, 60), title},
        {"long_inspection_card", inspectionCard, title},
        {"long_acts", [] {
             Global.Tag = 5;
             return new TACT_FORM;
         },
         title},
        {"long_prescriptions", [] { return new TPREDP_form; }, title},
        {"long_training", [] {
             Global.Tag = 10;
             Global.typ_nadzor = 1;
             return new inspections::TOBUH_FORM;
         },
         title},
        {"long_fire_proofing", [] {
             Global.Tag = 10;
             Global.typ_nadzor = 0;
             return new inspections::TFireProof_Form;
         },
         title},
        {"long_fires", [] {
             Global.Tag = 10;
             return new inspections::TPOG_Form;
         },
         title},
        {"long_propaganda", [] {
             Global.Tag = 10;
             return new inspections::TAGIT_RAB_FORM;
         },
         title},
        {"long_automatics", [] {
             Global.Tag = 10;
             return new objects::TPPA_FORM;
         },
         title},
        {"long_risk_assessments", [] {
             Global.Tag = 10;
             return new objects::TForm_nor;
         },
         title},
        {"long_declarations", [] {
             Global.Tag = 10;
             return new objects::TForm_declaration;
         },
         title},
        {"long_passport", [] {
             Global.Tag = 10;
             return new objects::TPKB_FORM;
         },
         title},
        {"long_case_card", [] {
             Global.Tag = 10;
             return new adminpractice::TADM_DELO;
         },
         title},
        {"long_planned_work", [&] {
             return new inspections::TReal_plan_work_form(
                 {testing_support::AppEnv::kDemoRaion, dormitory, QString(), name});
         },
         name},
        {"long_inspection_objects", [this] { return new inspections::TPROV_OT_OBJCT_Form(*dm_); }, name},
    };
    for (const Window& window : windows) {
        SCOPED_TRACE(window.name);
        const QString& shows = window.shows;
        openObject(dormitory);
        std::unique_ptr<QWidget> w(window.make());
        w->show();
        settle();
        EXPECT_TRUE(ui::saveScreenshot(w.get(), shotPath(window.name) + QStringLiteral(".png")));
        fitsTheScreen(w.get(), false);
        // No button runs off the window's edges or out of sight.
        for (QAbstractButton* b : w->findChildren<QAbstractButton*>())
            if (shown(b, w.get()))
                EXPECT_LE(b->mapTo(w.get(), QPoint(b->width(), 0)).x(), w->width())
                    << b->objectName().toStdString() << " '" << b->text().toStdString() << "'";
        const QStringList away = buttonsOutOfSight(w.get());
        EXPECT_TRUE(away.isEmpty()) << away.join(QLatin1Char('\n')).toStdString();
        // The object's line: wrapped whole, or elided with the whole text in its tooltip.
        int lines = 0;
        for (QLabel* l : w->findChildren<QLabel*>()) {
            if (!shown(l, w.get()) || (l->text() != shows && l->toolTip() != shows))
                continue;
            ++lines;
            EXPECT_EQ(l->toolTip().toStdString(), shows.toStdString()) << l->objectName().toStdString();
            if (l->wordWrap())
                EXPECT_GE(l->height(), l->heightForWidth(l->width())) << l->objectName().toStdString() << " cut";
            else
                EXPECT_LE(l->fontMetrics().horizontalAdvance(l->text()), l->contentsRect().width())
                    << l->objectName().toStdString() << " neither wraps nor is elided";
        }
        EXPECT_EQ(lines, 1) << "lines showing the object";
        w->hide();
    }
}

// The case card on the laptop's screen over a case with grounds and one
// without: "Повод возбуждения ДАП" comes and goes as the user goes from one to
// the other and back, and every button stays where it stood, "Удалить" never
// where "Выход" was. Then over fines paid each way, on the execution page:
// voluntarily with the deadline shown, voluntarily before the resolution was
// handed over (the request for the handing date), deferred and by
// instalments; "Печать ПД" and every other button stay where they stood.
TEST_F(Windows, TheCaseCardsButtonsKeepTheirPlacesWhicheverCaseIsChosen)
{
    assertLaptopWithPanel();
    const QVariantMap p{{QStringLiteral("R"), testing_support::AppEnv::kDemoRaion}};
    for (int uni : {9051, 9052}) {
        QVariantMap c(p);
        c.insert(QStringLiteral("U"), uni);
        dm_->execWrite(QStringLiteral("insert into OB_ADMDELO (ID_RAION, UNI, COD, NOM_GOD, TYP_NADZOR) values (:R, :U, "
                                      ":U, 2024, 1)"),
                       c);
        c.insert(QStringLiteral("D"), QDate::currentDate());
        dm_->execWrite(QStringLiteral("insert into OB_ADMPR (ID_RAION, UNI, COD_IDENT, TYP_NADZOR, TIP_O, NOM, NOM_GOD, "
                                      "DAT_V, FAM) values (:R, :U, '1721001', 1, 9, :U, 2024, :D, 'Петренко А.В.')"),
                       c);
    }
    dm_->execWrite(QStringLiteral("insert into OB_POVOD (ID_RAION, COD, TYP_POVOD, RESHEN, UNI, COD_IDENT, TYP_NADZOR) "
                                  "values (:R, 9051, 1, 1, 9051, '1721001', 1)"),
                   p);
    const QDate today = QDate::currentDate();
    struct Fine {
        int uni;
        QVariant handed, deferred, instalments;
    };
    const Fine fines[] = {
        {9091, today.addDays(-3), {}, {}},                 // the deadline as a date
        {9092, {}, {}, {}},                                // "Введите дату ручения постановления"
        {9093, today.addDays(-3), today.addMonths(3), {}}, // deferred: the deadline box
        {9094, today.addDays(-3), {}, today.addMonths(5)}, // instalments: the payments' group
    };
    for (const Fine& f : fines) {
        QVariantMap c{{QStringLiteral("R"), testing_support::AppEnv::kDemoRaion}, {QStringLiteral("U"), f.uni}};
        dm_->execWrite(QStringLiteral("insert into OB_ADMDELO (ID_RAION, UNI, COD, NOM_GOD, TYP_NADZOR, POST_TIP) values "
                                      "(:R, :U, :U, 2024, 1, 1)"),
                       c);
        c.insert(QStringLiteral("D"), today.addDays(-30));
        c.insert(QStringLiteral("P"), today.addDays(-5));
        c.insert(QStringLiteral("H"), f.handed);
        c.insert(QStringLiteral("V6"), f.deferred);
        c.insert(QStringLiteral("V7"), f.instalments);
        dm_->execWrite(QStringLiteral("insert into OB_ADMPR (ID_RAION, UNI, COD_IDENT, TYP_NADZOR, TIP_O, NOM, NOM_GOD, "
                                      "DAT_V, FAM, LISO, TIP_AD_PR, SUMMA, DAT_POST, NOM1, NUM_POST, NUM_UNI, DAT_VR_POST, "
                                      "OP_DAT_V1, DAT_PRTCL, OP_DAT_V3, OP_DAT_V6, OP_DAT_V7) values (:R, :U, '1721001', "
                                      "1, 9, :U, 2024, :D, 'Петренко А.В.', 'Юридическое лицо', 'Штраф', 150000, :P, :U, "
                                      ":U, :U, :H, :D, :D, :D, :V6, :V7)"),
                       c);
    }
    openSchool();
    Global.Tag = 10;
    adminpractice::TADM_DELO card;
    card.show();
    settle();
    auto choose = [&](int uni) {
        EXPECT_TRUE(card.logic().cases().locate(QStringLiteral("UNI"), uni));
        settle();
    };
    choose(9051);
    ASSERT_TRUE(card.BtnPovod->isVisible());
    const QMap<QString, QRect> places = buttonPlaces(&card);
    ASSERT_TRUE(places.contains(QStringLiteral("BtnDelete")) && places.contains(QStringLiteral("BtnExit")));
    EXPECT_TRUE(ui::saveScreenshot(&card, shotPath("case_card_grounds") + QStringLiteral(".png")));
    for (int uni : {9052, 9051, 9052}) {
        SCOPED_TRACE(uni);
        choose(uni);
        EXPECT_EQ(card.BtnPovod->isVisible(), uni == 9051);
        const QMap<QString, QRect> now = buttonPlaces(&card);
        for (auto b = places.cbegin(); b != places.cend(); ++b)
            if (b.key() != QLatin1String("BtnPovod"))
                EXPECT_EQ(now.value(b.key()), b.value()) << b.key().toStdString();
    }
    EXPECT_TRUE(ui::saveScreenshot(&card, shotPath("case_card_no_grounds") + QStringLiteral(".png")));

    // The execution page over the fines: "Печать ПД" and every other button stay put.
    choose(9091);
    ASSERT_EQ(card.PageControl1->currentWidget(), card.ExecutionPage1);
    const QMap<QString, QRect> paying = buttonPlaces(&card);
    ASSERT_TRUE(paying.contains(QStringLiteral("BtnPrintPD2")) && paying.contains(QStringLiteral("BtnNoticeSP")));
    EXPECT_TRUE(ui::saveScreenshot(&card, shotPath("case_card_execution_9091") + QStringLiteral(".png")));
    for (int uni : {9092, 9091, 9093, 9094, 9092}) {
        SCOPED_TRACE(uni);
        choose(uni);
        EXPECT_EQ(card.PageControl1->currentWidget(), card.ExecutionPage1);
        const QMap<QString, QRect> now = buttonPlaces(&card);
        for (auto b = paying.cbegin(); b != paying.cend(); ++b)
            EXPECT_EQ(now.value(b.key()), b.value()) << b.key().toStdString();
        EXPECT_TRUE(ui::saveScreenshot(&card, shotPath(QByteArray::number(uni).prepend("case_card_execution_").constData()) +
                                                  QStringLiteral(".png")));
    }
    EXPECT_EQ(card.ExecutionPage1->LabelHint->text(), adminpractice::kHandingDateHint);
}


// The inspection card on the laptop's screen over inspections of each kind:
// the order's panels, the controlled prescription, the cancellation and "О
// пожаре" come and go as the user goes from one to another and back, and
// every button stays where it stood, the command column and the documents bar
// included.
TEST_F(Windows, TheInspectionCardsButtonsKeepTheirPlacesWhicheverInspectionIsChosen)
{
    assertLaptopWithPanel();
    // Each inspection's number and kind: a fire, a planned one, a control and another kind.
    const std::pair<int, int> inspections[] = {{9061, kKindFire}, {9062, kKindPlanned}, {9063, kKindControl}, {9064, 3}};
    for (const auto& [uni, kind] : inspections) {
        const QVariantMap p{{QStringLiteral("R"), testing_support::AppEnv::kDemoRaion}, {QStringLiteral("U"), uni}};
        dm_->execWrite(QStringLiteral("insert into OB_PROV_TO_OBJCT (ID_RAION, UNI, UNI_PROVERKA, COD_IDENT) "
                                      "values (:R, :U, :U, '1721001')"),
                       p);
        QVariantMap withKind(p);
        withKind.insert(QStringLiteral("K"), kind);
        dm_->execWrite(QStringLiteral("insert into PROV_OB (ID_RAION, UNI, COD_IDENT, TIP_P, TYP_NADZOR, NOM, NOM_GOD) "
                                      "values (:R, :U, '1721001', :K, 1, :U, 2024)"),
                       withKind);
    }
    std::unique_ptr<QWidget> window(inspectionCard());
    auto* card = static_cast<TPR_OB_FORM*>(window.get());
    card->show();
    settle();
    auto choose = [&](int uni) {
        EXPECT_TRUE(card->logic().prov().locate(QStringLiteral("UNI"), uni));
        settle();
    };
    // What one kind shows and another hides.
    const QStringList comingAndGoing{QStringLiteral("BitBtnFire"), QStringLiteral("BitBtnKinds"),
                                     QStringLiteral("BitBtnControl")};
    choose(9061);
    ASSERT_TRUE(card->BitBtnFire->isVisible());
    const QMap<QString, QRect> places = buttonPlaces(card);
    ASSERT_TRUE(places.contains(QStringLiteral("BitBtnDelete")) && places.contains(QStringLiteral("BitBtnExit")) &&
                places.contains(QStringLiteral("BitBtnAct")));
    EXPECT_TRUE(ui::saveScreenshot(card, shotPath("inspection_card_fire") + QStringLiteral(".png")));
    for (int uni : {9062, 9063, 9064, 9061, 9063}) {
        SCOPED_TRACE(uni);
        choose(uni);
        EXPECT_EQ(card->BitBtnFire->isVisible(), uni == 9061);
        const QMap<QString, QRect> now = buttonPlaces(card);
        for (auto b = places.cbegin(); b != places.cend(); ++b)
            if (!comingAndGoing.contains(b.key()))
                EXPECT_EQ(now.value(b.key()), b.value()) << b.key().toStdString();
        const QStringList away = buttonsOutOfSight(card);
        EXPECT_TRUE(away.isEmpty()) << away.join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(ui::saveScreenshot(card, shotPath(QByteArray::number(uni).prepend("inspection_card_").constData()) +
                                                 QStringLiteral(".png")));
    }
}


// "Другие внеплановые" of the object card opens the card of the other
// unscheduled inspections: on the laptop's screen it opens whole and stays
// whole where a window manager puts a new window (its left edge 8 or 39
// pixels in), as the user goes from one of its inspections to another.
TEST_F(Windows, TheUnscheduledInspectionsCardFitsTheScreenWhereverItStands)
{
    assertLaptopWithPanel();
    // Inspections of the kinds the card lists: an unscheduled one, on an appeal, on the prosecutor's demand and another.
    const std::pair<int, int> inspections[] = {{9071, 3}, {9072, 4}, {9073, 24}, {9074, 35}};
    for (const auto& [uni, kind] : inspections) {
        const QVariantMap p{{QStringLiteral("R"), testing_support::AppEnv::kDemoRaion}, {QStringLiteral("U"), uni}};
        dm_->execWrite(QStringLiteral("insert into OB_PROV_TO_OBJCT (ID_RAION, UNI, UNI_PROVERKA, COD_IDENT) "
                                      "values (:R, :U, :U, '1721001')"),
                       p);
        QVariantMap withKind(p);
        withKind.insert(QStringLiteral("K"), kind);
        dm_->execWrite(QStringLiteral("insert into PROV_OB (ID_RAION, UNI, COD_IDENT, TIP_P, TYP_NADZOR, NOM, NOM_GOD) "
                                      "values (:R, :U, '1721001', :K, 1, :U, 2024)"),
                       withKind);
    }
    // As the object card opens it.
    Global.Tag = 10;
    Global.ID_PR_OB = 3;
    Global.typ_nadzor = 1;
    TPR_OB_FORM card;
    card.setWindowTitle(ObjectCardLogic::inspectionCaption(3, 1));
    card.FormCreate();
    ASSERT_TRUE(card.logic().prov().locate(QStringLiteral("UNI"), 9071));
    card.show();
    settle();
    fitsTheScreen(&card, false);
    const QRect area = ui::screenArea(&card);
    const QMargins frame = ui::windowFrame(&card);
    for (int left : {8, 39}) {
        SCOPED_TRACE(left);
        card.move(area.left() + left + frame.left(), area.top() + frame.top());
        settle();
        for (int uni : {9071, 9072, 9073, 9074, 9071}) {
            SCOPED_TRACE(uni);
            ASSERT_TRUE(card.logic().prov().locate(QStringLiteral("UNI"), uni));
            settle();
            const QRect outer = card.geometry().marginsAdded(frame);
            EXPECT_TRUE(area.contains(outer)) << outer.x() << "," << outer.y() << " " << outer.width() << "x"
                                              << outer.height();
            const QStringList away = buttonsOutOfSight(&card);
            EXPECT_TRUE(away.isEmpty()) << away.join(QLatin1Char('\n')).toStdString();
        }
    }
    EXPECT_TRUE(ui::saveScreenshot(&card, shotPath("inspection_card_other") + QStringLiteral(".png")));
}

// The windows whose fields come and go with the record shown, on the laptop's
// screen over two records that show different fields: every button but those
// that come and go stays where it stood as the user goes from one to the
// other and back.
TEST_F(Windows, ButtonsKeepTheirPlacesWhicheverRecordIsChosen)
{
    assertLaptopWithPanel();
    struct Case {
        const char* name;
        const char* rows[2]; // UNI 9071 and 9072, rows that show different fields
        std::function<QWidget*()> open;
        std::function<db::Dataset&(QWidget*)> records;
        QStringList comingAndGoing;
    };
    const Case cases[] = {
        {"consultations",
         {"insert into OB_KONSULT (ID_RAION, UNI, DAT, N_KARTA, TYP_NADZOR, FIO_GRAGDANINA, ORG_NAME, MESTO_GRAGDANINA, "
          "TYP_OBR, TYP_OTVET, NUM_ISHOD) values (:R, 9071, :D, '71', 1, 'Сидоренко Анна Павловна', 'ООО \"Ромашка\"', "
          "'г.Краснодар', 1, 5, '№ 12')",
          "insert into OB_KONSULT (ID_RAION, UNI, DAT, N_KARTA, TYP_NADZOR, FIO_GRAGDANINA, MESTO_GRAGDANINA, TYP_OBR, "
          "TYP_OTVET) values (:R, 9072, :D, '72', 1, 'Кравченко Елена Михайловна', 'г.Краснодар', 1, 1)"},
         [] { return new inspections::Tkonsult_form; },
         [](QWidget* w) -> db::Dataset& { return static_cast<inspections::Tkonsult_form*>(w)->logic().journal(); },
         {QStringLiteral("BtnOrg")}},
        {"propaganda",
         {"insert into AGIT_RAB (ID_RAION, UNI, DAT, VID, KOL, KOL_L, TEMA, FAM, COD_IDENT, PRIM, TYP_NADZOR) values "
          "(:R, 9071, :D, 8, 1, 35, 2, 'Петренко А.В.', '1721001', 'Беседа с учителями', 1)",
          "insert into AGIT_RAB (ID_RAION, UNI, DAT, VID, KOL, TEMA, FAM, COD_IDENT, PRIM, TYP_NADZOR) values "
          "(:R, 9072, :D, 1, 2, 2, 'Петренко А.В.', '1721001', 'Инструктаж', 1)"},
         [] {
             Global.Tag = 10;
             return new inspections::TAGIT_RAB_FORM;
         },
         [](QWidget* w) -> db::Dataset& { return static_cast<inspections::TAGIT_RAB_FORM*>(w)->logic().works(); },
         {}},
        // An installation in place and one still needed: the organisations and notes of the first.
        {"automatics",
         {"insert into SR_PPA (ID_RAION, UNI, COD_IDENT, TIP, KOL_PPA, T_SOST, DAT_P, DAT_Y, NADO, N_PR, TIP_AVTO) "
          "values (:R, 9071, '1721001', 1, 2, 1, :D, :D, 'N', '17', 'Проверена')",
          "insert into SR_PPA (ID_RAION, UNI, COD_IDENT, TIP, KOL_PPA, T_SOST, DAT_P, NADO) values (:R, 9072, "
          "'1721001', 1, 1, 1, :D, 'Y')"},
         [] {
             Global.Tag = 10;
             return new objects::TPPA_FORM;
         },
         [](QWidget* w) -> db::Dataset& { return static_cast<objects::TPPA_FORM*>(w)->logic().installations(); },
         {QStringLiteral("BtnPlanner"), QStringLiteral("BtnInstall"), QStringLiteral("BtnServicing")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const char* row : c.rows)
            dm_->execWrite(QString::fromUtf8(row), {{QStringLiteral("R"), testing_support::AppEnv::kDemoRaion},
                                                    {QStringLiteral("D"), QDate::currentDate()}});
        std::unique_ptr<QWidget> w(c.open());
        w->show();
        settle();
        auto choose = [&](int uni) {
            EXPECT_TRUE(c.records(w.get()).locate(QStringLiteral("UNI"), uni));
            settle();
        };
        choose(9071);
        const QMap<QString, QRect> places = buttonPlaces(w.get());
        EXPECT_TRUE(ui::saveScreenshot(w.get(), shotPath(c.name) + QStringLiteral("_9071.png")));
        for (int uni : {9072, 9071, 9072}) {
            SCOPED_TRACE(uni);
            choose(uni);
            const QMap<QString, QRect> now = buttonPlaces(w.get());
            for (auto b = places.cbegin(); b != places.cend(); ++b)
                if (!c.comingAndGoing.contains(b.key()))
                    EXPECT_EQ(now.value(b.key()), b.value()) << b.key().toStdString();
        }
        EXPECT_TRUE(ui::saveScreenshot(w.get(), shotPath(c.name) + QStringLiteral("_9072.png")));
    }
}

// The card of a ground over a transfer, a case opened and a refusal: "Печать"
// shows only for a transfer or a refusal, and "Удалить" never stands where
// "Печать" stood, nor "Выход" anywhere else.
TEST_F(Windows, TheGroundCardsButtonsKeepTheirPlacesWhateverTheDecision)
{
    assertLaptopWithPanel();
    Global.Tag = 10;
    adminpractice::TADM_DELO cases;
    QMap<QString, QRect> places;
    QSize size;
    for (int decision : {2, 1, 3}) {
        SCOPED_TRACE(decision);
        adminpractice::GroundCardLogic ground(cases.logic(), 1, decision);
        adminpractice::TfrmPostPovod card(ground, QStringLiteral("Основание"));
        card.show();
        settle();
        EXPECT_EQ(card.BtnPrint->isVisible(), decision != 1);
        QMap<QString, QRect> now;
        for (QPushButton* b : {card.BtnPrint, card.BtnDelete, card.BtnExit})
            now.insert(b->objectName(), QRect(b->mapTo(&card, QPoint(0, 0)), b->size()));
        if (places.isEmpty()) {
            places = now;
            size = card.size();
        }
        EXPECT_EQ(card.size(), size);
        for (const char* name : {"BtnDelete", "BtnExit"})
            EXPECT_EQ(now.value(QLatin1String(name)), places.value(QLatin1String(name))) << name;
        EXPECT_TRUE(ui::saveScreenshot(&card, shotPath(QByteArray::number(decision).prepend("ground_card_").constData()) +
                                                  QStringLiteral(".png")));
        card.hide();
    }
}

// The documents of a person's case whose fields come and go with what the
// user chooses: the identity number with the kind of document (an insurance
// number has none), on the protocol and the termination, and the
// termination's article with its ground.
// Every other button stays where it stood.
TEST_F(Windows, TheCaseDocumentsButtonsKeepTheirPlacesWhateverIsChosen)
{
    assertLaptopWithPanel();
    QVariantMap c{{QStringLiteral("R"), testing_support::AppEnv::kDemoRaion}};
    dm_->execWrite(QStringLiteral("insert into OB_ADMDELO (ID_RAION, UNI, COD, NOM_GOD, TYP_NADZOR) values (:R, 9081, "
                                  "9081, 2024, 1)"),
                   c);
    c.insert(QStringLiteral("D"), QDate::currentDate());
    dm_->execWrite(QStringLiteral("insert into OB_ADMPR (ID_RAION, UNI, COD_IDENT, TYP_NADZOR, TIP_O, NOM, NOM_GOD, DAT_V, "
                                  "FAM, LISO, FIO_NAK, VID_DOC) values (:R, 9081, '1721001', 1, 9, 9081, 2024, :D, "
                                  "'Петренко А.В.', 'Физическое лицо', 'Сидоренко', 1)"),
                   c);
    openSchool();
    Global.Tag = 10;
    adminpractice::TADM_DELO card;
    ASSERT_TRUE(card.logic().cases().locate(QStringLiteral("UNI"), 9081));
    // Chooses each item in turn as the user does; the buttons but those that come and go stay put.
    auto chooseEach = [&](QWidget* w, QComboBox* box, const QList<int>& items, const QString& comingAndGoing) {
        w->show();
        settle();
        const QMap<QString, QRect> places = buttonPlaces(w);
        ASSERT_TRUE(places.contains(QStringLiteral("BtnExit")));
        for (int i : items) {
            SCOPED_TRACE(box->itemText(i).toStdString());
            box->setCurrentIndex(i);
            emit box->activated(i);
            settle();
            const QMap<QString, QRect> now = buttonPlaces(w);
            for (auto b = places.cbegin(); b != places.cend(); ++b)
                if (b.key() != comingAndGoing)
                    EXPECT_EQ(now.value(b.key()), b.value()) << b.key().toStdString();
        }
        EXPECT_TRUE(ui::saveScreenshot(w, shotPath(w->objectName().toLatin1().constData()) + QStringLiteral(".png")));
        w->hide();
    };
    {
        adminpractice::Tprotocol_form protocol(card.logic(), 1);
        protocol.show();
        settle();
        protocol.PageControl1->setCurrentIndex(1); // the person's page, the identity document on it
        protocol.offender.button->click();          // "Изменить" opens the document's boxes
        ASSERT_TRUE(protocol.offender.kind->isEnabled());
        QComboBox* kind = protocol.offender.kind;
        const int insurance = kind->findData(adminpractice::kInsuranceNumberKind);
        const int passport = kind->findData(1);
        ASSERT_TRUE(insurance >= 0 && passport >= 0);
        chooseEach(&protocol, kind, {insurance, passport, insurance}, QString());
        EXPECT_TRUE(protocol.offender.button->isVisibleTo(&protocol));
        EXPECT_FALSE(protocol.offender.number->isVisibleTo(&protocol));
    }
    {
        adminpractice::Tpostan_form termination(card.logic(), 2);
        chooseEach(&termination, termination.ComboDecision, {0, 1, 2}, QStringLiteral("BtnTerminationArticle"));
        EXPECT_TRUE(termination.PanelTermination->isVisibleTo(&termination));
        // The person's page: the identity document as on the protocol.
        termination.show();
        settle();
        termination.Tabs->setCurrentIndex(2);
        adminpractice::IdentityGroup* identity = termination.Identity;
        identity->BtnChange->click();
        QComboBox* kind = identity->RxDBComboBox1;
        ASSERT_TRUE(kind->isEnabled());
        chooseEach(&termination, kind, {kind->findData(adminpractice::kInsuranceNumber), kind->findData(1)}, QString());
        EXPECT_TRUE(identity->Edit2->isVisibleTo(&termination));
    }
}

} // namespace

/*
 * Builds the resolution window and the window for joining cases, and passes their events to
 * ResolutionLogic and JoinCasesLogic. openResolution() is the way in: it prepares the case, runs
 * the form modally and then re-reads the case. Most fields are bound straight to the case or
 * companion row, while the number box goes by hand through numberLeft(). After a logic call the
 * handlers read the row again to set visibility and enabled states, so the logic has to run first.
 * Closing passes through done(), which can keep the window open; a successful deletion goes round
 * it.
 */
#include "adminpractice/resolutionform.h"

#include "adminpractice/admcase.h"
#include "adminpractice/amountedit.h"
#include "adminpractice/casedocuments.h"
#include "adminpractice/identitydoc.h"
#include "platform/ui/binder.h"
#include "platform/ui/datasetmodel.h"
#include "platform/ui/messages.h"
#include "platform/ui/teardown.h"
#include "platform/ui/widgets.h"
#include "shell/datamodule.h"
#include "shell/global.h"
#include "shell/mainlogic.h"
#include "shell/pickers.h"
#include "shell/routines.h"

#include <QApplication>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace adminpractice {

namespace {

ui::DateEdit* dateEdit(const char* name, QWidget* parent)
{
    return ui::dateEdit(QString::fromLatin1(name), parent);
}

// Callers pass the column name, so the object name of a memo is also the field it is bound to.
QPlainTextEdit* memo(const char* name, QWidget* parent)
{
    auto* m = new QPlainTextEdit(parent);
    m->setObjectName(QString::fromLatin1(name));
    m->setFixedHeight(48);
    return m;
}

} // namespace

// ---------------------------------------------------------------- the resolution

Tpostan_form::Tpostan_form(AdmCaseLogic& card, int tag, QWidget* parent)
    : QDialog(parent), card_(card), logic_(std::make_unique<ResolutionLogic>(card, tag))
{
    setObjectName(QStringLiteral("postan_form"));
    setWindowTitle(QStringLiteral("Постановление"));
    // build() asks logic_ for the kind and hands its covered dataset to the grid model, so logic_
    // must exist by now; the initialiser list sees to that.
    build();
    resize(900, 640);
}

// This body runs before logic_ is destroyed, while the child widgets are deleted later by the base
// class. They are silenced here, while the objects their handlers use still exist.
Tpostan_form::~Tpostan_form() { ui::silenceChildren(this); }

void Tpostan_form::build()
{
    TDataModule1& dm = *DataModule1;
    // Two rows feed the window: src is the case, delo its companion. A field bound to the wrong
    // one would look for a column the other row holds.
    db::DataSource* src = &dm.src(QStringLiteral("DS_OB_ADMPR"));
    db::DataSource* delo = &dm.src(QStringLiteral("DS_OB_ADMDELO"));
    auto* root = new QVBoxLayout(this);
    Tabs = new QTabWidget(this);
    Tabs->setObjectName(QStringLiteral("Tabs"));
    root->addWidget(Tabs, 1);

    // Only kind 2 gets the termination layout; kind 3 is laid out like kind 1.
    const bool termination = logic_->tag() == 2;
    auto* page = new QWidget;
    auto* g = new QGridLayout(page);
    g->addWidget(new QLabel(QStringLiteral("№ постановления"), page), 0, 0);
    EditNOM1 = ui::edit(QStringLiteral("EditNOM1"), page, 4);
    EditNOM1->setFixedWidth(70);
    // Up to four digits, and also none: the empty text must get through, because numberLeft()
    // treats it as a case of its own.
    EditNOM1->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,4}")), EditNOM1));
    g->addWidget(EditNOM1, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("Когда вынесено"), page), 0, 2);
    auto* datPost = dateEdit("DBDateDAT_POST", page);
    g->addWidget(datPost, 0, 3);
    g->addWidget(new QLabel(QStringLiteral("Дата вручения"), page), 0, 4);
    auto* datVr = dateEdit("DBDateDAT_VR_POST", page);
    g->addWidget(datVr, 0, 5);
    g->addWidget(new QLabel(QStringLiteral("Решение по поставновлению"), page), 1, 0);
    ComboDecision = ui::combo(termination ? QStringLiteral("ComboTermination") : QStringLiteral("ComboDecision"), page, 24);
    // The termination entries must equal the texts in terminationArticles() letter for letter.
    // "Прекрашение по ст.2.9" gives {25} there; the same words spelled otherwise would give an
    // empty list and hide the article panel.
    if (termination)
        ComboDecision->addItems({QStringLiteral("Прекрашение по ст.24.5"), QStringLiteral("Прекрашение по ст.2.9"),
                                 QStringLiteral("Прекр.(преступление)")});
    else
        ComboDecision->addItems({kWarning, kFine, kSuspension, QStringLiteral("Возвращено на дораб."), kNotHeard});
    g->addWidget(ComboDecision, 1, 1, 1, 3);
    // A second name for the same widget, not another combo.
    if (termination)
        ComboTermination = ComboDecision;
    // EditSUMMA is created in this branch only, so later code tests it before use.
    if (!termination) {
        g->addWidget(new QLabel(QStringLiteral("Сумма штрафа"), page), 1, 4);
        EditSUMMA = ui::edit(QStringLiteral("EditSUMMA"), page);
        EditSUMMA->setFixedWidth(100);
        g->addWidget(EditSUMMA, 1, 5);
        // Pairs of column name and caption. Captions are Cyrillic and need fromUtf8; column names
        // are plain Latin.
        const char* texts[][2] = {{"IZYAT_VEHI", "Изъятые вещи и документы"},
                                  {"AREST_VEHI", "Вещи, на которые наложен арест"},
                                  {"DOKAZAT_VEHI", "Вещественные доказательства"},
                                  {"IZDERG_VEHI", "Издержки по делу"}};
        int row = 2;
        for (auto& t : texts) {
            g->addWidget(new QLabel(QString::fromUtf8(t[1]), page), row, 0);
            QPlainTextEdit* m = memo(t[0], page);
            ui::Binder::bind(m, delo, QString::fromLatin1(t[0]));
            // The increment comes after the label has used the same row. Four memos fill rows 2 to
            // 5, which is why the termination panel below sits in row 6; a fifth memo would run
            // into it.
            g->addWidget(m, row++, 1, 1, 5);
        }
    } else {
        g->addWidget(new QLabel(QStringLiteral("Обстоятельства, позволяющие прекратить дело"), page), 2, 0);
        QPlainTextEdit* m = memo("IZDERG_VEHI", page);
        // A termination keeps its circumstances in IZDERG_VEHI, the column that holds the costs of
        // the case for the other kinds.
        ui::Binder::bind(m, delo, QStringLiteral("IZDERG_VEHI"));
        g->addWidget(m, 2, 1, 1, 5);
    }
    // Built for every kind, so the code that shows or hides it needs no test; the decision's text
    // settles whether it is seen.
    PanelTermination = new QGroupBox(QStringLiteral("Статья прекращения"), page);
    PanelTermination->setObjectName(QStringLiteral("PanelTermination"));
    auto* pt = new QHBoxLayout(PanelTermination);
    auto* article = ui::combo(QStringLiteral("DBLookupPREKR_COD_N"), PanelTermination, 30);
    pt->addWidget(article);
    QPushButton* articles = ui::button(QStringLiteral("BtnTerminationArticle"), QStringLiteral("..."), PanelTermination);
    articles->setToolTip(QStringLiteral("Статьи КоАП"));
    pt->addWidget(articles);
    connect(articles, &QPushButton::clicked, this, [] {
        ui::runGuarded([&] {
            // The reference picks into the termination article.
            GlobalContext saved;
            Global.Tag = 62;
            OpenContext ctx;
            ctx.caption = QStringLiteral("Статьи КоАП");
            ctx.formTag = 2;
            openWindow(QStringLiteral("TfrmProsm_ST"), ctx);
        });
    });
    g->addWidget(PanelTermination, 6, 0, 1, 6);

    auto* coveredBox = new QGroupBox(QStringLiteral("По протоколам"), page);
    auto* cb = new QGridLayout(coveredBox);
    GridCovered = ui::grid(QStringLiteral("GridCovered"), coveredBox, ui::kCompactGrid);
    // The model reads the dataset owned by logic_. reopenCovered() reopens that same dataset, so
    // the grid is never given a new model.
    auto* model = new ui::DatasetModel(&logic_->covered(), GridCovered);
    model->addColumn(QStringLiteral("NOM"), QStringLiteral("№ Протокола"), 90);
    model->addColumn(QStringLiteral("DAT_V"), QStringLiteral("Дата"), 90);
    model->addColumn(QStringLiteral("NAME"), QStringLiteral("по ст. КоАП РФ"), 300);
    ui::bindTableView(GridCovered, model);
    cb->addWidget(GridCovered, 0, 0, 2, 1);
    BtnAdd = ui::button(QStringLiteral("BtnAdd"), QStringLiteral("Добавить"), coveredBox);
    BtnRemove = ui::button(QStringLiteral("BtnRemove"), QStringLiteral("Удалить"), coveredBox);
    cb->addWidget(BtnAdd, 0, 1);
    cb->addWidget(BtnRemove, 1, 1);
    // Hidden, not left out: updateJoining() can then set both buttons for a termination too.
    coveredBox->setVisible(!termination);
    g->addWidget(coveredBox, 7, 0, 1, 6);
    g->setRowStretch(8, 1);
    Tabs->addTab(page, termination ? QStringLiteral("Постановление о прекращении дела")
                                   : QStringLiteral("Постановление о назначении административного наказания"));

    // The parties, as the protocol shows them.
    auto* ul = new QWidget;
    auto* uf = new QFormLayout(ul);
    // Adds a caption and a bound line edit. FIO_NAK and MEST_J appear on both party tabs, so two
    // edits share an object name and a column; the parent page tells them apart.
    auto party = [&](QFormLayout* f, QWidget* p, const char* field, const QString& caption, db::DataSource* s) {
        QLineEdit* e = ui::edit(QStringLiteral("DBEdit") + QString::fromLatin1(field), p);
        ui::Binder::bind(e, s, QString::fromLatin1(field));
        f->addRow(caption, e);
    };
    party(uf, ul, "FIO_NAK", QStringLiteral("Наименование :"), src);
    party(uf, ul, "MEST_J", QStringLiteral("Юридический адрес :"), src);
    party(uf, ul, "INN", QStringLiteral("ИНН :"), delo);
    party(uf, ul, "KPP", QStringLiteral("КПП :"), delo);
    party(uf, ul, "OGRN", QStringLiteral("ОГРН :"), delo);
    party(uf, ul, "TEL", QStringLiteral("Телефон :"), delo);
    party(uf, ul, "NOM_REG_SVED", QStringLiteral("Номер регистр. свидетельства :"), delo);
    party(uf, ul, "ORGAN_REG", QStringLiteral("Орган регистрации :"), delo);
    party(uf, ul, "NAIM_BANK", QStringLiteral("Банк :"), delo);
    party(uf, ul, "REKV_BANK", QStringLiteral("Реквизиты расчетного счета :"), delo);
    auto* ulButtons = new QHBoxLayout;
    QPushButton* register_ = ui::button(QStringLiteral("BtnOrgRegister"), QStringLiteral("Информация из реестра ЮЛ"), ul);
    QPushButton* others = ui::button(QStringLiteral("BtnOtherEntity"), QStringLiteral("Информация по другим ЮЛ"), ul);
    others->setProperty("tag", 12);
    QPushButton* otherCasesUl = ui::button(QStringLiteral("BtnOtherCasesUl"), QStringLiteral("Информация из других ДАП"), ul);
    for (QPushButton* b : {register_, others, otherCasesUl})
        ulButtons->addWidget(b);
    ulButtons->addStretch(1);
    uf->addRow(ulButtons);
    // The first button calls the card directly with false. The second goes through a picker in
    // registerClick(), which calls the same method with true.
    connect(register_, &QPushButton::clicked, this, [this] { ui::runGuarded([&] { card_.ADMDELO_ORG(false); }); });
    connect(others, &QPushButton::clicked, this, [this] { ui::runGuarded([&] { registerClick(12); }); });
    connect(otherCasesUl, &QPushButton::clicked, this, [this] { ui::runGuarded([&] { copyFromOtherCases(1); }); });
    Tabs->addTab(ul, QStringLiteral("Юридическое лицо"));
    auto* fl = new QWidget;
    auto* ff = new QFormLayout(fl);
    party(ff, fl, "FIO_NAK", QStringLiteral("Фамилия :"), src);
    party(ff, fl, "NAK_NAME", QStringLiteral("Имя :"), src);
    party(ff, fl, "NAK_OTCH", QStringLiteral("Отчество :"), src);
    auto* post = ui::combo(QStringLiteral("DBComboDOLG"), fl, 30);
    // Editable, so a post missing from the list can still be typed in; the list comes from the
    // card.
    post->setEditable(true);
    post->addItems(card_.ZAP_DOLG(QStringLiteral("OB_ADMPR"), QStringLiteral("DOLG")));
    ui::Binder::bind(post, src, QStringLiteral("DOLG"));
    ff->addRow(QStringLiteral("Должность :"), post);
    party(ff, fl, "MEST_RAB_NAK", QStringLiteral("Место работы :"), src);
    party(ff, fl, "MEST_J", QStringLiteral("Адрес регистрации :"), src);
    party(ff, fl, "FACT_J", QStringLiteral("Фактически проживающий, тел :"), src);
    // Kept in a member because done() has to store it before the window may close.
    Identity = new IdentityGroup(src, QString(), fl);
    ff->addRow(Identity);
    QPushButton* otherCasesFl = ui::button(QStringLiteral("BtnOtherCasesFl"), QStringLiteral("Информация из других ДАП"), fl);
    QPushButton* ipRegister = ui::button(QStringLiteral("BtnIpRegister"), QStringLiteral("Иформация из реестра ИП"), fl);
    // The button for sole traders depends on the exact LISO text, with outer spaces ignored.
    ipRegister->setVisible(card_.cases().field(QStringLiteral("LISO")).asString().trimmed() == u"Индивид. предпр.");
    connect(ipRegister, &QPushButton::clicked, this, [this] { ui::runGuarded([&] { registerClick(13); }); });
    auto* flButtons = new QHBoxLayout;
    flButtons->addWidget(otherCasesFl);
    flButtons->addWidget(ipRegister);
    flButtons->addStretch(1);
    ff->addRow(flButtons);
    connect(otherCasesFl, &QPushButton::clicked, this, [this] { ui::runGuarded([&] { copyFromOtherCases(2); }); });
    Tabs->addTab(fl, QStringLiteral("Физическое лицо"));
    // One party tab is shown at a time. Any LISO other than "Юридическое лицо", an empty one
    // included, shows the tab for a natural person.
    const bool legal = card_.cases().field(QStringLiteral("LISO")).asString().trimmed() == u"Юридическое лицо";
    // Tab positions are fixed by the order of the addTab calls: 0 resolution, 1 legal entity, 2
    // natural person. A tab inserted earlier would shift these numbers.
    Tabs->setTabVisible(1, legal);
    Tabs->setTabVisible(2, !legal);

    auto* buttons = new QHBoxLayout;
    QPushButton* print = ui::button(QStringLiteral("BtnPrint"), QStringLiteral("Печать"), this, QStyle::SP_FileIcon);
    QPushButton* del = ui::button(QStringLiteral("BtnDeleteResolution"), QStringLiteral("Удалить постановление"), this);
    QPushButton* quit = ui::button(QStringLiteral("BtnExit"), QStringLiteral("Выход"), this);
    buttons->addWidget(print);
    buttons->addWidget(del);
    buttons->addStretch(1);
    buttons->addWidget(quit);
    root->addLayout(buttons);

    ui::Binder::bind(datPost, src, QStringLiteral("DAT_POST"));
    ui::Binder::bind(datVr, src, QStringLiteral("DAT_VR_POST"));
    ui::Binder::bind(ComboDecision, src, QStringLiteral("TIP_AD_PR"));
    if (EditSUMMA) {
        // Shown as the stored amount reads ("1500", "1500,5"); whole roubles typed.
        AmountBinding::bind(EditSUMMA, src, QStringLiteral("SUMMA"));
        // Takes up to 12 digits and no comma. A validator limits typing, not setText(), so a
        // stored "1500,5" can still be displayed.
        EditSUMMA->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,12}")), EditSUMMA));
    }
    ui::Binder::bindLookup(article, delo, QStringLiteral("PREKR_COD_N"), &card_.articles(), QStringLiteral("COD"),
                           QStringLiteral("NAME"));

    // textEdited is emitted for the user's typing and not for setText(), so rewriting the box from
    // the row does not count as a typed number.
    connect(EditNOM1, &QLineEdit::textEdited, this, [this] { typed_ = true; });
    connect(EditNOM1, &QLineEdit::editingFinished, this, [this] {
        ui::runGuarded([&] {
            logic_->numberLeft(EditNOM1->text(), typed_);
            // Reset after the call: if numberLeft() throws, the mark stays and the next time the
            // field is left the number is checked again.
            typed_ = false;
            // Shows what the row now holds, which may differ from the text: a refused number
            // leaves NOM1 null and the box empty, and "0007" comes back as "7" if that number was
            // free.
            EditNOM1->setText(card_.cases().field(QStringLiteral("NOM1")).asString());
            updateJoining();
        });
    });
    // Both dates take part in joiningEnabled(), so the buttons are judged again when either field
    // is left.
    for (ui::DateEdit* d : {datPost, datVr})
        connect(d, &QLineEdit::editingFinished, this, [this] { ui::runGuarded([&] { updateJoining(); }); });
    if (EditSUMMA)
        connect(EditSUMMA, &QLineEdit::editingFinished, this, [this] {
            ui::runGuarded([&] {
                // True means that the sum has to be looked at again, so the cursor goes back to
                // it.
                if (logic_->fineLeft())
                    EditSUMMA->setFocus();
            });
        });
    // activated is emitted for a user's choice only. Setting the combo from the row therefore does
    // not store the decision again or clear a sum.
    connect(ComboDecision, &QComboBox::activated, this, [this](int i) {
        ui::runGuarded([&] {
            const QString text = ComboDecision->itemText(i);
            // Must come first: updateFine() reads the decision from the row, not from the combo.
            logic_->decisionChosen(text);
            PanelTermination->setVisible(!terminationArticles(text).isEmpty());
            updateFine();
            logic_->reopenCovered();
        });
    });
    // 1 attaches and 2 detaches; the number goes on to JoinCasesLogic as its tag.
    connect(BtnAdd, &QPushButton::clicked, this, [this] { ui::runGuarded([&] { addClick(1); }); });
    connect(BtnRemove, &QPushButton::clicked, this, [this] { ui::runGuarded([&] { addClick(2); }); });
    connect(del, &QPushButton::clicked, this, [this] { ui::runGuarded([&] { deleteResolutionClick(); }); });
    // The blank group is 20 plus the kind: 21 for a penalty, 22 for a termination, 23 for kind 3.
    // The left click passes false, the menu entry below passes true.
    connect(print, &QPushButton::clicked, this,
            [this] { ui::runGuarded([&] { print_allblanc(card_, 20 + logic_->tag(), false, objectName()); }); });
    // The card's print menu: the newest blank, or one chosen first.
    auto* printMenu = new QMenu(print);
    printMenu->setObjectName(QStringLiteral("PopupMenu_print"));
    QAction* chooseBlank = printMenu->addAction(QStringLiteral("выбрать бланк для печати"));
    connect(chooseBlank, &QAction::triggered, this,
            [this] { ui::runGuarded([&] { print_allblanc(card_, 20 + logic_->tag(), true, objectName()); }); });
    print->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(print, &QWidget::customContextMenuRequested, this,
            [print, printMenu](const QPoint& pos) { printMenu->exec(print->mapToGlobal(pos)); });
    // The focused field is stored before closing, so a value just typed is in the row when
    // mayClose() looks at it; if storing fails, the window stays. close() then leads through
    // reject() to done().
    connect(quit, &QPushButton::clicked, this, [this] {
        if (ui::Binder::storeFocused())
            close();
    });
}

// Depends on the stored decision, so it is called after show() or decisionChosen(). A termination
// has no sum field.
void Tpostan_form::updateFine()
{
    // A sum belongs to a fine only: another decision leaves it empty and closed.
    if (EditSUMMA)
        EditSUMMA->setEnabled(isFineOutcome(card_.cases().field(QStringLiteral("TIP_AD_PR")).asString()));
}

// Called on opening and after the number or a date is left, the moments when one of the three
// required values may have changed.
void Tpostan_form::updateJoining()
{
    const bool on = logic_->joiningEnabled();
    BtnAdd->setEnabled(on);
    BtnRemove->setEnabled(on);
}

void Tpostan_form::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // A dialog gets a show event each time it is shown again, for instance after being minimised.
    // show() stamps and posts the companion row, so it must run once only; the mark is set before
    // the work, so a failure is not repeated either.
    if (shown_)
        return;
    shown_ = true;
    ui::runGuarded([&] {
        // Comes first because it may correct the article and posts the kind; the lines after it
        // only bring the widgets into line with the rows.
        logic_->show();
        PanelTermination->setVisible(
            !terminationArticles(card_.cases().field(QStringLiteral("TIP_AD_PR")).asString()).isEmpty());
        EditNOM1->setText(card_.cases().field(QStringLiteral("NOM1")).asString());
        updateJoining();
        updateFine();
    });
}

// Pending changes are posted first, because the dialog copies number and dates from the case and
// then works on stored rows. Without the post, joined cases could receive a date the main case has
// not stored.
void Tpostan_form::addClick(int tag)
{
    db::Dataset& c = card_.cases();
    if (c.editing())
        c.post();
    TfrmDAP dialog(card_.dm(), c, tag, this);
    ui::messages().exec(&dialog);
    // Done however the dialog ended, since the joined cases may have changed.
    logic_->reopenCovered();
}

void Tpostan_form::deleteResolutionClick()
{
    // Calls the base class directly, so the identity check and mayClose() in this class's done()
    // are not run for a resolution that has just been removed. False leaves the window open; the
    // message was shown by the logic, or the user said no.
    if (logic_->deleteResolution())
        QDialog::done(QDialog::Accepted);
}

void Tpostan_form::registerClick(int context)
{
    // The picker is given the companion row and its INN, so a missing row is created first.
    db::Dataset& d = card_.companion();
    if (!d.isOpen() || d.isEmpty())
        card_.NEW_DELO();
    const std::optional<int> tag = pickers::pickOrganisation({context, d.field(QStringLiteral("INN")).asString().trimmed(), &d});
    // Only a returned tag of 100 or more has the organisation taken over by the card; a cancelled
    // pick or a smaller tag changes nothing here.
    if (tag && *tag >= 100)
        card_.ADMDELO_ORG(true);
}

// mode is 1 from the tab of a legal entity and 2 from that of a natural person, and reaches the
// opened window as its form tag.
void Tpostan_form::copyFromOtherCases(int mode)
{
    OpenContext ctx;
    ctx.caption = QStringLiteral("Информация из других ДАП");
    ctx.formTag = mode;
    openWindow(QStringLiteral("Tinformation_copy_Form"), ctx);
}

void Tpostan_form::done(int result)
{
    // Starts as false, so an error inside the guarded call keeps the window open. Closing by
    // button, Escape or the title bar arrives here.
    bool ok = false;
    // The order matters: identity data is stored first, then mayClose() checks and posts the rows.
    // If the first part fails, mayClose() is not run and nothing is posted by it.
    ui::runGuarded([&] { ok = (!Identity || Identity->storeIfOpen()) && logic_->mayClose(); });
    if (ok)
        QDialog::done(result);
}

// ---------------------------------------------------------------- joining

TfrmDAP::TfrmDAP(TDataModule1& dm, db::Dataset& cases, int tag, QWidget* parent)
    : QDialog(parent), logic_(dm, cases, tag)
{
    // logic_ has already copied the case's values at this point, which the caption and the year
    // below rely on.
    setObjectName(QStringLiteral("frmDAP"));
    setWindowTitle(logic_.caption());
    auto* root = new QVBoxLayout(this);
    PanelFilter = new QGroupBox(QStringLiteral("Показывать"), this);
    PanelFilter->setObjectName(QStringLiteral("PanelFilter"));
    auto* f = new QHBoxLayout(PanelFilter);
    RadioObject = new QRadioButton(QStringLiteral("по объекту"), PanelFilter);
    RadioObject->setObjectName(QStringLiteral("RadioObject"));
    // Set before the signals are connected, so building the dialog does not start a query through
    // refill().
    RadioObject->setChecked(true);
    RadioOrganisation = new QRadioButton(QStringLiteral("по ЮЛ/ИП"), PanelFilter);
    RadioOrganisation->setObjectName(QStringLiteral("RadioOrganisation"));
    RadioNotHeard = new QRadioButton(QStringLiteral("Не рассмотренные"), PanelFilter);
    RadioNotHeard->setObjectName(QStringLiteral("RadioNotHeard"));
    f->addWidget(RadioObject);
    f->addWidget(RadioOrganisation);
    f->addWidget(RadioNotHeard);
    f->addWidget(new QLabel(QStringLiteral("Год:"), PanelFilter));
    EditYear = new QSpinBox(PanelFilter);
    EditYear->setObjectName(QStringLiteral("EditYear"));
    EditYear->setRange(2000, 3000);
    // A case without a usable year, say 0, would be clamped to 2000 by the range; the current year
    // is shown instead.
    EditYear->setValue(logic_.year() >= 2000 ? logic_.year() : QDate::currentDate().year());
    f->addWidget(EditYear);
    // fill() looks for unheard cases whatever the tag, so the filter is kept from a user who is
    // detaching; his list comes from fillInitial() alone.
    PanelFilter->setVisible(tag == 1);
    root->addWidget(PanelFilter);
    CheckList = new QListWidget(this);
    CheckList->setObjectName(QStringLiteral("CheckList"));
    root->addWidget(CheckList, 1);
    auto* buttons = new QHBoxLayout;
    QPushButton* ok = ui::button(QStringLiteral("BtnAccept"), QStringLiteral("Принять"), this, QStyle::SP_DialogOkButton);
    QPushButton* cancel =
        ui::button(QStringLiteral("BtnCancel"), QStringLiteral("Отмена"), this, QStyle::SP_DialogCancelButton);
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    root->addLayout(buttons);
    resize(520, 420);

    for (QRadioButton* r : {RadioObject, RadioOrganisation, RadioNotHeard})
        connect(r, &QRadioButton::toggled, this, [this](bool on) {
            // Switching radio buttons emits toggled twice, once for the button going off and once
            // for the one going on. Reacting to the latter alone runs the query once.
            if (on)
                ui::runGuarded([&] { refill(); });
        });
    connect(EditYear, &QSpinBox::valueChanged, this, [this] { ui::runGuarded([&] { refill(); }); });
    connect(ok, &QPushButton::clicked, this, [this] { ui::runGuarded([&] { acceptClick(); }); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // Not guarded here: an error leaves the constructor and is met by the guard around addClick().
    logic_.fillInitial();
    showItems();
}

TfrmDAP::~TfrmDAP() { ui::silenceChildren(this); }

// Rows are added in the order of items(), and acceptClick() matches them by position. Sorting the
// list widget would tick the wrong cases.
void TfrmDAP::showItems()
{
    CheckList->clear();
    for (const JoinCasesLogic::Item& i : logic_.items()) {
        auto* item = new QListWidgetItem(i.text, CheckList);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(i.checked ? Qt::Checked : Qt::Unchecked);
    }
}

// Builds a new list with new items, so ticks made under the previous filter or year are gone.
void TfrmDAP::refill()
{
    const JoinCasesLogic::Filter filter = RadioOrganisation->isChecked() ? JoinCasesLogic::ByOrganisation
                                          : RadioNotHeard->isChecked()   ? JoinCasesLogic::NotHeard
                                                                         : JoinCasesLogic::ByObject;
    logic_.fill(filter, EditYear->text());
    showItems();
}

void TfrmDAP::acceptClick()
{
    QList<JoinCasesLogic::Item>& items = logic_.items();
    // Ticks live in the widget until now; they are copied back by row number, within the shorter
    // of the two lists, for accept() to read.
    for (int i = 0; i < items.size() && i < CheckList->count(); ++i)
        items[i].checked = CheckList->item(i)->checkState() == Qt::Checked;
    logic_.accept();
}

// ---------------------------------------------------------------- opening

bool openResolution(AdmCaseLogic& card, int tag)
{
    // On false no window opens and the case is not re-read. On true the number and the defaults
    // are already stored, before the form appears.
    if (!ResolutionLogic::prepare(card, tag))
        return false;
    db::Dataset& c = card.cases();
    // The key is saved now because refresh() below may lose the position; locate() needs it to
    // find the same case again.
    const QVariant uni = c.value(QStringLiteral("UNI"));
    const QVariant raion = c.value(QStringLiteral("ID_RAION"));
    // Must be read before the form opens, since its first show event stores the new kind.
    const int before = card.companion().field(QStringLiteral("POST_TIP")).asInt();
    {
        // The inner braces destroy the form, with its bound widgets, before the case is edited and
        // refreshed below.
        Tpostan_form form(card, tag, QApplication::activeWindow());
        Vid_doc(&form);
        ui::messages().exec(&form);
    }
    // Fills an empty DAT_REG when the kind changed. A first resolution goes from an empty POST_TIP
    // to 1 and gets DAT_POST as its DAT_REG; reopening it finds 1 before and after and leaves the
    // field alone. A case joined into another is passed over.
    if (card.companion().isOpen() && card.companion().field(QStringLiteral("POST_TIP")).asInt() != before &&
        c.field(QStringLiteral("DAT_REG")).isNull() &&
        c.field(QStringLiteral("TIP_AD_PR")).asString().trimmed() != kInOtherCase) {
        if (!c.editing())
            c.edit();
        c.field(QStringLiteral("DAT_REG")) = c.value(QStringLiteral("DAT_POST"));
        c.post();
    }
    // The list re-read (joined cases changed) and back on the case.
    withoutScrollCheck(c, [&] {
        c.refresh();
        c.locate(QStringList{QStringLiteral("UNI"), QStringLiteral("ID_RAION")}, QVariantList{uni, raion});
    });
    // True means that the window was shown, not that a resolution exists: it is also returned
    // after a deletion.
    return true;
}

} // namespace adminpractice

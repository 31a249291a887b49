/*
 * Builds and runs the dialog for one protocol of a case, laid out either for an offence or for a
 * temporary ban on activity. The constructor creates the pages once: their fields are bound to the
 * case record or its companion record, and their buttons forward to ProtocolLogic or to free
 * functions inside ui::runGuarded. The first show runs the logic's own start-up step and then
 * fills the boxes that have no binding. The series and number of an identity document are moved by
 * hand: showIdentity puts them in the boxes, starred while the group is closed, and identityClick
 * stores them. Printing and closing both run an open group through identityClick first, so typed
 * values reach the record.
 */
#include "adminpractice/protocolform.h"

#include "adminpractice/admcase.h"
#include "adminpractice/casedocuments.h"
#include "adminpractice/determination.h"
#include "adminpractice/documentcolumn.h"
#include "adminpractice/personaledit.h"
#include "platform/ui/binder.h"
#include "platform/ui/datasetmodel.h"
#include "platform/ui/messages.h"
#include "platform/ui/teardown.h"
#include "platform/ui/widgets.h"
#include "shell/datamodule.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace adminpractice {

namespace {

// Marks the series and number boxes of a closed identity group; greyed() puts it on and takes it
// off.
const QColor kClosedGrey(0xE0, 0xE0, 0xE0);

// The source is looked up through DataModule1 on each call, so the data module must exist before
// the form is constructed.
db::DataSource* caseSource() { return &DataModule1->src(QStringLiteral("DS_OB_ADMPR")); }
// The protocol's fields are split between two records, and a page has to bind each field to the
// record that holds it: MEST_J comes from the case, for example, while TEL and INN come from here.
db::DataSource* companionSource() { return &DataModule1->src(QStringLiteral("DS_OB_ADMDELO")); }

// The object name is derived from the field, so DAT_R gives DBDateDAT_R. The binding links editor
// and field, which is why the pages never copy dates themselves.
ui::DateEdit* boundDate(const QString& field, db::DataSource* src, QWidget* parent)
{
    auto* e = ui::dateEdit(QStringLiteral("DBDate") + field, parent);
    ui::Binder::bind(e, src, field);
    return e;
}

// With personal set the box is a PersonalEdit instead of a plain edit, under the same object name.
// identityClick relies on that type when it masks the issuer box, so the flag is more than
// cosmetic.
QLineEdit* boundEdit(const QString& field, db::DataSource* src, QWidget* parent, int width, bool personal = false)
{
    QLineEdit* e = personal ? new PersonalEdit(QStringLiteral("DBEdit") + field, parent, width)
                            : ui::edit(QStringLiteral("DBEdit") + field, parent, width);
    ui::Binder::bind(e, src, field);
    return e;
}

// The height is only a minimum: a caller that gives the memo a layout stretch lets it grow beyond
// that.
QPlainTextEdit* boundMemo(const QString& field, db::DataSource* src, QWidget* parent, int height = 60)
{
    auto* m = new QPlainTextEdit(parent);
    m->setObjectName(QStringLiteral("DBMemo") + field);
    m->setMinimumHeight(height);
    ui::Binder::bind(m, src, field);
    return m;
}

// Has no binding: the caller sets the text once, and nothing typed or changed elsewhere alters it.
QLineEdit* readOnly(const QString& name, QWidget* parent)
{
    QLineEdit* e = ui::edit(name, parent);
    e->setReadOnly(true);
    return e;
}

// Works in both directions, so showIdentity can call it on every refresh without remembering the
// previous colour.
void greyed(QLineEdit* e, bool grey)
{
    if (grey)
        ui::setColour(e, kClosedGrey);
    else
        ui::restoreColour(e);
}

} // namespace

// The title and the tabs depend on logic_, which is therefore initialised before the body runs.
// The size comes last because the tab bar must already hold its tabs: a bar hinting 900 pixels
// gives a width of 1100, while one hinting 700 gives 900 and is raised to 1010.
Tprotocol_form::Tprotocol_form(AdmCaseLogic& card, int tag, QWidget* parent) : QDialog(parent), logic_(card, tag)
{
    setObjectName(QStringLiteral("protocol_form"));
    setWindowTitle(logic_.caption());
    // Must be set before build(): identityBox reads the flag to choose the record, the field
    // prefix and the object names, and the handlers it connects read it again later.
    representative.representative = true;
    build();
    // Wide enough for every tab of the kind, the buttons' column beside them.
    resize(std::max(1010, PageControl1->tabBar()->sizeHint().width() + 200), 640);
}

// The body runs while logic_ still exists, whereas the child widgets are deleted afterwards by the
// base class destructor. Their handlers use logic_, so the children have to be silenced here and
// not any later.
Tprotocol_form::~Tprotocol_form() { ui::silenceChildren(this); }

// Lays out the header and the tabs on the left and the document column on the right. Both variants
// come to seven tabs: the offence adds witnesses and victims, the ban adds attesting witnesses and
// violations, and five positions are common to both.
void Tprotocol_form::build()
{
    auto* root = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    root->addLayout(left, 1);
    // Tag 2 selects the ban variant; every other tag gets the offence layout.
    const bool ban = logic_.tag() == 2;
    db::DataSource* c = caseSource();
    db::DataSource* d = companionSource();

    // The header: number and dates of the protocol of the window's kind.
    auto* head = new QGroupBox(this);
    head->setObjectName(ban ? QStringLiteral("PanelBanHeader") : QStringLiteral("PanelOffenceHeader"));
    auto* hl = new QHBoxLayout(head);
    hl->addWidget(new QLabel(QStringLiteral("Номер :"), head));
    // The ban's number is kept in the companion record and the offence's in the case, although the
    // dates of both variants come from the case. The number is shown here but cannot be typed.
    QLineEdit* number = ban ? boundEdit(QStringLiteral("NOM_ZAPRET"), d, head, 0) : boundEdit(QStringLiteral("NOM"), c, head, 0);
    number->setReadOnly(true);
    number->setFixedWidth(80);
    hl->addWidget(number);
    hl->addWidget(new QLabel(QStringLiteral("Дата составления :"), head));
    ui::DateEdit* drawn = boundDate(ban ? QStringLiteral("ZAP_DAT_V") : QStringLiteral("DAT_PRTCL"), c, head);
    hl->addWidget(drawn);
    hl->addWidget(new QLabel(QStringLiteral("Дата вручения :"), head));
    hl->addWidget(boundDate(ban ? QStringLiteral("ZAP_DAT_VR") : QStringLiteral("DAT_VR"), c, head));
    hl->addStretch(1);
    left->addWidget(head);
    // editingFinished comes on Enter and when the field loses focus, so the logic reacts to a
    // finished date and not to each keystroke. Only the drawing-up date has such a step; the
    // delivery date is just bound. The ban flag is captured by value because it is a local of
    // build().
    connect(drawn, &QLineEdit::editingFinished, this, [this, ban] {
        ui::runGuarded([&] {
            if (ban)
                logic_.banDateLeft();
            else
                logic_.protocolDateLeft();
        });
    });

    // The pages are created without a parent, and addTab gives them one, so the tab widget owns
    // them from then on.
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    PageControl1->addTab(summaryPage(), QStringLiteral("Общая информация"));
    // Decided once, at construction. For a legal entity personPage() never runs, so the offender
    // group keeps its null widget pointers; this is why showEvent and done test kind before they
    // touch a group.
    if (logic_.legalEntity())
        PageControl1->addTab(legalPage(), QStringLiteral("Юридическое лицо"));
    else
        PageControl1->addTab(personPage(), QStringLiteral("Физическое лицо"));
    PageControl1->addTab(representativePage(), QStringLiteral("Законный представитель"));
    if (!ban) {
        // The prefix is the stem of the companion record's field names; peoplePage adds the rest.
        PageControl1->addTab(peoplePage("SVIDET", QStringLiteral("Свидетель 1"), QStringLiteral("Свидетель 2")),
                             QStringLiteral("Свидетели"));
        PageControl1->addTab(peoplePage("POTERP", QStringLiteral("Потерпевший 1"), QStringLiteral("Потерпевший 2")),
                             QStringLiteral("Потерпевшие"));
    }
    PageControl1->addTab(hearingPage(), QStringLiteral("Место рассмотрения"));
    PageControl1->addTab(explanationPage(), QStringLiteral("Объяснение лица"));
    // The violations page, and with it GridItems and GridCovered, exists only for the ban. Both
    // pointers stay null for an offence.
    if (ban) {
        PageControl1->addTab(peoplePage("PONAT", QStringLiteral("Понятной 1"), QStringLiteral("Понятой 2")),
                             QStringLiteral("Понятые"));
        PageControl1->addTab(violationsPage(), QStringLiteral("Нарушения"));
    }
    left->addWidget(PageControl1, 1);

    // The column takes two callbacks, one for printing and one for deleting, and returns a
    // structure whose note label is kept in LabelPersonal.
    LabelPersonal = addDocumentColumn(
                        this, root,
                        [this](bool chooseBlank) {
                            // Open groups are stored before the form is printed, since their
                            // series and number exist only in the boxes until then. The open test
                            // is essential: identityClick is a toggle and would open a closed
                            // group.
                            for (IdentityGroup* g : {&offender, &representative})
                                if (g->open)
                                    identityClick(*g);
                            // The form is requested under the window's tag plus 10, so the ban,
                            // tag 2, asks for 12.
                            print_allblanc(logic_.card(), logic_.tag() + 10, chooseBlank,
                                           QStringLiteral("TPROTOCOL_FORM"));
                        },
                        [this] { deleteClick(); })
                        .note;
}

// The text lines are read from the records once, while the page is built, so later edits on other
// tabs do not show up in them. The grid of violations is different: it has a model on the live
// dataset.
QWidget* Tprotocol_form::summaryPage()
{
    auto* p = new QWidget;
    auto* f = new QFormLayout(p);
    const bool ban = logic_.tag() == 2;
    db::Dataset& c = logic_.cases();
    db::Dataset& d = logic_.companion();
    // Joins the non-empty values of the listed fields with a comma and a space. A closed or empty
    // dataset and an unknown field are skipped, so the result may be empty. Blank parts are
    // dropped after trimming: a first surname with an empty second one gives just the first, with
    // no trailing comma.
    auto join = [&](db::Dataset& ds, std::initializer_list<const char*> fields) {
        QStringList parts;
        for (const char* fl : fields)
            if (ds.isOpen() && !ds.isEmpty() && ds.hasField(QString::fromLatin1(fl)))
                parts << ds.field(QString::fromLatin1(fl)).asString().trimmed();
        parts.removeAll(QString());
        return parts.join(QStringLiteral(", "));
    };
    // Adds one captioned read-only row; the object name is passed in because these rows belong to
    // no single field.
    auto line = [&](const QString& name, const QString& caption, const QString& text) {
        QLineEdit* e = readOnly(name, p);
        e->setText(text);
        f->addRow(caption, e);
    };
    if (logic_.legalEntity()) {
        line(QStringLiteral("SummaryUL"), QStringLiteral("Юридическое лицо :"), join(c, {"FIO_NAK", "MEST_J"}));
        line(QStringLiteral("SummaryPredst"), QStringLiteral("Представитель :"), join(d, {"PREDST_FAM"}));
    } else {
        // Keeps only the part before the first separator, which makes FIO_NAK a fallback. If
        // NARUSHITEL is filled it is shown alone; if it is blank, join drops it and FIO_NAK
        // becomes the first part.
        line(QStringLiteral("SummaryFL"), QStringLiteral("Физическое лицо :"), join(c, {"NARUSHITEL", "FIO_NAK"}).section(QStringLiteral(", "), 0, 0));
    }
    if (ban) {
        line(QStringLiteral("SummaryPonat"), QStringLiteral("Понятые :"), join(d, {"PONAT_FAM", "PONAT_FAM1"}));
    } else {
        line(QStringLiteral("SummarySvidet"), QStringLiteral("Свидетели :"), join(d, {"SVIDET_FAM", "SVIDET_FAM1"}));
        line(QStringLiteral("SummaryPoterp"), QStringLiteral("Потерпевшие :"), join(d, {"POTERP_FAM", "POTERP_FAM1"}));
    }
    db::Dataset& a = logic_.card().articles();
    // Finds the article whose COD equals the case's COD_N and makes it the current row, from which
    // the two texts below are read. If the list is closed or has no such row, both memos stay
    // empty.
    const bool article = a.isOpen() && a.locate(QStringLiteral("COD"), c.field(QStringLiteral("COD_N")).value());
    auto* text = new QPlainTextEdit(p);
    text->setObjectName(QStringLiteral("MemoTEXT"));
    text->setReadOnly(true);
    text->setMaximumHeight(60);
    auto* kind = new QPlainTextEdit(p);
    kind->setObjectName(QStringLiteral("MemoNAME3"));
    kind->setReadOnly(true);
    kind->setMaximumHeight(60);
    if (article) {
        text->setPlainText(a.field(QStringLiteral("TEXT")).asString());
        kind->setPlainText(a.field(QStringLiteral("NAME3")).asString());
    }
    f->addRow(QStringLiteral(" Ответственность"), text);
    f->addRow(QStringLiteral("Вид нарушения"), kind);
    // This model and the one behind GridCovered sit on the same logic_.covered() dataset, so both
    // lists show the same violations.
    if (ban) {
        auto* list = ui::grid(QStringLiteral("GridSummaryCovered"), p, ui::kCompactGrid);
        auto* model = new ui::DatasetModel(&logic_.covered(), list);
        model->addColumn(QStringLiteral("NAME"), QStringLiteral("Нарушения"), 500);
        ui::bindTableView(list, model);
        f->addRow(QStringLiteral("Список нарушений"), list);
    }
    return p;
}

// Reuses columns of the individual's page: FIO_NAK holds the organisation's name here and a
// surname there, and MEST_J the legal address here and the registered address there. A change to
// either column affects both kinds of offender.
QWidget* Tprotocol_form::legalPage()
{
    auto* p = new QWidget;
    auto* f = new QFormLayout(p);
    db::DataSource* c = caseSource();
    db::DataSource* d = companionSource();
    f->addRow(QStringLiteral("Полное наименование юр. лица :"), boundEdit(QStringLiteral("FIO_NAK"), c, p, 200));
    f->addRow(QStringLiteral("Юридический адрес"), boundEdit(QStringLiteral("MEST_J"), c, p, 200));
    f->addRow(QStringLiteral("Тел.(факс)"), boundEdit(QStringLiteral("TEL"), d, p, 25));
    f->addRow(QStringLiteral("ИНН"), boundEdit(QStringLiteral("INN"), d, p, 50));
    f->addRow(QStringLiteral("Номер регистр. свидетельства"), boundEdit(QStringLiteral("NOM_REG_SVED"), d, p, 50));
    f->addRow(QStringLiteral("Орган регистрации"), boundEdit(QStringLiteral("ORGAN_REG"), d, p, 500));
    f->addRow(QStringLiteral("Наименование банка"), boundEdit(QStringLiteral("NAIM_BANK"), d, p, 50));
    f->addRow(QStringLiteral("Реквизиты расчетного счета"), boundEdit(QStringLiteral("REKV_BANK"), d, p, 200));
    f->addRow(QStringLiteral("ОГРН"), boundEdit(QStringLiteral("OGRN"), d, p, 20));
    f->addRow(QStringLiteral("КПП"), boundEdit(QStringLiteral("KPP"), d, p, 9));
    auto* buttons = new QHBoxLayout;
    auto* reg = ui::button(QStringLiteral("BtnRegisterUL"), QStringLiteral("Информация из реестра ЮЛ"), p);
    auto* others = ui::button(QStringLiteral("BtnOtherUL"), QStringLiteral("Информация по другим ЮЛ"), p);
    // The click handler passes its own literal 12 and does not read this property, so the two
    // values have to be changed together.
    others->setProperty("tag", 12);
    auto* copy = ui::button(QStringLiteral("BtnOtherCaseUL"), QStringLiteral("Информация из других ДАП"), p);
    buttons->addWidget(reg);
    buttons->addWidget(others);
    buttons->addWidget(copy);
    f->addRow(buttons);
    connect(reg, &QPushButton::clicked, this, [this] { ui::runGuarded([&] { logic_.card().ADMDELO_ORG(false); }); });
    connect(others, &QPushButton::clicked, this, [this] { ui::runGuarded([&] { pickCaseEntity(logic_.card(), 12); }); });
    // The argument tells the shared copy routine which page is asking: 1 for the legal entity, 2
    // for the individual, 3 for the representative.
    connect(copy, &QPushButton::clicked, this, [] { ui::runGuarded([&] { copyFromOtherCase(1); }); });
    return p;
}

// Only built when the offender is not a legal entity. The surname is an ordinary edit, while the
// name, birthplace, addresses and several others are created as personal fields.
QWidget* Tprotocol_form::personPage()
{
    auto* p = new QWidget;
    auto* v = new QVBoxLayout(p);
    db::DataSource* c = caseSource();
    db::DataSource* d = companionSource();
    // Two columns of short fields, then the addresses across the page.
    auto* pairs = new QHBoxLayout;
    auto* l = new QFormLayout;
    auto* r = new QFormLayout;
    pairs->addLayout(l, 1);
    pairs->addLayout(r, 1);
    v->addLayout(pairs);
    l->addRow(QStringLiteral("Фамилия"), boundEdit(QStringLiteral("FIO_NAK"), c, p, 25));
    r->addRow(QStringLiteral("Имя"), boundEdit(QStringLiteral("NAK_NAME"), c, p, 25, true));
    l->addRow(QStringLiteral("Отчество"), boundEdit(QStringLiteral("NAK_OTCH"), c, p, 25, true));
    r->addRow(QStringLiteral("Дата рождения"), boundDate(QStringLiteral("DAT_R"), c, p));
    l->addRow(QStringLiteral("Место рождения"), boundEdit(QStringLiteral("MESTO_ROGD"), d, p, 200, true));
    auto* post = ui::combo(QStringLiteral("DBComboDOLG"), p, 25);
    post->setEditable(true);
    // The suggestions come from ZAP_DOLG for this table and column, and the box is editable, so
    // other posts can be typed. They are added before the binding because filling an empty
    // QComboBox makes its first item current; that change should not happen on a box already tied
    // to the record.
    post->addItems(logic_.card().ZAP_DOLG(QStringLiteral("OB_ADMPR"), QStringLiteral("DOLG")));
    ui::Binder::bind(post, c, QStringLiteral("DOLG"));
    r->addRow(QStringLiteral("Должность"), post);
    l->addRow(QStringLiteral("Гражданство"), boundEdit(QStringLiteral("GRAGDANST"), d, p, 25));
    r->addRow(QStringLiteral("ИНН"), boundEdit(QStringLiteral("INN"), d, p, 50, true));
    l->addRow(QStringLiteral("Место работы/учебы"), boundEdit(QStringLiteral("MEST_RAB_NAK"), c, p, 200, true));
    r->addRow(QStringLiteral("Заработная плата(иной заработок)"), boundEdit(QStringLiteral("ZARP_NAK"), c, p, 0, true));
    l->addRow(QStringLiteral("Телефон"), boundEdit(QStringLiteral("TEL"), d, p, 25, true));

    auto* g = new QGridLayout;
    v->addLayout(g);
    g->addWidget(new QLabel(QStringLiteral("Зарегистрированный(ая) по  месту жительства/пребывания"), p), 0, 0, 1, 2);
    g->addWidget(boundEdit(QStringLiteral("MEST_J"), c, p, 200, true), 1, 0, 1, 2);
    g->addWidget(new QLabel(QStringLiteral("Фактически проживающий, тел"), p), 2, 0, 1, 2);
    g->addWidget(boundEdit(QStringLiteral("FACT_J"), c, p, 200, true), 3, 0);
    auto* copyAddr = new QToolButton(p);
    copyAddr->setObjectName(QStringLiteral("BtnCopyAddress"));
    copyAddr->setIcon(style()->standardIcon(QStyle::SP_ArrowDown));
    copyAddr->setToolTip(QStringLiteral("Скопировать адрес регистрации и телефон"));
    g->addWidget(copyAddr, 3, 1);
    g->addWidget(new QLabel(QStringLiteral("Прочее :"), p), 4, 0, 1, 2);
    g->addWidget(boundEdit(QStringLiteral("DOCUMENT_NAK"), c, p, 500), 5, 0, 1, 2);
    g->setColumnStretch(0, 1);
    // This is the only call that fills the offender group's widget pointers.
    v->addWidget(identityBox(offender, p));
    auto* buttons = new QHBoxLayout;
    auto* copy = ui::button(QStringLiteral("BtnOtherCaseFL"), QStringLiteral("Информация из других ДАП"), p);
    buttons->addStretch(1);
    // The button appears only if LISO, once trimmed, equals this text exactly. The test runs while
    // the page is built, so a later change of LISO does not add or remove it.
    if (logic_.cases().field(QStringLiteral("LISO")).asString().trimmed() == u"Индивид. предпр.") {
        auto* ip = ui::button(QStringLiteral("BtnRegisterIP"), QStringLiteral("Информация из реестра ИП"), p);
        // As with the other register button, the handler passes the number itself and does not
        // look at the property.
        ip->setProperty("tag", 13);
        buttons->addWidget(ip);
        connect(ip, &QPushButton::clicked, this, [this] { ui::runGuarded([&] { pickCaseEntity(logic_.card(), 13); }); });
    }
    buttons->addWidget(copy);
    v->addLayout(buttons);
    v->addStretch(1);
    connect(copyAddr, &QToolButton::clicked, this, [this] { ui::runGuarded([&] { logic_.copyAddress(); }); });
    connect(copy, &QPushButton::clicked, this, [] { ui::runGuarded([&] { copyFromOtherCase(2); }); });
    return p;
}

// Everything here is stored in the companion record, including the identity group. The page is
// present in both variants and for both kinds of offender, so the representative group always has
// its widgets.
QWidget* Tprotocol_form::representativePage()
{
    auto* p = new QWidget;
    auto* g = new QGridLayout(p);
    db::DataSource* d = companionSource();
    g->addWidget(ui::caption(QStringLiteral("Фамилия, имя, отчество"), p), 0, 0);
    auto* names = new QHBoxLayout;
    names->addWidget(boundEdit(QStringLiteral("PREDST_FAM"), d, p, 25));
    names->addWidget(boundEdit(QStringLiteral("PREDST_NAME"), d, p, 25, true));
    names->addWidget(boundEdit(QStringLiteral("PREDST_OT"), d, p, 25, true));
    g->addLayout(names, 0, 1, 1, 3);
    g->addWidget(ui::caption(QStringLiteral("Дата рождения"), p), 1, 0);
    g->addWidget(boundDate(QStringLiteral("PREDST_DAT_R"), d, p), 1, 1);
    g->addWidget(ui::caption(QStringLiteral("Место рождения"), p), 1, 2);
    g->addWidget(boundEdit(QStringLiteral("PREDST_MESTO_ROGD"), d, p, 200, true), 1, 3);
    g->addWidget(ui::caption(QStringLiteral("Адрес"), p), 2, 0);
    g->addWidget(boundEdit(QStringLiteral("PREDST_MEST_JIT"), d, p, 200, true), 2, 1, 1, 3);
    g->addWidget(ui::caption(QStringLiteral("Должность"), p), 3, 0);
    auto* post = ui::combo(QStringLiteral("DBComboDOLG_PREDST"), p, 25);
    post->setEditable(true);
    // Filled before binding for the same reason as the post box on the individual's page.
    post->addItems(logic_.card().ZAP_DOLG(QStringLiteral("OB_ADMDELO"), QStringLiteral("DOLG_PREDST")));
    ui::Binder::bind(post, d, QStringLiteral("DOLG_PREDST"));
    g->addWidget(post, 3, 1, 1, 3);
    g->addWidget(ui::caption(QStringLiteral("Документ, подтверждающий полномочия"), p), 4, 0);
    g->addWidget(boundEdit(QStringLiteral("POLNOMOCH_DOC"), d, p, 200), 4, 1, 1, 3);
    g->addWidget(identityBox(representative, p), 5, 0, 1, 4);
    auto* copy = ui::button(QStringLiteral("BtnCopyPredst"), QStringLiteral("Скопировать информацию"), p);
    g->addWidget(copy, 6, 3, Qt::AlignRight);
    g->setColumnStretch(1, 1);
    g->setColumnStretch(3, 1);
    g->setRowStretch(7, 1);
    connect(copy, &QPushButton::clicked, this, [] { ui::runGuarded([&] { copyFromOtherCase(3); }); });
    return p;
}

// Creates the widgets of one group and stores their pointers in grp for applyKind, showIdentity
// and identityClick. The prefix does the switching: the representative's date of issue is
// PRED_DAT_VIDACHI in the companion record, the offender's is DAT_VIDACHI in the case.
QWidget* Tprotocol_form::identityBox(IdentityGroup& grp, QWidget* parent)
{
    auto* box = new QGroupBox(QStringLiteral("Идентификация ФЛ"), parent);
    const QString prefix = grp.representative ? QStringLiteral("PRED_") : QString();
    box->setObjectName(QStringLiteral("GroupIdentity") + (grp.representative ? QStringLiteral("Predst") : QString()));
    auto* g = new QGridLayout(box);
    db::DataSource* src = grp.representative ? companionSource() : caseSource();
    db::Dataset* ds = grp.representative ? &logic_.companion() : &logic_.cases();
    grp.kind = ui::combo(QStringLiteral("DBCombo") + prefix + QStringLiteral("VID_DOC"), box, 30);
    // Each item carries its code as data. showIdentity finds the item by that code and the handler
    // below writes the code, so the order and wording of the list may change freely.
    for (const DocumentKind& k : documentKinds())
        grp.kind->addItem(k.text, k.code);
    g->addWidget(ui::caption(QStringLiteral("Вид документа :"), box), 0, 0);
    g->addWidget(grp.kind, 0, 1, 1, 3);
    grp.seriesLabel = ui::caption(QStringLiteral("Серия :"), box);
    grp.seriesLabel->setObjectName(QStringLiteral("LabelSeries") + prefix);
    // Series and number are deliberately left without a binding: a closed group shows asterisks in
    // these boxes, and a bound box could carry them into the record. Only storeIdentity takes
    // their text.
    grp.series = ui::edit(QStringLiteral("Edit") + prefix + QStringLiteral("SERIAY_DOC"), box, 60);
    grp.numberLabel = ui::caption(QStringLiteral("Номер :"), box);
    grp.numberLabel->setObjectName(QStringLiteral("LabelNumber") + prefix);
    grp.number = ui::edit(QStringLiteral("Edit") + prefix + QStringLiteral("NOM_DOC"), box, 60);
    g->addWidget(grp.seriesLabel, 1, 0);
    g->addWidget(grp.series, 1, 1);
    g->addWidget(grp.numberLabel, 1, 2);
    g->addWidget(grp.number, 1, 3);
    grp.issued = boundDate(prefix + QStringLiteral("DAT_VIDACHI"), src, box);
    g->addWidget(ui::caption(QStringLiteral("Дата выдачи :"), box), 2, 0);
    g->addWidget(grp.issued, 2, 1);
    // The personal flag matters here, because identityClick masks this box through its
    // PersonalEdit type.
    grp.issuer = boundEdit(prefix + QStringLiteral("KEM_VIDAN"), src, box, 200, true);
    g->addWidget(ui::caption(QStringLiteral("Кем выдан :"), box), 3, 0);
    g->addWidget(grp.issuer, 3, 1, 1, 3);
    grp.button = ui::button(QStringLiteral("BtnIdentity") + (grp.representative ? QStringLiteral("Predst") : QString()),
                            QStringLiteral("Изменить"), box);
    g->addWidget(grp.button, 4, 3, Qt::AlignRight);
    g->setColumnStretch(3, 1);

    // Points at a member of the form, offender or representative, so it stays valid for as long as
    // the handlers can run; grp itself is only a parameter.
    IdentityGroup* gp = &grp;
    connect(grp.button, &QPushButton::clicked, this, [this, gp] { ui::runGuarded([&] { identityClick(*gp); }); });
    // activated is emitted for a choice made by the user and not for setCurrentIndex, so
    // showIdentity can move the selection without writing to the record.
    connect(grp.kind, &QComboBox::activated, this, [this, gp, ds](int i) {
        ui::runGuarded([&] {
            // The field is assigned directly here, so the dataset is first put into edit mode
            // unless it is there already.
            if (!ds->editing())
                ds->edit();
            ds->field(gp->representative ? QStringLiteral("PRED_VID_DOC") : QStringLiteral("VID_DOC")) =
                gp->kind->itemData(i);
            applyKind(*gp);
        });
    });
    // Another case row or a copy changes the stored values: the boxes follow.
    connect(ds, &db::Dataset::currentChanged, this, [this, gp] { showIdentity(*gp); });
    // An open group is left alone when its row merely changes, because a refill would replace a
    // series or number that is typed but not yet stored. Moving to another row, handled above,
    // refills the boxes even when the group is open.
    connect(ds, &db::Dataset::rowChanged, this, [this, gp] {
        if (!gp->open)
            showIdentity(*gp);
    });
    return box;
}

// Arranges the boxes for the selected document kind; showIdentity calls it on each refill and the
// combo handler after a choice.
void Tprotocol_form::applyKind(IdentityGroup& g)
{
    if (g.representative)
        return; // the insurance-number layout belongs to the offender's group
    // With nothing selected currentData() is invalid and converts to 0, so the layout then follows
    // whatever insuranceNumber says for code 0.
    const bool insurance = ProtocolLogic::insuranceNumber(g.kind->currentData().toInt());
    // Hiding the number box does not clear it: identityClick still passes its text to
    // storeIdentity. The series box takes over the caption and widens from 89 to 273 pixels.
    g.number->setVisible(!insurance);
    g.numberLabel->setVisible(!insurance);
    g.seriesLabel->setText(insurance ? QStringLiteral("Номер :") : QStringLiteral("Серия :"));
    g.series->setFixedWidth(insurance ? 273 : 89);
}

// Brings the group in line with the record and with its open flag. It can be called at any time,
// but it overwrites the series and number boxes, so unsaved text must be stored first.
void Tprotocol_form::showIdentity(IdentityGroup& g)
{
    db::Dataset& ds = g.representative ? logic_.companion() : logic_.cases();
    // Without a current row nothing is touched, and the boxes keep their previous content and
    // state.
    if (!ds.isOpen() || ds.isEmpty())
        return;
    const int kind = ds.field(g.representative ? QStringLiteral("PRED_VID_DOC") : QStringLiteral("VID_DOC")).asInt();
    // A code that is not in the list gives -1, which leaves the combo without a selection.
    const int index = g.kind->findData(kind);
    g.kind->setCurrentIndex(index);
    applyKind(g);
    const ProtocolLogic::Identity id = logic_.identity(g.representative);
    if (g.open) {
        g.series->setText(id.series);
        g.number->setText(id.number);
    } else {
        // One asterisk per character, so a stored series of 4 characters appears as four
        // asterisks: the length can be seen, the value cannot.
        g.series->setText(QString(id.series.size(), QLatin1Char('*')));
        g.number->setText(QString(id.number.size(), QLatin1Char('*')));
    }
    // All five editors are enabled only while the group is open, so nobody can type over the
    // asterisks. The casts give the list a single element type, which the loop over a braced list
    // requires.
    for (QWidget* w : {static_cast<QWidget*>(g.kind), static_cast<QWidget*>(g.series), static_cast<QWidget*>(g.number),
                       static_cast<QWidget*>(g.issued), static_cast<QWidget*>(g.issuer)})
        w->setEnabled(g.open);
    greyed(g.series, !g.open);
    greyed(g.number, !g.open);
}

// Acts as a toggle: a closed group is opened for editing, an open one is stored and closed.
// Callers that only want to store must check open beforehand.
void Tprotocol_form::identityClick(IdentityGroup& g)
{
    if (!g.open) {
        // Set before showIdentity, which reads the flag to decide between real values and
        // asterisks.
        g.open = true;
        g.button->setText(QStringLiteral("Сохранить"));
        showIdentity(g);
        return;
    }
    // Has to come before the group is closed: showIdentity then replaces the box texts with
    // asterisks, and storing after that would save them. If this call throws, the lines below do
    // not run, and the group stays open with the typed text intact.
    logic_.storeIdentity(g.representative, g.series->text(), g.number->text());
    g.open = false;
    g.button->setText(QStringLiteral("Изменить"));
    // The issuer is bound, so showIdentity does not rewrite its text; it has to be told to mask
    // itself.
    if (auto* issuer = qobject_cast<PersonalEdit*>(g.issuer))
        issuer->mask();
    showIdentity(g);
}

// Serves witnesses, victims and attesting witnesses alike, two people to a page, because their
// fields in the companion record follow one naming pattern.
QWidget* Tprotocol_form::peoplePage(const char* prefix, const QString& first, const QString& second)
{
    auto* p = new QWidget;
    auto* v = new QVBoxLayout(p);
    db::DataSource* d = companionSource();
    // The first person's fields have no suffix and the second's end in 1: with the prefix SVIDET
    // the surnames are SVIDET_FAM and SVIDET_FAM1.
    for (const QString& suffix : {QString(), QStringLiteral("1")}) {
        auto* box = new QGroupBox(suffix.isEmpty() ? first : second, p);
        auto* f = new QFormLayout(box);
        const QString base = QString::fromLatin1(prefix);
        f->addRow(QStringLiteral("Фамилия"), boundEdit(base + QStringLiteral("_FAM") + suffix, d, box, 25));
        f->addRow(QStringLiteral("Имя"), boundEdit(base + QStringLiteral("_NAME") + suffix, d, box, 25, true));
        f->addRow(QStringLiteral("Отчество"), boundEdit(base + QStringLiteral("_OT") + suffix, d, box, 25, true));
        f->addRow(QStringLiteral("Адрес"), boundEdit(base + QStringLiteral("_ADR") + suffix, d, box, 50, true));
        v->addWidget(box);
    }
    v->addStretch(1);
    return p;
}

// The fields are bound to the companion record, and the buttons hand the choice of authority,
// official or place to the logic instead of setting the boxes here.
QWidget* Tprotocol_form::hearingPage()
{
    auto* p = new QWidget;
    auto* g = new QGridLayout(p);
    db::DataSource* d = companionSource();
    g->addWidget(ui::caption(QStringLiteral("Адрес :"), p), 0, 0);
    g->addWidget(boundEdit(QStringLiteral("MEST_RASSM_ADR"), d, p, 100), 0, 1);
    g->addWidget(ui::caption(QStringLiteral("Дата рассмотрения :"), p), 1, 0);
    g->addWidget(boundDate(QStringLiteral("MEST_R_DAT"), d, p), 1, 1, Qt::AlignLeft);
    g->addWidget(ui::caption(QStringLiteral("Организация :"), p), 2, 0);
    g->addWidget(boundEdit(QStringLiteral("OP_AGS_VEDOM"), d, p, 500), 2, 1);
    g->addWidget(ui::caption(QStringLiteral("Должностное лицо :"), p), 3, 0);
    auto* officialRow = new QHBoxLayout;
    officialRow->addWidget(boundEdit(QStringLiteral("OP_AGS_FIO_VED"), d, p, 50), 1);
    // The department's own inspector as the official.
    auto* inspector = ui::button(QStringLiteral("BtnInspectorOfficial"), QStringLiteral("Выбрать должностное лицо"), p);
    inspector->setToolTip(QStringLiteral("Инспектор отдела"));
    officialRow->addWidget(inspector);
    g->addLayout(officialRow, 3, 1);
    auto* buttons = new QHBoxLayout;
    auto* org = ui::button(QStringLiteral("BtnAuthority"), QStringLiteral("Выбрать другую организацию"), p);
    auto* official = ui::button(QStringLiteral("BtnOfficial"), QStringLiteral("Выбрать должностное лицо"), p);
    auto* own = ui::button(QStringLiteral("BtnOwnDepartment"), QStringLiteral("В ОНД"), p);
    auto* site = ui::button(QStringLiteral("BtnOnSite"), QStringLiteral("На месте"), p);
    for (QPushButton* b : {org, official, own, site})
        buttons->addWidget(b);
    buttons->addStretch(1);
    g->addLayout(buttons, 4, 0, 1, 2);
    // Created for the ban only; otherwise EditSuspension stays null, which showEvent checks.
    if (logic_.tag() == 2) {
        g->addWidget(ui::caption(QStringLiteral("Фактическая дата и время приостановления деятельности"), p), 5, 0);
        EditSuspension = ui::edit(QStringLiteral("EditSuspension"), p);
        // Each 9 demands a digit and the underscore marks an empty position, so a complete entry
        // looks like 31/12/24 08:30.
        EditSuspension->setInputMask(QStringLiteral("99/99/99 99:99;_"));
        EditSuspension->setFixedWidth(120);
        g->addWidget(EditSuspension, 5, 1, Qt::AlignLeft);
        // textEdited fires for typing but not for setText, so the fill in showEvent is not sent
        // back as user input. It fires on each edit, which means suspensionTyped also receives
        // half-filled text.
        connect(EditSuspension, &QLineEdit::textEdited, this,
                [this](const QString& text) { ui::runGuarded([&] { logic_.suspensionTyped(text); }); });
    }
    g->setColumnStretch(1, 1);
    g->setRowStretch(6, 1);
    // The handlers keep this pointer for the life of the dialog, so the case logic given to the
    // constructor must outlive it.
    AdmCaseLogic* card = &logic_.card();
    connect(org, &QPushButton::clicked, this, [card] { ui::runGuarded([&] { chooseHearingAuthority(*card); }); });
    connect(official, &QPushButton::clicked, this, [card] { ui::runGuarded([&] { chooseHearingOfficial(*card); }); });
    connect(own, &QPushButton::clicked, this, [card] { ui::runGuarded([&] { hearingInOwnDepartment(*card, true); }); });
    connect(site, &QPushButton::clicked, this, [this] { ui::runGuarded([&] { logic_.hearingOnSite(); }); });
    connect(inspector, &QPushButton::clicked, this, [this] { ui::runGuarded([&] { logic_.hearingInspector(); }); });
    return p;
}

QWidget* Tprotocol_form::explanationPage()
{
    auto* p = new QWidget;
    auto* v = new QVBoxLayout(p);
    v->addWidget(new QLabel(QStringLiteral("Объяснения лица, в отношении которого составлен протокол :"), p));
    // Starts at 120 pixels and takes all the remaining height of the page.
    v->addWidget(boundMemo(QStringLiteral("OBYASN"), companionSource(), p, 120), 1);
    return p;
}

// The upper grid lists the violations of the case, the lower one those covered by the ban, and the
// buttons beside them move entries between the two through logic_. The handlers identify a
// violation by its UNI value, not by its position in a grid.
QWidget* Tprotocol_form::violationsPage()
{
    auto* p = new QWidget;
    auto* g = new QGridLayout(p);
    g->addWidget(new QLabel(QStringLiteral("Нарушения по протоколу"), p), 0, 0);
    GridItems = ui::grid(QStringLiteral("GridItems"), p, ui::kCompactGrid);
    auto* items = new ui::DatasetModel(&logic_.card().items(), GridItems);
    items->addColumn(QStringLiteral("NAME"), QStringLiteral("Нарушения"), 380);
    items->addColumn(QStringLiteral("FULL_NAME_DOC"), QStringLiteral("Наим. док"), 200);
    ui::bindTableView(GridItems, items);
    GridItems->horizontalHeader()->setStretchLastSection(true);
    // Allows several rows at once, which selectedItems() depends on.
    GridItems->setSelectionMode(QAbstractItemView::ExtendedSelection);
    g->addWidget(GridItems, 1, 0);
    g->addWidget(new QLabel(QStringLiteral("Нарушения по протоколу о временном запрете деятельности"), p), 2, 0);
    GridCovered = ui::grid(QStringLiteral("GridCovered"), p, ui::kCompactGrid);
    auto* covered = new ui::DatasetModel(&logic_.covered(), GridCovered);
    covered->addColumn(QStringLiteral("NAME"), QStringLiteral("Нарушения"), 380);
    covered->addColumn(QStringLiteral("FULL_NAME_DOC"), QStringLiteral("Наим. док"), 200);
    ui::bindTableView(GridCovered, covered);
    GridCovered->horizontalHeader()->setStretchLastSection(true);
    g->addWidget(GridCovered, 3, 0);
    auto* col = new QVBoxLayout;
    auto* one = ui::button(QStringLiteral("BtnCopyOne"), QStringLiteral("Скопировать нарушение"), p);
    auto* sel = ui::button(QStringLiteral("BtnCopySelected"), QStringLiteral("Скопировать все выделенные"), p);
    auto* rem = ui::button(QStringLiteral("BtnRemoveOne"), QStringLiteral("Удалить выбранное"), p);
    auto* all = ui::button(QStringLiteral("BtnRemoveAll"), QStringLiteral("Удалить все"), p);
    for (QPushButton* b : {one, sel, rem, all})
        col->addWidget(b);
    col->addStretch(1);
    g->addLayout(col, 1, 1, 3, 1);
    connect(one, &QPushButton::clicked, this, [this] {
        ui::runGuarded([&] {
            // Works on the dataset's current row and ignores a multiple selection, which belongs
            // to the next button. With no row to copy the user gets a message and nothing is
            // added.
            db::Dataset& it = logic_.card().items();
            if (!it.isOpen() || it.isEmpty()) {
                ui::messages().spravka(kNoAddressToCopy);
                return;
            }
            logic_.addViolation(it.field(QStringLiteral("UNI")).asInt());
        });
    });
    connect(sel, &QPushButton::clicked, this, [this] { ui::runGuarded([&] { logic_.addViolations(selectedItems()); }); });
    connect(rem, &QPushButton::clicked, this, [this] {
        ui::runGuarded([&] {
            db::Dataset& cv = logic_.covered();
            // Passes 0 when the covered list is closed or empty, leaving the response to that case
            // to removeViolation.
            logic_.removeViolation(cv.isOpen() && !cv.isEmpty() ? cv.field(QStringLiteral("UNI")).asInt() : 0);
        });
    });
    connect(all, &QPushButton::clicked, this, [this] { ui::runGuarded([&] { logic_.removeAll(); }); });
    return p;
}

// Returns the UNI of each fully selected row of the upper grid, or an empty list if the dataset is
// closed. Grid row numbers are used directly as dataset rows, so the model must keep the dataset's
// order. GridItems has to exist, which holds for the ban, the only variant with the button that
// calls this.
QList<int> Tprotocol_form::selectedItems() const
{
    QList<int> out;
    db::Dataset& it = logic_.card().items();
    if (!GridItems->selectionModel() || !it.isOpen())
        return out;
    const int uni = it.fieldIndex(QStringLiteral("UNI"));
    for (const QModelIndex& i : GridItems->selectionModel()->selectedRows())
        out << it.valueAt(i.row(), uni).toInt();
    return out;
}

// Does its work on the first show only, since Qt also sends show events when a hidden or minimised
// window comes back, and a second run would reset the tab and refill the boxes.
void Tprotocol_form::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (shown_)
        return;
    // Set before the guarded block, so a failure inside it does not make the next show repeat the
    // start-up.
    shown_ = true;
    ui::runGuarded([&] {
        // Runs ahead of the reads below, so that they see the records as this step leaves them.
        logic_.show();
        if (EditSuspension)
            EditSuspension->setText(
                suspensionText(logic_.companion().field(QStringLiteral("D_PR_D")).asDateTime()));
        // The null test skips the offender group when the offender is a legal entity, as its
        // widgets were never created.
        for (IdentityGroup* g : {&offender, &representative})
            if (g->kind)
                showIdentity(*g);
        PageControl1->setCurrentIndex(0);
    });
}

// A value still being typed is stored first, and if that is refused nothing is deleted. The dialog
// closes only when deleteProtocol reports success, and accept() leads through done() below.
void Tprotocol_form::deleteClick()
{
    if (!ui::Binder::storeFocused())
        return;
    if (logic_.deleteProtocol())
        accept();
}

// QDialog sends accept(), reject(), Escape and the window's close button through here, so
// cancelling also stores an open identity group.
void Tprotocol_form::done(int result)
{
    // An identity group left open is stored as "Сохранить" stores it.
    bool ok = true;
    // Once one group fails, the short-circuit skips the next, which then remains open and
    // untouched. A closed group is passed over, because the toggle would open it.
    for (IdentityGroup* g : {&offender, &representative})
        if (g->open && g->kind)
            ok = ok && ui::runGuarded([&] { identityClick(*g); });
    // After a failure the base call is left out, so the dialog stays on screen and the user can
    // correct the group that was not stored.
    if (ok)
        QDialog::done(result);
}

} // namespace adminpractice

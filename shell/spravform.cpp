/*
 * Runs the modal pick list: a dialog that shows a dataset in a grid, narrows it or moves through
 * it by typed text, and reports the choice through the data source's tag. SpravSearch holds the
 * search state and needs no widgets; Tsprav_Form builds the controls and forwards their signals to
 * it. The violation fields and the check box rewrite the grid's selection and reopen it, while the
 * other search fields look up one value with a separate query and move the grid's cursor to it.
 * Call setDataSource before addColumn and showMemo, because it rebuilds the model.
 */
#include "shell/spravform.h"

#include "platform/db/dataset.h"
#include "platform/db/search.h"
#include "platform/ui/binder.h"
#include "platform/ui/datasetmodel.h"
#include "platform/ui/messages.h"
#include "platform/ui/teardown.h"
#include "platform/ui/widgets.h"
#include "shell/datamodule.h"
#include "shell/global.h"
#include "shell/routines.h"

#include <QCheckBox>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// Has to agree with the length test in cursorSearch, which ignores trimmed texts of two characters
// or fewer.
const QString kHint = QStringLiteral("срабатывание по 3-му символу");

// Both sides go through the server's UPPER, so letter case is ignored the
// same way for the column and the typed text.
QString likeUpper(const QString& column, const QString& param)
{
    // The column is pasted into the SQL as it stands, so it must be a field name fixed in the
    // code. Typed text travels separately, as the value the caller sets for the parameter.
    return QStringLiteral("UPPER(") + column + QStringLiteral(") like UPPER(") + db::searchParam(param) +
           QLatin1Char(')') + db::kLikeEscape;
}

// Inserts a condition into a selection text: before its "order by" when it
// has one, joined by "and" when it already has a "where".
QString addCondition(const QString& sql, const QString& condition)
{
    static const QRegularExpression orderBy(QStringLiteral("\\border\\s+by\\b"),
                                            QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression where(QStringLiteral("\\bwhere\\b"), QRegularExpression::CaseInsensitiveOption);
    QString head = sql;
    QString tail;
    const auto m = orderBy.match(sql);
    // "select * from T order by N" with condition C becomes "select * from T where C order by N".
    // Without the cut the condition would land after the sorting clause, which SQL does not
    // accept.
    if (m.hasMatch()) {
        head = sql.left(m.capturedStart());
        tail = QLatin1Char(' ') + sql.mid(m.capturedStart());
    }
    head = head.trimmed();
    head += where.match(head).hasMatch() ? QStringLiteral(" and ") : QStringLiteral(" where ");
    return head + condition + tail;
}

// "(123001,123002)" -> codes; raises on anything else.
QList<int> parseDistrictList(const QString& idr)
{
    // Exactly one pair of parentheses, with blanks allowed around it; bare "123001,123002" raises.
    static const QRegularExpression shape(QStringLiteral("^\\s*\\(([^()]*)\\)\\s*$"));
    const auto m = shape.match(idr);
    if (!m.hasMatch())
        throw db::Error(QStringLiteral("Неверный список районов: ") + idr);
    QList<int> out;
    const QString inner = m.captured(1).trimmed();
    // "()" and "(NULL)" are accepted and give an empty list instead of an error.
    if (inner.isEmpty() || inner.compare(QLatin1String("NULL"), Qt::CaseInsensitive) == 0)
        return out;
    // split keeps empty parts, and an empty part is not a number: "( 1, 2 )" gives 1 and 2, but
    // "(1,)" raises.
    for (const QString& part : inner.split(QLatin1Char(','))) {
        bool ok = false;
        const int v = part.trimmed().toInt(&ok);
        if (!ok)
            throw db::Error(QStringLiteral("Неверный список районов: ") + idr);
        out << v;
    }
    return out;
}

// SpravSearch keeps the returned reference for its whole life, so the data module has to outlive
// the form.
TDataModule1& dataModule()
{
    if (!DataModule1)
        throw db::Error(QStringLiteral("Модуль данных не создан"));
    return *DataModule1;
}

} // namespace

// ---------------------------------------------------------------- SpravSearch

SpravSearch::SpravSearch(TDataModule1& dm) : dm_(dm) {}

// Clearing the tag drops a choice left from an earlier use of the same source, which takeChoice
// would otherwise report. A null source is allowed and makes dataset() null.
void SpravSearch::setDataSource(db::DataSource* src)
{
    src_ = src;
    if (src_)
        src_->tag = 0;
}

db::Dataset* SpravSearch::dataset() const { return src_ ? src_->dataset() : nullptr; }

void SpravSearch::choose()
{
    if (src_)
        src_->tag = 1;
}

bool SpravSearch::violationNameChanged(const QString& text)
{
    const QString t = text.trimmed();
    // Going from "abc" to "ab" still passes because a search is set: the pattern is cleared and
    // the list reselected once. The next change, to "a", finds no search and returns false.
    if (!(t.size() > 2 || hasNameSearch()))
        return false;
    namePattern_ = t.size() < 3 ? QString() : db::likeContaining(t);
    reselectViolations();
    return true;
}

bool SpravSearch::violationDocChanged(const QString& text)
{
    const QString t = text.trimmed();
    // One character is enough here, unlike the name search. A name pattern already set stays in
    // force, since the reselection combines both.
    docPattern_ = t.isEmpty() ? QString() : db::likeContaining(t);
    reselectViolations();
    return true;
}

// Needs no flag of its own: the reselection replaces the caller's whole selection text, so a
// condition on the kind of violation goes with it, while typed patterns remain.
void SpravSearch::violationKindFilterOff() { reselectViolations(); }

// Reads the supervision type first, because the current row is lost once the dataset is closed,
// then reopens the dataset with a newly built text.
void SpravSearch::reselectViolations()
{
    db::Dataset* ds = dataset();
    if (!ds)
        return;
    // The supervision type of the current row; an emptied list keeps the last one known.
    if (ds->isOpen() && ds->recNo() >= 0 && ds->hasField(QStringLiteral("TYP_NADZOR")) &&
        !ds->field(QStringLiteral("TYP_NADZOR")).isNull())
        typNadzor_ = ds->field(QStringLiteral("TYP_NADZOR")).asInt();
    // Used only while no type is known yet, and zero counts as unknown. If there is still none,
    // TYP is bound to NULL below; a comparison with NULL matches no row, so the list comes out
    // empty.
    if (!typNadzor_ && Global.typ_nadzor != 0)
        typNadzor_ = Global.typ_nadzor;

    QString sql = QStringLiteral("select * from AGS_VID_NAR where TYP_NADZOR=:TYP");
    if (hasNameSearch())
        sql += QStringLiteral(" AND ") + likeUpper(QStringLiteral("NAIMEN"), QStringLiteral("NAIMEN_PAT"));
    if (hasDocSearch())
        sql += QStringLiteral(" AND ") + likeUpper(QStringLiteral("FULL_NAME_DOC"), QStringLiteral("DOC_PAT"));
    ds->checkBrowse();
    ds->close();
    ds->setSelectSql(sql);
    // Values are set after the new text, under the same tests that built it, so a pattern is set
    // only when the statement contains its parameter.
    ds->setParam(QStringLiteral("TYP"), typNadzor_ ? QVariant(*typNadzor_) : QVariant());
    if (hasNameSearch())
        ds->setParam(QStringLiteral("NAIMEN_PAT"), namePattern_);
    if (hasDocSearch())
        ds->setParam(QStringLiteral("DOC_PAT"), docPattern_);
    ds->open();
}

// Works in two stages: the panel's query yields the field value of its first row, then locate
// looks for that value in the grid's dataset. The grid's own selection stays as it is.
bool SpravSearch::cursorSearch(CursorPanel panel, const QString& text)
{
    const QString t = text.trimmed();
    if (t.size() <= 2)
        return false;
    db::Dataset* ds = dataset();
    if (!ds || !ds->isOpen())
        return false;

    QString sql;
    QString field;
    QVariantMap params{{QStringLiteral("PAT"), db::likeContaining(t)}};
    // The field chosen here is read from the query's row and then located in the grid's dataset,
    // so both must have a column of that name.
    switch (panel) {
    case Documents:
        field = QStringLiteral("NAIM");
        sql = QStringLiteral("select * from AGS_VID_DOC where ") + likeUpper(field, QStringLiteral("PAT"));
        break;
    case Settlements: {
        field = QStringLiteral("NAME");
        sql = QStringLiteral("select * from PUNKT where ") + likeUpper(field, QStringLiteral("PAT")) +
              QStringLiteral(" and id_raion=:ID_RAION");
        db::Dataset& obj = dm_.OBJ();
        // With OBJ closed or without a current row the district is NULL, the equality holds for no
        // row, and the search finds nothing.
        params.insert(QStringLiteral("ID_RAION"), obj.isOpen() && obj.recNo() >= 0
                                                      ? obj.value(QStringLiteral("ID_RAION"))
                                                      : QVariant());
        break;
    }
    case Streets: {
        field = QStringLiteral("ADR_NAME");
        db::Dataset& streets = dm_.ds(QStringLiteral("TERR_NADR"));
        // Searches within the street list's own selection, so its existing conditions still apply.
        sql = addCondition(streets.selectSql(), likeUpper(field, QStringLiteral("PAT")));
        // The reused text brings its own parameters, whose current values are copied. PAT is
        // skipped so that it keeps the typed pattern.
        for (const QString& p : streets.paramNames())
            if (p != QLatin1String("PAT"))
                params.insert(p, streets.param(p));
        break;
    }
    case Inspectors: {
        field = QStringLiteral("TMP");
        // With tip_bd 3 or 4 the search spans the codes from DistrictIds(), otherwise just the
        // single Global.id_raion.
        const QList<int> ids = Global.tip_bd == 3 || Global.tip_bd == 4 ? DistrictIds() : QList<int>{Global.id_raion};
        sql = QStringLiteral("Select * from FIO where ((UVOLEN is null)or(UVOLEN<>'Y')) and (") +
              likeUpper(field, QStringLiteral("PAT")) + QStringLiteral(") and ID_RAION in ") +
              DistrictInList(ids, QStringLiteral("R"), params) + QStringLiteral(" ORDER by FAM");
        break;
    }
    }

    db::Statement& q = dm_.IBSQL_main;
    q.close();
    QVariant found;
    try {
        q.setSql(sql);
        for (auto it = params.constBegin(); it != params.constEnd(); ++it)
            q.setParam(it.key(), it.value());
        q.execute();
        if (!q.eof())
            found = q.value(field);
        q.close();
    } catch (...) {
        // A second error while closing is swallowed, so that the caller gets the original one from
        // the query.
        try {
            q.close();
        } catch (...) {
        }
        throw;
    }
    // The value stays null when the query returned no row, and is also null when the row's field
    // is NULL.
    if (found.isNull() || !ds->hasField(field))
        return false;
    db::LocateOptions o;
    o.partialKey = true;
    return ds->locate(field, found, o);
}

void SpravSearch::inspekVibor(const QString& idr)
{
    db::Dataset& q = dm_.IBQ_main();
    q.close();
    QString sql = QStringLiteral("select A.* from FIO A where ((UVOLEN is null)or(UVOLEN<>'Y'))");
    QVariantMap params;
    // A blank idr adds no district condition. Otherwise the codes go in as parameters, collected
    // in params and set once the text is in place.
    if (!idr.trimmed().isEmpty())
        sql += QStringLiteral(" and A.ID_RAION in ") + DistrictInList(parseDistrictList(idr), QStringLiteral("R"), params);
    sql += QStringLiteral(" order by A.FAM");
    q.setSelectSql(sql);
    for (auto it = params.constBegin(); it != params.constEnd(); ++it)
        q.setParam(it.key(), it.value());
    q.open();
    // Only positions the cursor. The result of locate is ignored, so a surname missing from the
    // list is not an error.
    if (!Global.current_fio_Fam.isEmpty()) {
        db::LocateOptions o;
        o.caseInsensitive = true;
        q.locate(QStringLiteral("FAM"), Global.current_fio_Fam, o);
    }
    setDataSource(&dm_.src(QStringLiteral("DS_main")));
}

// ---------------------------------------------------------------- Tsprav_Form

namespace {

const QString kClearFilter = QStringLiteral("Очистить фильтр");

QFrame* panelFrame(QWidget* parent, const QString& name)
{
    auto* f = new QFrame(parent);
    f->setObjectName(name);
    f->setFrameShape(QFrame::StyledPanel);
    f->hide();
    return f;
}

} // namespace

// search_ is built before the constructor body runs, so a missing data module raises before any
// control is created.
Tsprav_Form::Tsprav_Form(QWidget* parent) : QDialog(parent), search_(dataModule())
{
    setObjectName(QStringLiteral("sprav_Form"));
    setWindowTitle(QStringLiteral("Справочник"));

    // ---- violation wordings
    Panel5 = panelFrame(this, QStringLiteral("Panel5"));
    {
        auto* g = new QGridLayout(Panel5);
        Edit_naimen = ui::edit(QStringLiteral("Edit_naimen"), Panel5);
        Edit_doc = ui::edit(QStringLiteral("Edit_doc"), Panel5);
        CheckBox1 = ui::checkBox(QStringLiteral("CheckBox1"), QStringLiteral("Отключить фильтр по виду нарушения"), Panel5);
        QPushButton* clearName = ui::button(QStringLiteral("BitBtn_clear5"), kClearFilter, Panel5);
        QPushButton* clearDoc = ui::button(QStringLiteral("BitBtn_clear5doc"), kClearFilter, Panel5);
        g->addWidget(new QLabel(QStringLiteral("Поиск по наименованию:"), Panel5), 0, 0);
        g->addWidget(Edit_naimen, 0, 1);
        g->addWidget(clearName, 0, 2);
        g->addWidget(new QLabel(QStringLiteral("Поиск по № документа:"), Panel5), 1, 0);
        g->addWidget(Edit_doc, 1, 1);
        g->addWidget(clearDoc, 1, 2);
        g->addWidget(CheckBox1, 2, 0, 1, 3);
        g->setColumnStretch(1, 1);
        // The searches can throw, and Qt does not support exceptions leaving a slot, hence the
        // guard around the call.
        connect(Edit_naimen, &QLineEdit::textChanged, this,
                [this](const QString& s) { ui::runGuarded([&] { search_.violationNameChanged(s); }); });
        connect(Edit_doc, &QLineEdit::textChanged, this,
                [this](const QString& s) { ui::runGuarded([&] { search_.violationDocChanged(s); }); });
        // Clearing works through textChanged, which drops the pattern and reselects. On an empty
        // field no signal is sent and nothing is reselected.
        connect(clearName, &QPushButton::clicked, Edit_naimen, &QLineEdit::clear);
        connect(clearDoc, &QPushButton::clicked, Edit_doc, &QLineEdit::clear);
        // A one-way switch: the reselection has discarded the caller's text, so there is no filter
        // to return to and the box is disabled.
        connect(CheckBox1, &QCheckBox::toggled, this, [this](bool on) {
            if (!on)
                return;
            ui::runGuarded([&] { search_.violationKindFilterOff(); });
            CheckBox1->setEnabled(false);
        });
    }
    Panel6 = makeCursorPanel(QStringLiteral("Panel6"), QStringLiteral("Поиск по названию:"), Edit6,
                             SpravSearch::Documents);
    Panel7 = makeCursorPanel(QStringLiteral("Panel7"), QStringLiteral("Поиск по названию:"), Edit7,
                             SpravSearch::Settlements);
    Panel8 = makeCursorPanel(QStringLiteral("Panel8"), QStringLiteral("Поиск по названию:"), Edit8,
                             SpravSearch::Streets);
    Panel9 = makeCursorPanel(QStringLiteral("Panel9"), QStringLiteral("Поиск по ФИО:"), Edit9,
                             SpravSearch::Inspectors);

    // ---- the list
    DBGrid1 = new QTableView(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->verticalHeader()->hide();
    DBGrid1->verticalHeader()->setDefaultSectionSize(22);
    DBGrid1->horizontalHeader()->setStretchLastSection(true);
    // Lets eventFilter see Enter before the table handles it.
    DBGrid1->installEventFilter(this);
    connect(DBGrid1, &QTableView::doubleClicked, this, [this] { choose(); });

    DBMemo1 = new QPlainTextEdit(this);
    DBMemo1->setObjectName(QStringLiteral("DBMemo1"));
    DBMemo1->setReadOnly(true);
    DBMemo1->setMaximumHeight(110);
    DBMemo1->hide();

    BitBtn1 = ui::button(QStringLiteral("BitBtn1"), QStringLiteral("Выбрать"), this);
    BitBtn1->setMinimumWidth(100);
    BitBtn2 = ui::button(QStringLiteral("BitBtn2"), QStringLiteral("Отказ"), this);
    BitBtn2->setMinimumWidth(100);
    connect(BitBtn1, &QPushButton::clicked, this, [this] { choose(); });
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    auto* root = new QVBoxLayout(this);
    // All five panels share the layout; hidden ones take no space, so the grid moves up to the
    // visible one.
    for (QFrame* p : {Panel5, Panel6, Panel7, Panel8, Panel9})
        root->addWidget(p);
    root->addWidget(DBGrid1, 1);
    root->addWidget(DBMemo1);
    root->addLayout(buttons);
    resize(720, 500);
}

// Must happen here: search_ is destroyed before the base class deletes the child widgets, and
// their signals lead to lambdas that use it.
Tsprav_Form::~Tsprav_Form() { ui::silenceChildren(this); }

// The last character of the name numbers the controls: "Panel6" gives "Edit6" and "BitBtn_clear6".
// The field is stored through the edit reference, so the member is set on return.
QFrame* Tsprav_Form::makeCursorPanel(const QString& name, const QString& label, QLineEdit*& edit,
                                     SpravSearch::CursorPanel panel)
{
    QFrame* f = panelFrame(this, name);
    auto* h = new QHBoxLayout(f);
    edit = ui::edit(QStringLiteral("Edit") + name.right(1), f);
    edit->setToolTip(kHint);
    edit->setPlaceholderText(kHint);
    QPushButton* clear = ui::button(QStringLiteral("BitBtn_clear") + name.right(1), kClearFilter, f);
    h->addWidget(new QLabel(label, f));
    h->addWidget(edit, 1);
    h->addWidget(clear);
    connect(edit, &QLineEdit::textChanged, this,
            [this, panel](const QString& s) { ui::runGuarded([&] { search_.cursorSearch(panel, s); }); });
    connect(clear, &QPushButton::clicked, edit, &QLineEdit::clear);
    return f;
}

void Tsprav_Form::setDataSource(db::DataSource* src)
{
    search_.setDataSource(src);
    // Views attached to the grid are removed before the model is deleted. findChildren returns a
    // separate list, so the deletions do not disturb the loop.
    for (ui::DatasetView* v : DBGrid1->findChildren<ui::DatasetView*>(Qt::FindDirectChildrenOnly))
        delete v;
    delete model_;
    // The new model starts without columns, so those added earlier must be added again.
    model_ = new ui::DatasetModel(src ? src->dataset() : nullptr, this);
    ui::bindTableView(DBGrid1, model_);
}

void Tsprav_Form::addColumn(const QString& field, const QString& title, int width, Qt::Alignment alignment)
{
    // Without a source the columns go into a model over no dataset; a later setDataSource discards
    // them.
    if (!model_)
        setDataSource(nullptr);
    model_->addColumn(field, title, width, alignment);
}

void Tsprav_Form::showMemo(const QString& field)
{
    // Drops the previous binding first, so a repeated call switches the field. With no data source
    // the memo is shown unbound.
    if (ui::FieldBinding* old = ui::Binder::bindingOf(DBMemo1))
        delete old;
    if (db::DataSource* src = search_.dataSource())
        ui::Binder::bind(DBMemo1, src, field)->setReadOnly(true);
    DBMemo1->show();
}

// Each panel is compared with the one value, so at most one is visible and NoPanel hides them all.
void Tsprav_Form::showPanel(SearchPanel panel)
{
    Panel5->setVisible(panel == ViolationWordings);
    Panel6->setVisible(panel == Documents);
    Panel7->setVisible(panel == Settlements);
    Panel8->setVisible(panel == Streets);
    Panel9->setVisible(panel == Inspectors);
}

void Tsprav_Form::inspek_vibor(const QString& idr)
{
    search_.inspekVibor(idr);
    setWindowTitle(QStringLiteral("Копирование информации об инспекторе"));
    // inspekVibor has set the source for the searches only; this call builds the grid's model,
    // which the columns below need.
    setDataSource(search_.dataSource());
    model_->addColumn(QStringLiteral("ZVAN"), QStringLiteral("Звание"), 170);
    model_->addColumn(QStringLiteral("TMP"), QStringLiteral("ФИО"), 200);
    model_->addColumn(QStringLiteral("DOLG"), QStringLiteral("Должность"), 150);
    showPanel(Inspectors);
}

// Resetting the tag makes the answer one-time: a second call returns false until another choice is
// made.
bool Tsprav_Form::takeChoice()
{
    db::DataSource* src = search_.dataSource();
    if (!src || src->tag != 1)
        return false;
    src->tag = 0;
    return true;
}

// The tag is set before accept() ends the dialog, so the caller finds it when exec returns.
// Without a data source the dialog still closes, but takeChoice gives false.
void Tsprav_Form::choose()
{
    search_.choose();
    accept();
}

bool Tsprav_Form::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == DBGrid1 && e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            choose();
            // Consumes the key, so that neither the table nor the dialog's own Enter handling acts
            // on it as well.
            return true;
        }
    }
    return QDialog::eventFilter(watched, e);
}

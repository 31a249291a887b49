#include "inspections/actsshared.h"

#include "platform/ui/messages.h"
#include "shell/datamodule.h"
#include "shell/global.h"
#include "shell/routines.h"

#include <QDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QStyle>
#include <QTableView>
#include <QVBoxLayout>
#include <QValidator>

namespace inspections {

// ---------------------------------------------------------------- opening protocol

bool finishDocumentLaunch(const OpenContext& ctx, QDialog* window, db::Dataset& ds,
                          const std::function<void()>& newRecord)
{
    using namespace open_option;
    if (ds.isOpen() && !ds.isEmpty()) {
        if (ctx.options.value(kLastRow).toBool())
            withoutScrollCheck(ds, [&] { ds.last(); });
        ui::messages().exec(window);
        return true;
    }
    const QString rule = ctx.options.value(kEmpty, QStringLiteral("show")).toString();
    const QString text = ctx.options.value(kEmptyText).toString();
    if (rule == QLatin1String("refuse")) {
        ui::messages().spravka(text);
        return false;
    }
    if (rule == QLatin1String("refuseActs")) {
        ui::messages().warning(text);
        return false;
    }
    if (rule == QLatin1String("close"))
        return false;
    if (rule == QLatin1String("ask")) {
        if (!ui::messages().question(text + QStringLiteral("\r") + QStringLiteral("Ввести НОВУЮ ЗАПИСЬ ?"),
                                     QStringLiteral("Справка")))
            return false;
        newRecord();
    } else if (rule == QLatin1String("askShared")) {
        if (!AskNewRecord(text))
            return false;
        newRecord();
    } else if (rule == QLatin1String("new")) {
        newRecord();
    }
    ui::messages().exec(window);
    return true;
}

// ---------------------------------------------------------------- shared datasets

void withoutScrollCheck(db::Dataset& ds, const std::function<void()>& step)
{
    std::function<void(db::Dataset&)> previous = std::move(ds.beforeScroll);
    ds.beforeScroll = nullptr;
    try {
        step();
    } catch (...) {
        ds.beforeScroll = std::move(previous);
        throw;
    }
    ds.beforeScroll = std::move(previous);
}

bool hasCurrentRow(const db::Dataset& ds) { return ds.isOpen() && ds.recNo() >= 0; }

db::Dataset& currentInspection(TDataModule1& dm)
{
    db::Dataset& insp = dm.ds(QStringLiteral("PROV_OBS"));
    if (!hasCurrentRow(insp) || insp.field(QStringLiteral("UNI")).isNull())
        throw db::Error(QStringLiteral("Нет текущей проверки: документ создается из проверки."));
    return insp;
}

bool contextCreatesDocuments(int context)
{
    switch (context) {
    case 10:
    case 90:
    case 95:
    case 96:
        return false;
    default:
        return true;
    }
}

namespace {

// The condition of the standard contexts; nothing for a context they do not serve.
std::optional<Selection> standardCondition(TDataModule1& dm, int context)
{
    Selection s;
    switch (context) {
    case 5: {
        db::Dataset& insp = dm.ds(QStringLiteral("PROV_OBS"));
        if (!hasCurrentRow(insp))
            return Selection{QStringLiteral("1=0"), {}};
        s.where = QStringLiteral("ID_RAION=:R and UNI_PROVERKA=:U");
        s.params = {{QStringLiteral("R"), insp.value(QStringLiteral("ID_RAION"))},
                    {QStringLiteral("U"), insp.value(QStringLiteral("UNI"))}};
        if (!insp.field(QStringLiteral("TYP_NADZOR")).isNull()) {
            s.where += QStringLiteral(" and TYP_NADZOR=:T");
            s.params.insert(QStringLiteral("T"), insp.value(QStringLiteral("TYP_NADZOR")));
        }
        return s;
    }
    case 10: {
        db::Dataset& obj = dm.OBJ();
        if (!hasCurrentRow(obj))
            return Selection{QStringLiteral("1=0"), {}};
        s.where = QStringLiteral("ID_RAION=:R and (UNI_PROVERKA in (select UNI_PROVERKA from OB_PROV_TO_OBJCT "
                                 "where ID_RAION=:R and COD_IDENT=:C) or COD_IDENT=:C)");
        s.params = {{QStringLiteral("R"), obj.value(QStringLiteral("ID_RAION"))},
                    {QStringLiteral("C"), obj.field(QStringLiteral("COD_IDENT")).asString()}};
        if (Global.typ_nadzor != 0) {
            s.where += QStringLiteral(" and TYP_NADZOR=:T");
            s.params.insert(QStringLiteral("T"), int(Global.typ_nadzor));
        }
        return s;
    }
    case 95:
    case 96:
        s.where = QStringLiteral("ID_RAION=:R and UNI=:U");
        s.params = {{QStringLiteral("R"), Global.ppr_result_id_raion}, {QStringLiteral("U"), Global.ppr_result_uni}};
        return s;
    default:
        return std::nullopt;
    }
}

} // namespace

void selectDocuments(TDataModule1& dm, const QString& table, const ContextCondition& extraContexts)
{
    db::Dataset& d = dm.ds(table);
    const int context = Global.Tag;
    d.checkBrowse();
    d.close();
    if (context == 90) {
        // The journal viewer's query and its period, then its current row.
        db::Dataset& viewer = dm.ds(QStringLiteral("Q_PROSM"));
        d.setSelectSql(viewer.selectSql());
        const QStringList from = viewer.paramNames();
        const QStringList to = d.paramNames();
        for (int i = 0; i < 2 && i < from.size() && i < to.size(); ++i)
            d.setParam(to[i], viewer.param(from[i]));
        d.open();
        if (hasCurrentRow(viewer))
            withoutScrollCheck(d, [&] {
                d.locate(QStringList{QStringLiteral("ID_RAION"), QStringLiteral("UNI")},
                         QVariantList{viewer.value(QStringLiteral("ID_RAION")), viewer.value(QStringLiteral("UNI"))});
            });
        return;
    }
    std::optional<Selection> s = extraContexts ? extraContexts(context) : std::nullopt;
    if (!s)
        s = standardCondition(dm, context);
    if (!s)
        s = Selection{QStringLiteral("1=0"), {}}; // a context no document window serves
    d.setSelectSql(QStringLiteral("select * from ") + table + QStringLiteral(" where ") + s->where +
                   QStringLiteral(" order by NOM_GOD, NOM"));
    for (auto it = s->params.begin(); it != s->params.end(); ++it)
        d.setParam(it.key(), it.value());
    withoutScrollCheck(d, [&] {
        d.open();
        d.fetchAll(); // the documents of one inspection, object or record are few
    });
}

// ---------------------------------------------------------------- deletion

bool deleteWithItems(TDataModule1& dm, db::Dataset& ds, const QString& itemsTable, const QString& itemsLink)
{
    if (!hasCurrentRow(ds) || ds.isEmpty()) {
        ui::messages().spravka(QStringLiteral("Нет данных для удаления!"));
        return false;
    }
    if (!ui::messages().question(QStringLiteral("Удалить запись?"), QStringLiteral("Справка")))
        return false;
    if (ds.state() == db::DataSetState::Insert) {
        // Never stored: nothing of it is in the database.
        ds.cancel();
        return true;
    }
    if (ds.editing())
        ds.cancel();
    const QVariant raion = ds.value(QStringLiteral("ID_RAION"));
    const QVariant uni = ds.value(QStringLiteral("UNI"));

    // The items and the document in one transaction.
    bool removed = false;
    try {
        db::WriteUnit unit = dm.writeUnit({&ds});
        db::Statement items(dm.IBDatabase_main, unit.transaction(),
                            QStringLiteral("delete from ") + itemsTable + QStringLiteral(" where ID_RAION=:R and ") +
                                itemsLink + QStringLiteral("=:U"));
        items.setParam(QStringLiteral("R"), raion);
        items.setParam(QStringLiteral("U"), uni);
        items.execute();
        items.close();
        withoutScrollCheck(ds, [&] { ds.remove(); });
        removed = true;
        unit.commit();
    } catch (...) {
        if (removed) // the buffer lost a row the database kept
            withoutScrollCheck(ds, [&] { ds.refresh(); });
        throw;
    }
    return true;
}

// ---------------------------------------------------------------- figures

std::optional<int> optionalInt(const db::Dataset& ds, const QString& field)
{
    const QVariant v = ds.value(field);
    if (!v.isValid() || v.isNull())
        return std::nullopt;
    return v.toInt();
}

std::optional<int> percentDone(std::optional<int> written, std::optional<int> notDone)
{
    if (!written || !notDone || *written <= 0 || *notDone < 0 || *notDone > *written)
        return std::nullopt;
    return (*written - *notDone) * 100 / *written;
}

qint64 countRows(TDataModule1& dm, const QString& sql, const QVariantMap& params)
{
    db::Statement q(dm.IBDatabase_main, dm.IBTransaction1, sql);
    for (auto it = params.begin(); it != params.end(); ++it)
        q.setParam(it.key(), it.value());
    q.execute();
    const qint64 n = q.eof() ? 0 : q.value(0).toLongLong();
    q.close();
    return n;
}

// ---------------------------------------------------------------- window pieces

namespace formkit {

namespace {
class UpperCaseValidator : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& input, int&) const override
    {
        input = input.toUpper();
        return Acceptable;
    }
};
} // namespace

QPushButton* button(const QString& name, const QString& text, QWidget* parent)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    b->setAutoDefault(false);
    return b;
}

QLineEdit* edit(const QString& name, QWidget* parent, int maxLength)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    if (maxLength > 0)
        e->setMaxLength(maxLength);
    return e;
}

void digitsOnly(QLineEdit* e, int digits)
{
    e->setMaxLength(digits);
    e->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("\\d{0,%1}").arg(digits)), e));
}

void upperCase(QLineEdit* e) { e->setValidator(new UpperCaseValidator(e)); }

QLabel* caption(const QString& text, QWidget* parent)
{
    auto* l = new QLabel(text, parent);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return l;
}

QTableView* grid(const QString& name, QWidget* parent)
{
    auto* g = new QTableView(parent);
    g->setObjectName(name);
    g->setAlternatingRowColors(true);
    g->verticalHeader()->setVisible(false);
    g->verticalHeader()->setDefaultSectionSize(g->fontMetrics().height() + 6);
    g->horizontalHeader()->setStretchLastSection(true);
    return g;
}

QLabel* objectNameLabel(QWidget* parent)
{
    auto* l = new QLabel(parent);
    l->setObjectName(QStringLiteral("DBText1"));
    l->setWordWrap(true);
    l->setStyleSheet(QStringLiteral("color: #1F4E9A; font-weight: bold;"));
    return l;
}

PerformerRows performerRows(QGridLayout* g, QWidget* card, int row)
{
    QStyle* st = card->style();
    PerformerRows r;
    r.inspector = button(QStringLiteral("BitBtnInspector"), QStringLiteral("Другой инспектор :"), card);
    r.inspector->setIcon(st->standardIcon(QStyle::SP_FileDialogDetailedView));
    r.inspectorName = edit(QStringLiteral("DBEditFAM"), card, 50);
    r.inspectorName->setReadOnly(true);
    g->addWidget(r.inspector, row, 0);
    g->addWidget(r.inspectorName, row, 1, 1, 3);

    r.subObject = button(QStringLiteral("BitBtnSubObject"), QStringLiteral("Подобъект :"), card);
    r.subObject->setIcon(st->standardIcon(QStyle::SP_DirOpenIcon));
    r.subObjectName = edit(QStringLiteral("DBEditPOD_OBJ"), card, 100);
    upperCase(r.subObjectName);
    r.clearSubObject = button(QStringLiteral("BitBtnClearSubObject"), QString(), card);
    r.clearSubObject->setIcon(st->standardIcon(QStyle::SP_DialogDiscardButton));
    r.clearSubObject->setToolTip(QStringLiteral("Очистить подобъект"));
    r.clearSubObject->setFixedWidth(32);
    g->addWidget(r.subObject, row + 1, 0);
    g->addWidget(r.subObjectName, row + 1, 1, 1, 3);
    g->addWidget(r.clearSubObject, row + 1, 4);
    return r;
}

ItemsHeading itemsHeading(const QString& text, QWidget* parent)
{
    ItemsHeading h;
    h.layout = new QHBoxLayout;
    auto* itemsCaption = new QLabel(text, parent);
    QFont bold = itemsCaption->font();
    bold.setBold(true);
    itemsCaption->setFont(bold);
    h.layout->addWidget(itemsCaption);
    h.layout->addStretch(1);
    h.form = button(QStringLiteral("BitBtnItems"), QStringLiteral("Сформировать"), parent);
    h.form->setIcon(parent->style()->standardIcon(QStyle::SP_FileDialogListView));
    h.form->setMinimumWidth(150);
    h.layout->addWidget(h.form);
    return h;
}

CommandColumn commandColumn(QWidget* owner, const QString& printText, const QString& printTip, int width)
{
    QStyle* st = owner->style();
    CommandColumn c;
    c.layout = new QVBoxLayout;
    c.layout->setSpacing(6);
    c.create = button(QStringLiteral("BitBtnNew"), QStringLiteral("      Новая"), owner);
    c.create->setIcon(st->standardIcon(QStyle::SP_FileIcon));
    c.remove = button(QStringLiteral("BitBtnDelete"), QStringLiteral("  Удалить"), owner);
    c.remove->setIcon(st->standardIcon(QStyle::SP_TrashIcon));
    c.print = button(QStringLiteral("BitBtnPrint"), printText, owner);
    c.print->setIcon(st->standardIcon(QStyle::SP_FileDialogContentsView));
    c.print->setToolTip(printTip);
    c.exit = button(QStringLiteral("BitBtnExit"), QStringLiteral("Выход"), owner);
    c.exit->setIcon(st->standardIcon(QStyle::SP_DialogCloseButton));
    for (QPushButton* b : {c.create, c.remove, c.print, c.exit}) {
        b->setMinimumWidth(width);
        b->setMinimumHeight(30);
    }
    c.layout->addWidget(c.create);
    c.layout->addWidget(c.remove);
    c.layout->addSpacing(12);
    c.layout->addWidget(c.print);
    c.gauge = new QProgressBar(owner);
    c.gauge->setObjectName(QStringLiteral("Gauge1"));
    c.gauge->setMaximumWidth(width);
    c.gauge->setVisible(false);
    c.layout->addWidget(c.gauge);
    c.layout->addStretch(1);
    c.layout->addWidget(c.exit);

    c.printMenu = new QMenu(owner);
    c.printMenu->setObjectName(QStringLiteral("PopupMenu1"));
    c.chooseBlank = c.printMenu->addAction(QStringLiteral("Выбрать бланк для печати"));
    c.chooseBlank->setObjectName(QStringLiteral("N1"));
    c.print->setContextMenuPolicy(Qt::CustomContextMenu);
    QPushButton* print = c.print;
    QMenu* menu = c.printMenu;
    QObject::connect(print, &QWidget::customContextMenuRequested, owner,
                     [print, menu](const QPoint& at) { menu->popup(print->mapToGlobal(at)); });
    return c;
}

QString objectCaption(TDataModule1& dm)
{
    db::Dataset& obj = dm.OBJ();
    if (!hasCurrentRow(obj))
        return {};
    if (obj.hasField(QStringLiteral("FORMAT_OBJCT_NAME")) && !obj.field(QStringLiteral("FORMAT_OBJCT_NAME")).isNull())
        return obj.field(QStringLiteral("FORMAT_OBJCT_NAME")).asString();
    return obj.field(QStringLiteral("OBJCT_NAME")).asString();
}

} // namespace formkit

} // namespace inspections

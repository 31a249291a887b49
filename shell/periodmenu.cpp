/*
 * Builds one shared popup menu and turns the item chosen in it into dates for two pickers of a
 * window. A right click on an attached box reaches eventFilter, which passes the box's window to
 * popup. The chosen action then calls N_SYClick while that window is still the target, and
 * applyPeriod finds the pickers and sets them from periodForTag. The number stored in an action's
 * data links the item to its period.
 */
#include "shell/periodmenu.h"

#include "platform/text/russian_text.h"
#include "shell/clock.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDateTimeEdit>
#include <QMenu>
#include <QWidget>

namespace {

// The month items' names: N3 to N15 without N11, which is the first quarter.
const char* const kMonthItems[] = {"N3", "N4", "N5", "N6", "N7", "N8", "N9", "N10", "N12", "N13", "N14", "N15"};

// Stepping back from the next month's first day gives the right length: 1 February 2024 becomes 1
// March, then 29 February.
QDate monthEnd(const QDate& first) { return first.addMonths(1).addDays(-1); }

QAction* item(QMenu* menu, const char* name, const QString& caption, int tag)
{
    QAction* a = menu->addAction(caption);
    a->setObjectName(QString::fromLatin1(name));
    a->setData(tag);
    return a;
}

} // namespace

std::optional<PeriodChange> periodForTag(int tag, const QDate& today)
{
    const int year = today.year();
    if (tag >= 1 && tag <= 12) {
        const QDate first(year, tag, 1);
        return PeriodChange{first, monthEnd(first)};
    }
    switch (tag) {
    case 50: {
        const QDate first(year, today.month(), 1);
        return PeriodChange{first, monthEnd(first)};
    }
    case 99:
        return PeriodChange{QDate(year, 1, 1), std::nullopt};
    case 100:
    case 200:
    case 300:
    case 400: {
        // Tag 300 gives (3 - 1) * 3 + 1 = 7, so the quarter runs from 1 July to 30 September.
        const QDate first(year, (tag / 100 - 1) * 3 + 1, 1);
        return PeriodChange{first, first.addMonths(3).addDays(-1)};
    }
    default:
        return std::nullopt;
    }
}

bool periodMenuServes(const QString& objectName)
{
    const QString name = objectName.toUpper();
    for (const char* served : {"RESULT_PPR", "FORM1_APD", "FORM_OTCHET_ORVEL", "KONSULT_FORM", "PLANIROVANIE_FORM"})
        if (name.contains(QLatin1String(served)))
            return true;
    return false;
}

bool applyPeriod(QWidget* window, int tag, const QDate& today)
{
    if (!window || !periodMenuServes(window->objectName()))
        return false;
    auto* from = window->findChild<QDateTimeEdit*>(QStringLiteral("DateTimePicker1"));
    auto* to = window->findChild<QDateTimeEdit*>(QStringLiteral("DateTimePicker2"));
    const std::optional<PeriodChange> change = periodForTag(tag, today);
    // Everything is checked before the first setDate, so a refused call cannot leave one picker
    // changed and the other not.
    if (!from || !to || !change)
        return false;
    from->setDate(change->from);
    if (change->to)
        to->setDate(*change->to);
    return true;
}

Tneed_component_Form::Tneed_component_Form(QObject* parent) : QObject(parent)
{
    setObjectName(QStringLiteral("need_component_Form"));
    // Created without a parent, so the destructor deletes it; the submenus and actions belong to
    // it and go with it.
    PopupMenu_period_analiza = new QMenu();
    PopupMenu_period_analiza->setObjectName(QStringLiteral("PopupMenu_period_analiza"));
    QMenu* m = PopupMenu_period_analiza;
    N_SY = item(m, "N_SY", QStringLiteral("Установить первую дату анализа на начало года"), 99);
    N16 = item(m, "N16", QStringLiteral("Установить период анализа за текущий месяц"), 50);
    N1 = m->addMenu(QStringLiteral("Установить период анализа за квартал"));
    N1->setObjectName(QStringLiteral("N1"));
    N11 = item(N1, "N11", QStringLiteral("1 квартал"), 100);
    N21 = item(N1, "N21", QStringLiteral("2 квартал"), 200);
    N31 = item(N1, "N31", QStringLiteral("3 квартал"), 300);
    N41 = item(N1, "N41", QStringLiteral("4 квартал"), 400);
    N2 = m->addMenu(QStringLiteral("Установить период анализа за месяц"));
    N2->setObjectName(QStringLiteral("N2"));
    // Index 4 gives the name N7, the caption of month 5 and tag 5.
    for (int i = 0; i < 12; ++i)
        months.push_back(item(N2, kMonthItems[i], rutext::MonthNameRu(false, i + 1), i + 1));
    for (QAction* a : items())
        connect(a, &QAction::triggered, this, [this, a] { N_SYClick(a); });
}

Tneed_component_Form::~Tneed_component_Form() { delete PopupMenu_period_analiza; }

std::vector<QAction*> Tneed_component_Form::items() const
{
    std::vector<QAction*> out{N_SY, N16, N11, N21, N31, N41};
    out.insert(out.end(), months.begin(), months.end());
    return out;
}

void Tneed_component_Form::N_SYClick(QAction* item)
{
    QWidget* window = target_;
    // A modal dialog comes before the active window. With neither, window stays null and
    // applyPeriod returns false.
    if (!window)
        window = QApplication::activeModalWidget() ? QApplication::activeModalWidget() : QApplication::activeWindow();
    if (item)
        applyPeriod(window, item->data().toInt(), appclock::today());
}

void Tneed_component_Form::attach(QWidget* box)
{
    if (!box)
        return;
    box->installEventFilter(this);
    // Only the controls present now get the filter; one added to the box later needs another
    // attach.
    for (QWidget* child : box->findChildren<QWidget*>())
        child->installEventFilter(this);
    box->setToolTip(QStringLiteral("Используйте дополнительный выбор даты по правой кнопке мыши"));
}

bool Tneed_component_Form::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::ContextMenu) {
        if (auto* w = qobject_cast<QWidget*>(watched)) {
            popup(w->window(), static_cast<QContextMenuEvent*>(e)->globalPos());
            // Ends the event here, so a control's own context menu does not open as well.
            return true;
        }
    }
    return QObject::eventFilter(watched, e);
}

void Tneed_component_Form::popup(QWidget* window, const QPoint& globalPos)
{
    // exec returns after the menu has closed, and the chosen action is triggered before that, so
    // the target is set ahead of the call and cleared only after it.
    target_ = window;
    PopupMenu_period_analiza->exec(globalPos);
    target_ = nullptr;
}

Tneed_component_Form& need_component_Form()
{
    // Owned by qApp and destroyed with it; a plain static object could outlive the application its
    // menu needs.
    static Tneed_component_Form* holder = new Tneed_component_Form(qApp);
    return *holder;
}

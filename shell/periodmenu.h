#pragma once
// The program-wide period menu: one popup menu whose items set the period of
// analysis ("С" / "ПО" pickers DateTimePicker1 and DateTimePicker2) of the
// report or journal window it is opened on. The windows that carry such a
// period attach the menu to their period box:
//
//   need_component_Form().attach(GroupBox6); // a right click opens the menu
//
// Windows served, by their objectName in upper case (contains):
// "RESULT_PPR", "FORM1_APD", "FORM_OTCHET_ORVEL", "KONSULT_FORM",
// "PLANIROVANIE_FORM". Over any other window the menu changes nothing.
// Dates are whole days of the year of appclock::today().
#include <QDate>
#include <QObject>
#include <QPointer>
#include <QString>
#include <optional>
#include <vector>

class QAction;
class QMenu;
class QPoint;
class QWidget;

// What an item sets: the start, and the end unless only the start changes.
struct PeriodChange {
    QDate from;
    std::optional<QDate> to;
};

// The change of the item with that tag: 99 start := 1 January (end kept);
// 50 the current month; 100, 200, 300, 400 the quarters; 1 to 12 that month;
// nothing for any other tag.
std::optional<PeriodChange> periodForTag(int tag, const QDate& today);

// Whether the menu serves a window of that object name.
bool periodMenuServes(const QString& objectName);

// Sets DateTimePicker1 / DateTimePicker2 of window by the item's tag; false
// (nothing changed) for a window not served, one without the pickers, or an
// unknown tag.
bool applyPeriod(QWidget* window, int tag, const QDate& today);

class Tneed_component_Form : public QObject {
    Q_OBJECT
public:
    explicit Tneed_component_Form(QObject* parent = nullptr);
    ~Tneed_component_Form() override;

    // A right click on box, or on any control inside it, opens the menu for
    // box's window.
    void attach(QWidget* box);
    // Opens the menu at pos for window (modal popup).
    void popup(QWidget* window, const QPoint& globalPos);
    // The window the next chosen item applies to (set by popup; tests set it
    // directly and trigger an item).
    void setTarget(QWidget* window) { target_ = window; }
    QWidget* target() const { return target_; }

    // Every item: sets the target window's period by the item's Tag
    // (the action's data); without a target, the active window's.
    void N_SYClick(QAction* item);

    QMenu* PopupMenu_period_analiza;
    QAction* N_SY;             // "Установить первую дату анализа на начало года" (99)
    QAction* N16;              // "Установить период анализа за текущий месяц" (50)
    QMenu* N1;                 // "Установить период анализа за квартал"
    QAction* N11;              // "1 квартал" (100)
    QAction* N21;              // "2 квартал" (200)
    QAction* N31;              // "3 квартал" (300)
    QAction* N41;              // "4 квартал" (400)
    QMenu* N2;                 // "Установить период анализа за месяц"
    std::vector<QAction*> months; // "январь" (1) ... "декабрь" (12)

    // Every item with a tag, in menu order.
    std::vector<QAction*> items() const;

private:
    bool eventFilter(QObject* watched, QEvent* e) override;
    QPointer<QWidget> target_;
};

// The one holder of a run (made on first use, after the application object).
Tneed_component_Form& need_component_Form();

#pragma once
// "Контроль ведения данных": lists of records entered incompletely or
// inconsistently — acts and prescriptions without an inspection or with
// required fields empty, object cards sharing a code or lacking whole groups
// of data, and register entries sharing an INN, lacking INN or name, or
// referred to by nothing. Every list stops at its first 10000 rows (but the
// prescriptions lacking fields). An act or prescription is deleted together
// with its violations or measures.
#include "platform/db/database.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QVariantMap>

namespace service {

constexpr int kControlRowLimit = 10000;

// The two choices of the acts and prescriptions tabs.
enum class DocumentCheck { NotLinked = 0, MissingFields = 1 };
// The three choices of the register tab.
enum class RegisterCheck { SameInn = 0, MissingFields = 1, Unused = 2 };
// The groups of object data, in the order they are added to the query.
struct ObjectGroups {
    bool legal = false;        // "Юридические данные"
    bool head = false;         // "Инф. о руководителе, тел."
    bool main = true;          // "Основные ПТХ"
    bool protection = false;   // "Система защиты СППЗ"
    bool outerWater = false;   // "Наружное водоснабжение"
    bool innerWater = false;   // "Внутреннее водоснабжение"
    bool any() const { return legal || head || main || protection || outerWater || innerWater; }
};

struct ControlQuery {
    QString sql;        // empty: nothing to list
    QVariantMap params;
};

// The departments a check covers: for the regional kinds 3 and 4 the
// departments chosen in the shared filter, else the own one.
QList<int> controlledDepartments(int tipBd, int idRaion);

ControlQuery actsQuery(DocumentCheck mode, const QList<int>& departments, const QDate& today);
ControlQuery prescriptionsQuery(DocumentCheck mode, const QList<int>& departments, const QDate& today);
// sameCode: objects whose code occurs twice in their department; else
// objects lacking every ticked group (nothing to list without a group).
ControlQuery objectsQuery(bool sameCode, const ObjectGroups& groups, const QList<int>& departments);
ControlQuery registerQuery(RegisterCheck mode);

// Creates the index when the catalogue has none of that name; a failure to
// create it is swallowed.
void EnsureIndex(db::Database& d, const QString& name, const QString& table, const QString& column);
// The indexes the unused-entries check relies on.
void ensureRegisterIndexes(db::Database& d);
// The index the object lists read a card's organisation through.
void ensureObjectListIndexes(db::Database& d);

// The status bar: "Количество записей: N", "Количество записей превысило
// 10000" at the limit, empty for none.
QString controlStatusText(int count);
// Whether the register optimisation is offered after the register check.
bool offerRegisterOptimisation(RegisterCheck mode, int count);

// Acts (true) or prescriptions: the number of violations / measures of one.
qint64 documentItemCount(db::Database& d, bool act, int idRaion, qint64 uni);
// Deletes the act or prescription with its violations or measures, together.
// Another user's write in progress on it is waited for a few seconds, then
// the lock conflict is raised and nothing is deleted. What keeps it (a
// prescription's control inspection) refuses the deletion in its own words.
// What the user is told when nothing was deleted (another user deleted it
// first, or something keeps it); empty when it was deleted.
[[nodiscard]] QString deleteDocumentWithItems(db::Database& d, bool act, int idRaion, qint64 uni);
// "Удалить Акт № N от D\r\n введено нарушений: K" and the prescription's form.
QString deletionQuestion(bool act, const QString& number, const QString& date, qint64 items);

inline const QString kNoDataFound = QStringLiteral("Данных не найдено");
inline const QString kNoRightToDelete = QStringLiteral("У Вас нет прав для удаления");
inline const QString kNothingToDelete = QStringLiteral("Нет данных для удаления");

} // namespace service

#pragma once
// A process-wide observer of prepared statements: told of every statement the
// data layer prepares (db::Statement::prepare), on whichever thread prepares
// it, with its text as written and a function that asks the engine for the
// statement's detailed plan. Nothing is asked of the engine unless the
// observer calls that function, so an observer that keeps the texts it has
// seen asks once per distinct statement. While no observer is set, a
// preparation costs one atomic read more.
#include <QString>
#include <functional>

namespace db {

// The detailed plan of the statement just prepared ("Select Expression ...
// Table "X" as "A" Full Scan"). Valid only during the observer's call, on its
// thread; raises db::Error as Statement::plan does.
using PlanOfPrepared = std::function<QString()>;

// Called after each preparation with the statement's text (named parameters
// as written) and its plan function. It may be called from several threads
// at once: it must guard what it keeps.
using PreparedObserver = std::function<void(const QString& sql, const PlanOfPrepared& plan)>;

// Sets the observer (an empty function sets none). A call under way may still
// reach the observer set before.
void setPreparedObserver(PreparedObserver observer);
bool preparedObserverSet();

// For the data layer: tells the observer, if any, of a preparation.
void notifyPrepared(const QString& sql, const PlanOfPrepared& plan);

} // namespace db

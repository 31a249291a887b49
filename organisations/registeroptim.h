#pragma once
// "Оптимизация реестра ЮЛ/ИП": up to four clean-up steps over the register of
// organisations of the own department (of the subordinate departments in a
// regional database). Each step is a few set statements on an attachment of
// the run's own, committed when the step ends. An organisation that any
// record names by its INN is never deleted; the base row (0, 0)
// "нет организации" stays.
#include "platform/db/database.h"

#include <QDate>
#include <QList>
#include <QString>
#include <functional>

namespace organisations {

struct OptimOptions {
    bool unused = false;   // "Удаление ЮЛ/ИП не используемых в объектах"
    bool base = true;      // "Базовая оптимизация"
    bool excluded = false; // "Удалить ЮЛ/ИП исключенные из ЕГРЮЛ/ЕГРИП более 3-х лет"
    bool types = false;    // "Определить тип организации по ОКВЭД"
};

// What a run tells its display. Called on the thread that runs the steps;
// unset members are skipped.
struct OptimDisplay {
    std::function<void(const QString&)> log;     // a new line of the log
    std::function<void(const QString&)> stage;   // the text after "Обработанно:"
    std::function<void(const QString&)> counter; // the counter text
    std::function<void(int)> progress;           // 0 to 100
    std::function<void(int)> tick;               // a stage of the base optimisation begins (0 to 3)
    std::function<void(const QString&)> warn;    // a warning box
    std::function<void(const QString&)> inform;  // an information box
};

inline const QString kNoOrganisation = QStringLiteral("нет организации");

class RegisterOptimisation {
public:
    // departments: the codes whose organisations the steps may change.
    RegisterOptimisation(db::ConnectParams main, QList<int> departments, OptimDisplay display = {});
    ~RegisterOptimisation();

    // Opens the run's own attachment and runs the ticked steps in the order
    // 1, 2, 3, 4. A failed attachment ends the run with "Ошибка соединения" in
    // the summary. An error that no step handles is raised (what the steps
    // committed before it stays).
    void run(const OptimOptions& options);
    // The summary that the steps wrote.
    const QString& summary() const { return s_; }

    // The steps (the attachment open).
    void DeleteUnusedOrganizations();
    void BaseOptimization();
    void DeleteExcludedOrganizations(const QDate& today = QDate::currentDate());
    void AssignOrganizationTypes();

    // The date before which an excluded organisation's register entry counts
    // as more than three years old.
    static QDate excludedCutOff(const QDate& today) { return today.addMonths(-36); }

private:
    void log(const QString& text) const;
    void stage(const QString& text) const;
    void progress(int value) const;
    // " o.ID_RAION in (:d0,...)" with the codes added to params.
    QString ownRows(QVariantMap& params) const;
    qint64 count(const QString& sql, const QVariantMap& params);
    qint64 write(db::Transaction& t, const QString& sql, const QVariantMap& params);

    db::Database db_;
    QList<int> departments_;
    OptimDisplay display_;
    QString s_;
};

// The condition "some record names the organisation o by its INN", over
// every declared link to the organisation (schema/ownership.h).
QString innUsedCondition(const QString& alias = QStringLiteral("o"));

} // namespace organisations

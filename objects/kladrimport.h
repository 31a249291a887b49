#pragma once
// The street classifier import: the department's settlements (PUNKT) and
// streets (NADR) filled from a classifier database file (tables REGINA,
// KLADR, STREET, ALTNAMES) reached through an attachment of its own.
//
// Classifier codes: a settlement's has 13 characters (region 2, district 3,
// city 3, settlement 3, actuality 2, "00" = current), a street's 17 (the
// settlement's first 11, street 4, actuality 2).
//
// An import is one write transaction on the main database: settlements whose
// codes the classifier replaced are re-coded with the department's streets,
// the area's missing settlements are added, then its missing streets; all of
// it is committed at the end or nothing is kept.
#include "platform/db/dataset.h"

#include <QColor>
#include <QList>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

class TDataModule1;

namespace objects {

namespace kladr {

inline const QString kWrongFile = QStringLiteral("Неверно выбрана база ФИАС");
inline const QString kCannotAttach = QStringLiteral("Не могу присоединиться к базе.");
inline const QString kNoRegions = QStringLiteral("Не найдена таблица REGINA");
inline const QString kBadRegion = QStringLiteral("Ошибка кода региона");
inline const QString kBadArea = QStringLiteral("Ошибка кода города или района");
inline const QString kQueryFailed = QStringLiteral("Ошибка запроса:");
inline const QString kImportFailed =
    QStringLiteral("Импорт улиц не выполнен, в справочник ничего не добавлено.");

// Whether the path names one of the classifier files the program accepts
// ("kladr.gdb", "kladr2011.gdb", "Fias2013.gdb"), letter case aside.
bool acceptedFileName(const QString& path);

// Why the engine refused to attach the file, in words for the user: a file
// of another engine's on-disk structure says which; anything else is the
// engine's own text.
QString attachFailureReason(const db::Error& e);

// A district (its first 5 characters) or a city (its first 8): a code whose
// city part (characters 6 to 8) is "000" is a district.
struct Area {
    QString code;
    bool city = false;
};
std::optional<Area> areaOf(const QString& kladrCode);

// One row of KLADR or STREET.
struct Entry {
    QString code, name, socr, index, gninmb, uno, ocatd, status;
};

struct ImportCounts {
    int settlementsAdded = 0;
    int settlementsRecoded = 0;
    int streetsAdded = 0;
    int streetsSeen = 0;
    int streetsSkipped = 0; // their settlement has no classifier row
    bool hadStreets = false; // no summary is shown for an empty street list
};
// "Добавлено нас. пунктов: 1. Добавлено улиц: 9/40", and the skipped streets when there are any.
QString summaryText(const ImportCounts& c);

// Where an import reads and writes.
struct ImportTarget {
    db::Database& main;
    db::Transaction& write; // its writes are committed by the import (a write unit)
    int department;
    db::Database& classifier;
    db::Transaction& read;
};

// Imports the streets of an area (as listed) with its settlements; commits
// at the end. Raises db::Error with nothing kept when any step fails.
ImportCounts importArea(const ImportTarget& t, const Area& area, const std::vector<Entry>& streets);

} // namespace kladr

// The window's steps: each one enables the next group.
enum class KladrStep { Connect = 0, Region = 1, Area = 2, Streets = 3 };

class KladrImportLogic {
public:
    explicit KladrImportLogic(TDataModule1& dm);
    ~KladrImportLogic();
    KladrImportLogic(const KladrImportLogic&) = delete;
    KladrImportLogic& operator=(const KladrImportLogic&) = delete;

    db::Database& classifier() { return kladr_; }  // IBDatabase_kladr
    db::Dataset& streets() { return *streets_; }   // IBQuery1: the street list of the chosen area

    struct Item {
        QString text;
        QString code;
    };
    // "Подключиться к БД ФИАС": the name is checked before anything is
    // attached; then the classifier is attached (parameters as the main
    // database's) and the regions listed. False after a message.
    bool connectTo(const QString& path);
    const QList<Item>& regions() const { return regions_; }
    // A region by its code (its first 2 characters are the region number).
    bool chooseRegion(const QString& code);
    const QList<Item>& areas() const { return areas_; }
    // A district or city by its code: its streets are listed.
    bool chooseArea(const QString& code);
    // The chosen district's (5) or city's (8) code.
    QString areaCode() const { return area_ ? area_->code : QString(); }
    // "Импортировать улицы": the summary is shown; false after a failure
    // (everything rolled back) or without a listed area.
    bool importStreets();
    const std::optional<kladr::ImportCounts>& lastCounts() const { return last_; }

    KladrStep step() const { return step_; }
    // A group's caption: green for the step to take next, navy for one done,
    // grey for one not yet open.
    static QColor captionColour(KladrStep group, KladrStep current);

private:
    void reset(KladrStep to);

    TDataModule1& dm_;
    db::Database kladr_;
    db::Transaction read_;
    std::unique_ptr<db::Dataset> streets_;
    QList<Item> regions_, areas_;
    std::optional<kladr::Area> area_;
    std::optional<kladr::ImportCounts> last_;
    KladrStep step_ = KladrStep::Connect;
};

} // namespace objects

#pragma once
// Blanks passed between departments: the marked blanks are copied into a
// small database pat.gdb with one table BLANC, packed as a zip archive; an
// imported archive's blanks become common blanks of the own department.
// Blob contents go from database to database; nothing is written as a work
// file under a stored name.
#include "platform/db/database.h"

#include <QDate>
#include <QList>
#include <QString>

namespace documents {

class BlankDesignerLogic;

inline const QString kExchangeTable = QStringLiteral(
    "CREATE TABLE BLANC (ID_RAION  INTEGER NOT NULL,UNI       INTEGER NOT NULL,TYPE_DOC  VARCHAR(50),"
    "INFO_DOC  VARCHAR(2000),FAM       VARCHAR(100),DOC       BLOB SUB_TYPE 0 SEGMENT SIZE 4096,DEF       CHAR(1),"
    "NAME      VARCHAR(200),RAS       VARCHAR(20),DAT       DATE);");
inline const QString kExchangeAdminOnly =
    QStringLiteral("Режим импорта/экспорта бланков доступен только администратору!");
inline const QString kChooseOneBlank = QStringLiteral("Необходимо выбрать хотя бы один бланк!");
inline const QString kWrongArchive = QStringLiteral("Неверно выбран файл!");
inline const QString kUnpackFailed = QStringLiteral("Ошибка распаковки архива!");
inline const QString kPackFailed = QStringLiteral("Ошибка архивирования данных!");

// "export_blanc" + department + "_" + day + "_" + month + ".zip".
QString blankArchiveName(int department, const QDate& day);
// The description an imported blank carries: the source cut so that
// " (Импортирован dd.MM.yyyy)" fits 2,000 characters.
QString importedDescription(const QString& source, const QDate& day);

struct ExchangeOutcome {
    bool ok = false;
    QString message;   // what the user is told
    QString archive;   // the archive written (export)
    int blanks = 0;    // blanks carried
};

class BlankExchange {
public:
    // documents: the documents database (connected); folder: where pat.gdb
    // and the archive are made (the data root's GPN/Temp).
    BlankExchange(db::Database& documents, int department, QString folder);

    // Copies the blanks (by UNI) into pat.gdb and packs it.
    ExchangeOutcome exportBlanks(const QList<int>& unis, const QDate& today = QDate::currentDate());
    // Reads pat.gdb of a ".zip" or ".rar" archive into the documents database
    // in one transaction: every blank or none. newUni gives each new number.
    ExchangeOutcome importArchive(const QString& archive, const std::function<int()>& newUni,
                                  const QDate& today = QDate::currentDate());

private:
    db::Database& docs_;
    int department_;
    QString folder_;
};

// The designer's "Экспорт" and "Импорт" (installed with setBlankExchange).
void installBlankExchange();
// The folder the exchange works in: the data root's GPN/Temp.
QString exchangeFolder();

} // namespace documents

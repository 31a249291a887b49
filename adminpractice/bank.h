#pragma once
// The payee's requisites and the budget codes of the articles (TBANK_Form):
// Tag 1 "Реквизиты банков" (OB_BANK, every row), Tag 2 "КБК статей" (the
// common rows of AGS_ST_KBK with their article's name).
#include "platform/db/dataset.h"

#include <QString>
#include <memory>

class TDataModule1;

namespace adminpractice {

inline const QString kRequiredMissing = QStringLiteral("Не введены обязательные поля!!!");

class BankLogic {
public:
    BankLogic(TDataModule1& dm, int tag);
    ~BankLogic();
    int tag() const { return tag_; }
    QString caption() const;
    db::Dataset& rows() const { return *rows_; }

    // Whether "Удалить" and "Редактировать данные" are enabled.
    bool hasRows() const;
    // "Добавить банк": a bank row appended (key from the generator) and stored.
    void addBank();
    // "Удалить": after the question the current bank row deleted.
    bool deleteBank();
    // Closing: the current row's required column (NAME, or COD) or the
    // database error "Не введены обязательные поля!!!"; a pending edit stored.
    void close();

private:
    TDataModule1& dm_;
    int tag_;
    std::unique_ptr<db::Dataset> rows_;
};

} // namespace adminpractice

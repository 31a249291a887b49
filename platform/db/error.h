#pragma once
#include <QString>
#include <stdexcept>
#include <vector>

namespace db {

// The engine's common failures, told apart by the codes of its status.
enum class Failure {
    None,           // not the engine's: a message of the program itself
    Other,          // an engine failure of no kind below
    Truncation,     // a text longer than its column, a number too large for it
    LockConflict,   // the row is being changed by another transaction
    ForeignKey,     // a reference to a missing row, or a referenced row deleted
    UniqueKey,      // a duplicate of a primary or unique key
    Required,       // an empty value for a column that must have one
    Transliteration,// characters the database's character set cannot hold
    ConnectionLost, // the network, the server or the attachment is gone
    MissingObject,  // a table, column or procedure the database does not have (an older structure)
    UserException,  // an exception raised by a procedure or trigger, with its own text
};

// A database failure as the server reported it. Every failure of the
// data-access layer reaches the caller as this exception; nothing is
// swallowed below the caller.
class Error : public std::runtime_error {
public:
    explicit Error(const QString& message, long gdsCode = 0, int sqlCode = 0)
        : Error(message, gdsCode ? std::vector<long>{gdsCode} : std::vector<long>{}, sqlCode) {}
    // codes: every code of the engine's status, in order.
    Error(const QString& message, std::vector<long> codes, int sqlCode)
        : std::runtime_error(message.toStdString()), message_(message), codes_(std::move(codes)), sql_(sqlCode) {}
    const QString& message() const { return message_; }
    long gdsCode() const { return codes_.empty() ? 0 : codes_.front(); }
    const std::vector<long>& codes() const { return codes_; }
    int sqlCode() const { return sql_; }
    bool hasCode(long code) const
    {
        for (long c : codes_)
            if (c == code)
                return true;
        return false;
    }
    Failure failure() const;
    // The caption of the field whose value the failure is about, where the
    // layer knows it (a text too long for its column, written by a window).
    const QString& field() const { return field_; }
    Error withField(const QString& field) const
    {
        Error e(*this);
        e.field_ = field;
        return e;
    }

private:
    QString message_;
    std::vector<long> codes_;
    int sql_;
    QString field_;
};

// A save refused because another user changed or deleted the row since it
// was read: fields names the columns both changed (by their captions where
// the window gave them), deleted tells that the row is gone. newRow: a row
// never stored, refused because what it belongs to is gone; nothing of it
// can be loaded.
class ConflictError : public Error {
public:
    ConflictError(const QString& message, std::vector<QString> fields, bool deleted, bool newRow = false)
        : Error(message), fields_(std::move(fields)), deleted_(deleted), newRow_(newRow) {}
    const std::vector<QString>& fields() const { return fields_; }
    bool deleted() const { return deleted_; }
    bool newRow() const { return newRow_; }
    // What the user is told of a stored row another user deleted.
    static QString deletedMeanwhile()
    {
        return QStringLiteral("Запись, которую вы изменяете, удалил другой пользователь. Ваши изменения не сохранены.");
    }

private:
    std::vector<QString> fields_;
    bool deleted_;
    bool newRow_;
};

// Ends the whole operation without a message (the caller's handler catches
// it and does nothing). A before-event throws it to refuse silently.
class Abort : public std::exception {
public:
    const char* what() const noexcept override { return "operation aborted"; }
};

} // namespace db

#pragma once
#include <QString>
#include <stdexcept>

namespace db {

// A database failure as the server reported it. Every failure of the
// data-access layer reaches the caller as this exception; nothing is
// swallowed below the caller.
class Error : public std::runtime_error {
public:
    explicit Error(const QString& message, long gdsCode = 0, int sqlCode = 0)
        : std::runtime_error(message.toStdString()), message_(message), gds_(gdsCode), sql_(sqlCode) {}
    const QString& message() const { return message_; }
    long gdsCode() const { return gds_; }
    int sqlCode() const { return sql_; }

private:
    QString message_;
    long gds_;
    int sql_;
};

// Ends the whole operation without a message (the caller's handler catches
// it and does nothing). A before-event throws it to refuse silently.
class Abort : public std::exception {
public:
    const char* what() const noexcept override { return "operation aborted"; }
};

} // namespace db

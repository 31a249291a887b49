#pragma once
// The object kinds chosen in the object-kind picker's several-kinds mode.
// Registers, journals, reports and the item copy window narrow their objects
// to them; each renders its own condition from the codes, with parameters.
#include <QList>
#include <QString>
#include <QVariantMap>
#include <initializer_list>

class ObjectKinds {
public:
    ObjectKinds() = default;
    ObjectKinds(std::initializer_list<int> codes) { set(QList<int>(codes)); }
    explicit ObjectKinds(const QList<int>& codes) { set(codes); }

    // Kind codes (1 to 999) in the order chosen, each once; others are left out.
    void set(const QList<int>& codes);
    const QList<int>& codes() const { return codes_; }
    bool isEmpty() const { return codes_.isEmpty(); }
    bool contains(int code) const { return codes_.contains(code); }
    void clear() { codes_.clear(); }

    // " and (<column> starting with :<prefix>0 or <column> starting with
    // :<prefix>1 ...)" with each code as a text parameter added to params
    // (an object's COD_IDENT begins with its kind code); empty without kinds.
    // column and prefix are fixed names of the caller's statement.
    QString condition(const QString& column, const QString& prefix, QVariantMap& params) const;

    bool operator==(const ObjectKinds&) const = default;

private:
    QList<int> codes_;
};

// The kinds the picker left for the windows of the run; empty = no kind filter.
extern ObjectKinds ObjectKindFilter;

#pragma once
// "Оптимизация БД": the administrator's repairs of a department database —
// objects saved without an object code are removed (unless records keep
// them), and key generators that fell behind the stored keys are moved past
// them (never back).
#include "platform/db/database.h"
#include "platform/db/keygenerators.h"

#include <QString>
#include <vector>

namespace service {

// COD_IDENT: the running number after the three-character prefix.
using KeyGenerator = db::KeyGenerator;
// The 32 generators with the keys they serve, in the order they are set.
const std::vector<KeyGenerator>& keyGenerators();

// Where the help texts point users for support: settings-file keys
// [Support] Email and Forum of kestor.ini; empty when not set.
struct SupportAddresses {
    QString email;
    QString forum;
};
SupportAddresses supportAddresses();

class DatabaseOptimisation {
public:
    // documents: the documents database, whose files attached to an object
    // go with it (none when it is not connected).
    DatabaseOptimisation(db::Database& main, db::Database& documents, int idRaion);

    // The operations by the Tag of their radio button.
    enum Operation { DeleteObjects = 1, RepairKeys = 2, GeneralInfo = 3 };
    static QString operationCaption(int operation);
    // The text shown for an operation (the count of objects without a code for 1).
    QString information(int operation, const SupportAddresses& support);

    qint64 objectsWithoutCode();
    // Deletes the own department's objects without a code, each as the
    // object's own deletion does: what goes with an object goes with it (its
    // attached files in the documents database once it is gone), and
    // an object that records keep (assessments, declarations) stays. The
    // message to show (how many went, how many stayed), or an empty text when
    // there were none. A lock conflict or failure deletes nothing.
    QString DeleteObjectsWithoutCode();
    // Sets the generator past the largest stored key (maximum + 1), never
    // below its value. False when the table or column cannot be read.
    bool ResetGeneratorToMax(const QString& generator, const QString& table, const QString& column);
    // Every generator of the list; the count set.
    int ResetAllGenerators();
    static QString resetMessage(int count);

private:
    db::Database& main_;
    db::Database& documents_;
    int idRaion_;
};

inline const QString kNoObjectsToDelete = QStringLiteral("Нет объектов для удаления");
inline const QString kNoOperationChosen = QStringLiteral("Не выбрана операция для выполнения");

} // namespace service

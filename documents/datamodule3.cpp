/*
 * Keeps the blank templates of the documents database and hands one to each printing operation as
 * a file. DATASET_BLANC_REOPEN selects a row of BLANC, converts an old-format blank and stores the
 * result, then builds the target path; writeCurrentBlank afterwards writes the bytes of the row on
 * which the dataset stands, so nothing may move that dataset between the two calls. The functions
 * in namespace documents settle kinds, folders and file names for that path. Dataset events guard
 * editing, deleting and scrolling, and db::Abort is how a refusal stops the operation after the
 * user has been told the reason.
 */
#include "documents/datamodule3.h"

#include "platform/office/convert.h"
#include "platform/office/desktop.h"
#include "platform/office/lockfile.h"
#include "platform/ui/messages.h"
#include "shell/datamodule.h"
#include "shell/global.h"
#include "platform/settings/paths.h"
#include "shell/routines.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

TDataModule3* DataModule3 = nullptr;

namespace documents {

const std::vector<BlankKind>& blankKinds()
{
    // Built on the first call and kept for the rest of the run, so references to the list and its
    // rows stay valid. The table holds UTF-8 bytes, hence the conversion with fromUtf8.
    static const std::vector<BlankKind> kinds = [] {
        const char* const table[][2] = {
            {"act", "Бланк акта"},
            {"act_go", "Бланк акта ГО"},
            {"act_chs", "Бланк акта ЗНТЧС"},
            {"predp", "Бланк предписания"},
            {"predp_go", "Бланк предписания ГО"},
            {"predp_chs", "Бланк предписания ЗНТЧС"},
            {"rasp", "Бланк распоряжения"},
            {"rasp_go", "Бланк распоряжения ГО"},
            {"rasp_chs", "Бланк распоряжения ЗНТЧС"},
            {"opred_vozbug", "Бланк определения о возбуждении дела..."},
            {"opred_istreb", "Бланк определения об истребовании сведений"},
            {"opred_naznach_time", "Бланк определения о назначении времени и места рассмотрения..."},
            {"opred_pered", "Бланк определения о передаче дела"},
            {"opred_ekspert", "Бланк определения о назначении экспертизы"},
            {"protocol_na_ul", "Бланк: Протокол на ЮЛ"},
            {"protocol_na_fl", "Бланк: Протокол на ФЛ"},
            {"protocol_vp_ul", "Бланк: Протокол на ЮЛ о временном запрете деятельности"},
            {"protocol_vp_fl", "Бланк: Протокол на ФЛ о временном запрете деятельности"},
            {"postanovl_nakaz_fl", "Бланк: Постановление о назначении административного наказания на ФЛ"},
            {"postanovl_prd_fl", "Бланк: Постановление о прекращении дела на ФЛ"},
            {"postanovl_prd_ul", "Бланк: Постановление о прекращении дела на ЮЛ"},
            {"izv_syd_pr_fl", "Бланк: Извещение судебным приставам на ФЛ"},
            {"izv_syd_pr_ul", "Бланк: Извещение судебным приставам на ЮЛ"},
            {"admpr_kvitan", "Бланк: Квитанция, административный штраф за нарушение ППБ"},
            {"predstavlen", "Бланк: Представление об устранении причин и условий..."},
            {"uvedomlenie", "Бланк: Уведомление суд. приставу"},
            {"forma13", "Бланк: Титульный лист КНД"},
            {"postanovl_nakaz_ul", "Бланк: Постановление о назначении административного наказания на ЮЛ"},
        };
        std::vector<BlankKind> out;
        for (const auto& row : table)
            out.push_back({QString::fromUtf8(row[0]), QString::fromUtf8(row[1])});
        return out;
    }();
    return kinds;
}

QString blankKindCaption(const QString& code)
{
    for (const BlankKind& k : blankKinds())
        if (k.code == code)
            return k.caption;
    return {};
}

QString kindForSupervision(const QString& baseKind, int typNadzor)
{
    // For example, "predp" with 3 gives "predp_chs". The base is not checked against blankKinds,
    // where just "act", "predp" and "rasp" have _go and _chs variants; another base with type 2 or
    // 3 yields a code that has no caption and is not in the list.
    switch (typNadzor) {
    case 1: return baseKind;
    case 2: return baseKind + QStringLiteral("_go");
    case 3: return baseKind + QStringLiteral("_chs");
    default: return {};
    }
}

QString personalDocumentsFolder()
{
    QString folder = QDir::fromNativeSeparators(GetSpecialFolder(CSIDL_PERSONAL));
    // When the system names no personal folder, a fixed path mapped through paths::mapPath takes
    // its place, so the result is not left empty for callers that append a file name.
    if (folder.isEmpty())
        folder = paths::mapPath(QStringLiteral("C:\\GPN\\Docs"));
    QDir().mkpath(folder);
    return folder;
}

QString documentsFolder()
{
    const QString stored = Global.Path_save_doc.trimmed();
    if (stored.isEmpty())
        return personalDocumentsFolder();
    QString folder = paths::mapPath(stored);
    // Trailing separators of both kinds are cut, so "/data/docs//" becomes "/data/docs". The size
    // check leaves at least one character, which keeps a bare root "/" from turning into empty
    // text.
    while (folder.size() > 1 && (folder.endsWith(QLatin1Char('/')) || folder.endsWith(QLatin1Char('\\'))))
        folder.chop(1);
    QDir().mkpath(folder);
    return folder;
}

const QStringList& blankExtensions()
{
    static const QStringList list{QStringLiteral(".doc"), QStringLiteral(".docx"), QStringLiteral(".rtf"),
                                  QStringLiteral(".xls"), QStringLiteral(".xlsx")};
    return list;
}

QString workFileName(const QString& name, const QString& ras)
{
    // Takes the name from a path built in a dummy folder, so that the bare name and the full path
    // always follow the same clean-up rules and defaults.
    return QFileInfo(workFilePath(QStringLiteral("."), name, ras)).fileName();
}

QString workFilePath(const QString& folder, const QString& name, const QString& ras)
{
    // The "1" and ".doc" passed here are the fallbacks for NAME and RAS. isLegacyExtension treats
    // an empty RAS as ".doc" too, so the two defaults must change together.
    return paths::fileInFolder(folder, name, ras, blankExtensions(), QStringLiteral("1"), QStringLiteral(".doc"));
}

QString unfitBlankName(const QString& name, const QString& ras)
{
    // A name is fit when reducing it to a plain file name changes nothing. Empty NAME and empty
    // RAS pass both checks, because workFilePath has defaults for them.
    if (!name.isEmpty() && paths::plainFileName(name) != name)
        return QStringLiteral("Недопустимое имя файла бланка «") + name +
               QStringLiteral("»: имя не должно содержать знаков / \\ : * ? \" < > | и управляющих символов, "
                              "начинаться с точки, кончаться точкой или пробелом, быть длиннее 120 знаков.");
    // Compared with the lower-case RAS, so the case in which the extension was typed does not by
    // itself make it unfit.
    if (!ras.isEmpty() && paths::plainExtension(ras, blankExtensions()) != ras.toLower())
        return QStringLiteral("Недопустимое расширение файла бланка «") + ras + QStringLiteral("»: допустимы ") +
               blankExtensions().join(QStringLiteral(", ")) + QLatin1Char('.');
    return {};
}

QString lockedFileMessage(const QString& path)
{
    return QStringLiteral("Закройте файл ") + path + QStringLiteral(" и повторите попытку");
}

bool fileLocked(const QString& path) { return office::IsFileLocked(path); }

bool openWithDesktop(const QString& path) { return office::openInDefaultProgram(path); }

bool isLegacyExtension(const QString& ras)
{
    // An empty RAS counts as ".doc", so such a blank is also considered for conversion.
    const QString e = (ras.isEmpty() ? QStringLiteral(".doc") : ras).toLower();
    return e == QLatin1String(".doc") || e == QLatin1String(".rtf") || e == QLatin1String(".xls");
}

QString modernExtension(const QString& ras)
{
    // ".XLS" gives ".xlsx" as well, since case is ignored. Every other value, an empty one
    // included, falls to ".docx"; callers are expected to have asked isLegacyExtension first.
    return ras.compare(QLatin1String(".xls"), Qt::CaseInsensitive) == 0 ? QStringLiteral(".xlsx")
                                                                         : QStringLiteral(".docx");
}

} // namespace documents

namespace {

const QString F_ID_RAION = QStringLiteral("ID_RAION");
const QString F_UNI = QStringLiteral("UNI");
const QString F_NAME = QStringLiteral("NAME");
const QString F_RAS = QStringLiteral("RAS");
const QString F_DOC = QStringLiteral("DOC");
const QString F_FROM_OND = QStringLiteral("FromOND");

// One converter shared by all instances of the module, created on first use. While it holds no
// function, convertLegacyBlank uses defaultLegacyConverter.
TDataModule3::LegacyConverter& legacyConverter()
{
    static TDataModule3::LegacyConverter c;
    return c;
}

// The document layer's converter of old formats (LibreOffice without a window).
QString defaultLegacyConverter(const QString& file, const QString& targetExt, QString* error)
{
    return office::convertLegacyOffice(file, error,
                                       targetExt == QLatin1String(".xlsx") ? office::OfficeKind::Workbook
                                                                           : office::OfficeKind::Document);
}

} // namespace

// The datasets and statements are bound to the connections and transactions of dm1, and dm1_ is a
// reference, so dm1 must outlive this object. Department names come from the main database, while
// everything else here reads the documents database.
TDataModule3::TDataModule3(TDataModule1& dm1, QObject* parent)
    : QObject(parent), IBDataSet_Blanc(dm1.IBDatabase_blanc, dm1.IBTransaction3, QStringLiteral("IBDataSet_Blanc")),
      DS_blanc(&IBDataSet_Blanc, QStringLiteral("DS_blanc")), IBSQL_DB2(dm1.IBDatabase_blanc, dm1.IBTransaction4),
      IBQuery1_DB2(dm1.IBDatabase_blanc, dm1.IBTransaction3, QStringLiteral("IBQuery1_DB2")),
      DB2_Document(dm1.IBDatabase_blanc, dm1.IBTransaction3, QStringLiteral("DB2_Document")),
      DS_DB2_Document(&DB2_Document, QStringLiteral("DS_DB2_Document")), dm1_(dm1),
      raionName_(dm1.IBDatabase_main, dm1.IBTransaction1)
{
    setObjectName(QStringLiteral("DataModule3"));
    DataModule3 = this;

    IBDataSet_Blanc.setSelectSql(QStringLiteral("select * from BLANC where (TYPE_DOC is not null)"));
    IBDataSet_Blanc.setUpdateTable(QStringLiteral("BLANC"), {F_ID_RAION, F_UNI}, &dm1.IBTransaction5);
    // FromOND is no column of BLANC: calcBlanc fills it from ID_RAION through fromOnd.
    IBDataSet_Blanc.addCalcField(F_FROM_OND, db::FieldType::Text);
    IBDataSet_Blanc.onCalcFields = [this](db::Dataset& d) { calcBlanc(d); };
    // Department names are remembered only until the next opening, so a renamed department, or one
    // looked up while the main database was disconnected, is read afresh then.
    IBDataSet_Blanc.beforeOpen = [this](db::Dataset&) { raionCache_.clear(); };
    IBDataSet_Blanc.beforeEdit = [this](db::Dataset& d) { beforeEditBlanc(d); };
    IBDataSet_Blanc.beforeDelete = [this](db::Dataset& d) { beforeDeleteBlanc(d); };
    setScrollGuard(true);

    // The system table rdb$database has exactly one row, so one execution advances the generator
    // by exactly one.
    IBSQL_DB2.setSql(QStringLiteral("select gen_id(GENERATOR_BLANC,1) from rdb$database"));

    IBQuery1_DB2.setSelectSql(QStringLiteral("select * from BLANC where UNI=:UNI"));
    IBQuery1_DB2.setReadOnly(true);

    DB2_Document.setSelectSql(
        QStringLiteral("select * from DOCUMENT where ID_RAION=:P1 and (INN=:p2 or OBJCT_COD=:p3)"));
    DB2_Document.setUpdateTable(QStringLiteral("DOCUMENT"), {F_ID_RAION, F_UNI}, &dm1.IBTransaction5);

    raionName_.setSql(QStringLiteral("select NAME from DISP_RAION where COD=:COD"));
}

TDataModule3::~TDataModule3()
{
    // An exception leaving a destructor would end the program, so errors while closing are
    // swallowed.
    try {
        IBDataSet_Blanc.close();
        IBQuery1_DB2.close();
        DB2_Document.close();
        IBSQL_DB2.close();
        raionName_.close();
    } catch (...) {
    }
    // The global pointer is cleared only if it still names this object; a module created later has
    // already put itself there and must stay reachable.
    if (DataModule3 == this)
        DataModule3 = nullptr;
}

// Takes effect for conversions started afterwards. Passing an empty function brings the default
// converter back.
void TDataModule3::setLegacyConverter(LegacyConverter c) { legacyConverter() = std::move(c); }

void TDataModule3::setScrollGuard(bool on)
{
    if (on)
        IBDataSet_Blanc.beforeScroll = [this](db::Dataset& d) { beforeScrollBlanc(d); };
    else
        IBDataSet_Blanc.beforeScroll = nullptr;
}

// ---------------------------------------------------------------- guards

void TDataModule3::beforeEditBlanc(db::Dataset& d)
{
    // Only rows of the user's own department code may be edited. A system blank (ID_RAION 0) is
    // therefore refused to a department such as 5, although beforeDeleteBlanc lets the same row
    // through.
    if (d.field(F_ID_RAION).asInt() != Global.id_raion) {
        dm1_.spravka(QStringLiteral("Нельзя редактировать бланки не своего уровня"));
        throw db::Abort();
    }
}

void TDataModule3::beforeDeleteBlanc(db::Dataset& d)
{
    const int raion = d.field(F_ID_RAION).asInt();
    if (raion != Global.id_raion && raion != 0) {
        dm1_.spravka(QStringLiteral("Нельзя удалять бланки другого уровня"));
        throw db::Abort();
    }
}

void TDataModule3::beforeScrollBlanc(db::Dataset& d)
{
    // Printing moves through this same dataset, so the checks apply only while the designer
    // reports itself active. An empty dataset or one without a current row has nothing to check.
    if (!designerActive || !designerActive() || d.isEmpty() || d.recNo() < 0)
        return;
    // Abort cancels the move and keeps the user on the incomplete row until it has a name and a
    // file.
    if (d.field(F_NAME).asString().trimmed().isEmpty()) {
        dm1_.spravka(QStringLiteral("Введите название файла!"));
        throw db::Abort();
    }
    if (d.field(F_DOC).isNull() || d.field(F_DOC).asBytes().isEmpty()) {
        dm1_.spravka(QStringLiteral("Файл бланка не указан!"));
        throw db::Abort();
    }
    // Reached only when both checks passed, so a refused move leaves the window's file field as it
    // was.
    if (designerClearFileField)
        designerClearFileField();
}

QString TDataModule3::fromOnd(int idRaion)
{
    if (idRaion == 0)
        return QStringLiteral("Системный");
    for (const auto& [code, name] : raionCache_)
        if (code == idRaion)
            return name;
    QString name;
    // Without a connection to the main database the name stays empty instead of failing the
    // calculation of the whole list.
    if (dm1_.IBDatabase_main.connected()) {
        raionName_.close();
        raionName_.setParam(QStringLiteral("COD"), idRaion);
        raionName_.execute();
        if (!raionName_.eof())
            name = raionName_.value(0).toString();
        raionName_.close();
    }
    // Empty results are remembered too, so many rows of one unknown department cost a single query
    // per opening.
    raionCache_.emplace_back(idRaion, name);
    return name;
}

void TDataModule3::calcBlanc(db::Dataset& d)
{
    d.field(F_FROM_OND) = fromOnd(d.field(F_ID_RAION).asInt());
}

// ---------------------------------------------------------------- blank selection

int TDataModule3::nextBlancUni()
{
    try {
        IBSQL_DB2.close();
        IBSQL_DB2.execute();
        const int v = IBSQL_DB2.value(0).toInt();
        IBSQL_DB2.close();
        dm1_.IBTransaction4.commit();
        // Thrown inside the try, so a bad value gets the same opening words as a database failure.
        // The catch also ends the transaction, so that a failed call does not leave IBTransaction4
        // open for its other user, convertLegacyBlank.
        if (v <= 0)
            throw db::Error(QStringLiteral("Генератор GENERATOR_BLANC выдал значение %1").arg(v));
        return v;
    } catch (const db::Error& e) {
        dm1_.IBTransaction4.forceEnd();
        throw db::Error(QStringLiteral("Не удалось получить номер бланка:\n") + ui::failureText(e));
    }
}

void TDataModule3::DATASET_BLANC_REOPEN(QString& path, int mode)
{
    db::Dataset& d = IBDataSet_Blanc;
    // Any mode other than these two skips both branches and works on the current row.
    if (mode == ModeByKind) {
        d.checkBrowse();
        d.close();
        // The order makes the first row the wanted one: of two blanks with equal DAT and UNI 7 and
        // 12, the one with 12 is taken. The dataset keeps this select afterwards; the full list
        // set in the constructor is not restored here.
        d.setSelectSql(QStringLiteral("select * from BLANC where (FAM=:FAM or FAM is null)"
                                      " AND (ID_RAION=0 or ID_RAION=:ID_RAION)"
                                      " AND TYPE_DOC=:TYPE_DOC"
                                      " ORDER BY DAT DESC, UNI DESC"));
        // The owner of personal blanks is the identified user, whatever row
        // the shared inspectors dataset stands on.
        d.setParam(QStringLiteral("FAM"), Global.who_rab);
        d.setParam(QStringLiteral("ID_RAION"), Global.id_raion);
        d.setParam(QStringLiteral("TYPE_DOC"), Global.blanc_type_doc);
        d.open();
    } else if (mode == ModeByCode) {
        d.checkBrowse();
        d.close();
        d.setSelectSql(QStringLiteral("select * from BLANC where UNI=:UNI"));
        bool ok = false;
        // "51" selects the row with UNI 51. Text that is no number becomes a null parameter, and
        // since UNI=NULL is true for no row, it ends in the "not found" message below.
        const int code = Global.blanc_type_doc.trimmed().toInt(&ok);
        d.setParam(QStringLiteral("UNI"), ok ? QVariant(code) : QVariant());
        d.open();
    }
    // Common to all modes; for the current-row mode it also catches a dataset that was never
    // opened.
    if (!d.isOpen() || d.isEmpty() || d.recNo() < 0) {
        dm1_.spravka(QStringLiteral("Необходимый бланк в базе не найден!"));
        throw db::Abort();
    }
    // Must come before the path is built, because conversion changes RAS: a blank "act" with
    // ".doc" then gets a path ending in "act.docx", matching the bytes that writeCurrentBlank will
    // write.
    convertLegacyBlank();
    path = documents::workFilePath(documents::documentsFolder(), d.field(F_NAME).asString(),
                                   d.field(F_RAS).asString());
}

void TDataModule3::convertLegacyBlank()
{
    db::Dataset& d = IBDataSet_Blanc;
    const QString ras = d.field(F_RAS).asString();
    const QByteArray bytes = d.field(F_DOC).asBytes();
    // The content decides along with the extension: bytes that are already in the package format
    // are left alone even under an old extension, and RAS then stays as stored.
    if (bytes.isEmpty() || !documents::isLegacyExtension(ras) ||
        office::officeFormat(bytes) == office::OfficeFormat::Package)
        return;
    const QString name = documents::workFileName(d.field(F_NAME).asString(), ras);
    const QString target = documents::modernExtension(ras);
    if (!office::isLegacyOffice(bytes)) {
        // Only a real file of the old formats goes to the converter.
        dm1_.spravka(QStringLiteral("Бланк \"") + name + QStringLiteral("\" не является документом ") +
                     (target == QLatin1String(".xlsx") ? QStringLiteral("Excel") : QStringLiteral("Word")) +
                     QStringLiteral(" и не может быть заполнен.\nЗагрузите бланк в формате ") + target +
                     QStringLiteral(" в конструкторе выходных форм."));
        throw db::Abort();
    }
    QString error;
    QByteArray converted;
    {
        // The folder is deleted at the end of this block, so the converter's output has to be read
        // into memory inside it.
        QTemporaryDir tmp;
        // Named after the blank, so that the converter's messages name it too.
        const QString source = documents::workFilePath(tmp.path(), d.field(F_NAME).asString(), ras);
        QFile f(source);
        // A write of fewer bytes than the blank has counts as a failure, so a truncated file does
        // not reach the converter.
        if (!tmp.isValid() || !f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size()) {
            error = QStringLiteral("Не удалось записать временный файл.");
        } else {
            // Closing flushes the buffered bytes to disk; the converter opens the file by its path
            // and would otherwise find it incomplete.
            f.close();
            const LegacyConverter& conv = legacyConverter() ? legacyConverter() : defaultLegacyConverter;
            const QString out = conv(source, target, &error);
            QFile o(out);
            if (!out.isEmpty() && o.open(QIODevice::ReadOnly))
                converted = o.readAll();
            // The general text is used only when the converter gave no reason of its own.
            if (converted.isEmpty() && error.isEmpty())
                error = QStringLiteral("Преобразование не дало файла.");
            // The temporary folder means nothing to the user: the blank's name stays.
            for (const QString& dir : {tmp.path() + QLatin1Char('/'), QDir::toNativeSeparators(tmp.path() + QLatin1Char('/'))})
                error.replace(dir, QString());
        }
    }
    if (converted.isEmpty()) {
        dm1_.spravka(QStringLiteral("Бланк \"") + name + QStringLiteral("\" хранится в старом формате ") +
                     (ras.isEmpty() ? QStringLiteral(".doc") : ras) + QStringLiteral(" и не может быть заполнен.\n") +
                     error +
                     QStringLiteral("\nУстановите LibreOffice или загрузите бланк в формате ") + target +
                     QStringLiteral(" в конструкторе выходных форм."));
        throw db::Abort();
    }
    // Stored converted, so that the conversion runs once per blank.
    try {
        // Written by a separate statement and not through the dataset, so beforeEditBlanc is not
        // asked: a system blank can be converted during a department's printing. DOC and RAS
        // change in one statement and cannot disagree.
        db::Statement st(dm1_.IBDatabase_blanc, dm1_.IBTransaction4,
                         QStringLiteral("update BLANC set DOC=:DOC, RAS=:RAS where ID_RAION=:ID_RAION and UNI=:UNI"));
        st.setParam(QStringLiteral("DOC"), converted);
        st.setParam(QStringLiteral("RAS"), target);
        st.setParam(QStringLiteral("ID_RAION"), d.field(F_ID_RAION).asInt());
        st.setParam(QStringLiteral("UNI"), d.field(F_UNI).asInt());
        st.execute();
        dm1_.IBTransaction4.commit();
    } catch (...) {
        // Ends the transaction before passing the error on unchanged, so the next short write
        // starts with a clean one.
        dm1_.IBTransaction4.forceEnd();
        throw;
    }
    // The dataset still holds the old bytes and extension; without rereading the row, the path and
    // the written file would both be in the old format.
    d.refreshRecord();
}

bool TDataModule3::writeCurrentBlank(const QString& path)
{
    // Tested before opening, because Truncate would empty the file at once. A locked file gives
    // false after a message to the user, while other write failures throw db::Error.
    if (documents::fileLocked(path)) {
        dm1_.spravka(documents::lockedFileMessage(path));
        return false;
    }
    const QByteArray bytes = IBDataSet_Blanc.field(F_DOC).asBytes();
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        throw db::Error(QStringLiteral("Не удалось записать файл ") + path + QStringLiteral(": ") + f.errorString());
    return true;
}

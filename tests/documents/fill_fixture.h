#pragma once
// A demonstration data root for the blank filler: the demo main and documents
// databases (with the system blanks), the data module, and the records of one
// inspection of the school in Krasnodar: the order, two objects with their
// organisations, a commission of two, an act with three violations and a
// prescription with two items. Finished documents are not opened on the
// desktop: the paths handed to it are collected instead.
#include "documents/fill.h"
#include "platform/db/statement.h"
#include "platform/office/desktop.h"
#include "platform/office/docx.h"
#include "platform/office/package.h"
#include "shell/datamodule.h"
#include "shell/global.h"
#include "tests/support/appenv.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QXmlStreamReader>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace fill_tests {

constexpr int kRaion = 123001;
constexpr int kInspection = 501;
constexpr int kAct = 601;
constexpr int kPrescription = 701;
constexpr int kOldPrescription = 702;

// Every token of the inspection families (1 to 10).
inline const QStringList& allTokens()
{
    static const QStringList t = {
        // department, territorial body
        "Raion1", "Raion2", "Raion3", "Raion6", "fio_nach", "#TEL#", "ADRES_podrazdelen", "ORGAN_FULL_NAME",
        "organ_mail", "helpline", "ORGAN_ZEMK_NAIM", "ORGAN_ZEMK_INFO",
        // inspection
        "dat_beg_r1", "#D_2#", "MesGodRasp2", "dat_f_r1", "#D_3#", "MesGodRasp3", "dat_vin_r1", "Dr4", "MesGodRasp4",
        "#dat_proc#", "#dr6#", "#MesGodRasp6#", "dat_f_r5", "dr5", "MesGodRasp5", "#nom_proc#", "#purpose_p#",
        "kol_d", "kol_h", "NM2", "fam_vines", "SovmestnoSKem", "documentar", "tip_p1", "tip_p2", "tip_p3",
        "#NameAllOrganiz#", "AdresAllObjct", "dolg_vines", "status_vines", "fio_vines", "tel_vines",
        "comm_insp",
        "#comminsp_st_fio#", "comm_expert",
        // object and inspector
        "ObjctName", "OrganizName", "uradr_subiekt", "uradr_raion", "uradr_gorod", "uradr_punkt", "uradr_street",
        "uradr_dm", "uradr_kr", "uradr_kv", "#I_N_N#", "#O_G_R_N#", "AdresObjct", "DirectorObjct", "#TLObjct#",
        "Punkt1", "OBJCT_HAR", "fioInspek1", "dolgInspek", "statusInspek", "fioInspek2",
        // act, order, prescription, form 13
        "NOM1", "dat_vip1", "Day4", "MesGod4", "spisoknar01", "text1", "text2", "#text3#", "PN1", "KOMU_VIDANO",
        "#dat_predp1#", "#d01#", "#m01#", "#dat_predp2#", "#d02#", "#m02#", "#dat_predp3#", "#d03#", "#m03#",
        "#tl_knd#", "stepen_ognest", "etagnost", "gaz", "cherdak", "adpi", "real_knd", "zdanie", "krovla", "podval",
        "vodosnab",
    };
    return t;
}

// The tokens found in a text (letter case ignored, as the filler finds them).
inline QStringList tokensIn(const QString& text)
{
    QStringList out;
    for (const QString& t : allTokens())
        if (text.contains(t, Qt::CaseInsensitive))
            out << t;
    return out;
}

// The whole text of a document: body (tables included) and headers/footers.
inline QString allText(const office::Docx& d) { return d.text() + QLatin1Char('\n') + d.headerFooterText(); }

// The lines of a printed text where an empty part left its punctuation
// behind: a line of nothing but separators, brackets and quotes; a separator
// that opens a line or ends it before a blank; a separator after another, a
// colon or an opening bracket, or before a closing one; two separators with
// only blanks between them; a label followed by nothing but a full stop; a
// blank before a comma; brackets or quotes around nothing; "№" with no number
// after it.
inline QStringList strayPunctuation(const QString& text)
{
    static const QRegularExpression stray(QStringLiteral(
        "^[\\s,;:./()«»\"]*[,;/()«»\"][\\s,;:./()«»\"]*$" // punctuation only
        "|^\\s*[,;/]"                                      // opens the line
        "|[,;]\\s+$|\\s/\\s*$"                             // ends it before a blank
        "|[,;:]\\s*[,;]|[(«]\\s*[,;]|[,;]\\s*[)»]"          // next to another or a bracket
        "|[,;:]\\s*[,;:.]|\\.\\s+[,;:.]|\\.\\."               // a label's bare stop, two separators
        "|\\s,"                                            // a blank before a comma
        "|\\(\\s*\\)|«\\s*»"                                // around nothing
        "|№\\s*(?:от\\s|[,.;:)»]|$)"));                     // a number sign without a number
    QStringList out;
    for (const QString& line : text.split(QLatin1Char('\n')))
        if (stray.match(line).hasMatch())
            out << line;
    return out;
}

// A cell of a printed table as the reader sees it: its text (paragraphs
// joined by '\n'), whether any of its text is bold, and its shading (empty
// when none).
struct PrintedCell {
    QString text;
    bool bold = false;
    QString fill;
};
using PrintedRow = std::vector<PrintedCell>;

// The rows of every table of the main story in Word's order (nested tables
// belong to their cell), read from the document's XML.
inline std::vector<std::vector<PrintedRow>> printedTables(office::Docx& d)
{
    QString error;
    office::Package p;
    EXPECT_TRUE(p.openData(d.toData(&error), &error)) << error.toStdString();
    QXmlStreamReader x(p.read(QStringLiteral("word/document.xml")));
    std::vector<std::vector<PrintedRow>> tables;
    QStringList open; // local names of the elements around the reader
    int depth = 0;    // tables around the reader
    bool runBold = false;
    PrintedCell* cell = nullptr;
    bool firstPara = true;
    while (!x.atEnd()) {
        x.readNext();
        if (x.isStartElement()) {
            const QString n = x.name().toString();
            const QString parent = open.isEmpty() ? QString() : open.back();
            open << n;
            if (n == u"tbl" && ++depth == 1)
                tables.emplace_back();
            if (depth != 1)
                continue;
            if (n == u"tr")
                tables.back().emplace_back();
            else if (n == u"tc" && !tables.back().empty()) {
                tables.back().back().emplace_back();
                cell = &tables.back().back().back();
                firstPara = true;
            } else if (n == u"p" && cell) {
                if (!firstPara)
                    cell->text += QLatin1Char('\n');
                firstPara = false;
            } else if (n == u"r")
                runBold = false;
            else if (n == u"b" && parent == u"rPr" && open.size() >= 3 && open[open.size() - 3] == u"r") {
                const QString v = x.attributes().value(QStringLiteral("http://schemas.openxmlformats.org/"
                                                                      "wordprocessingml/2006/main"),
                                                       QStringLiteral("val")).toString();
                runBold = v.isEmpty() || (v != u"0" && v != u"false");
            } else if (n == u"shd" && parent == u"tcPr" && cell) {
                const QString f = x.attributes().value(QStringLiteral("http://schemas.openxmlformats.org/"
                                                                      "wordprocessingml/2006/main"),
                                                       QStringLiteral("fill")).toString();
                if (f.compare(QStringLiteral("auto"), Qt::CaseInsensitive) != 0 &&
                    f.compare(QStringLiteral("FFFFFF"), Qt::CaseInsensitive) != 0)
                    cell->fill = f;
            }
        } else if (x.isEndElement()) {
            const QString n = x.name().toString();
            if (!open.isEmpty())
                open.removeLast();
            if (n == u"tbl")
                --depth;
            else if (n == u"tc" && depth == 1)
                cell = nullptr;
        } else if (x.isCharacters() && cell && depth == 1 && !open.isEmpty() && open.back() == u"t") {
            cell->text += x.text();
            if (runBold && !x.text().trimmed().isEmpty())
                cell->bold = true;
        }
    }
    EXPECT_FALSE(x.hasError()) << x.errorString().toStdString();
    return tables;
}

// The rows of a list printed into a table: `count` rows from `firstRow`
// (1-based) to the table's end, each with text and plain (neither bold nor
// shaded); and nowhere in the document a shaded row without text.
inline void expectPlainListRows(office::Docx& d, int table, int firstRow, int count)
{
    const auto tables = printedTables(d);
    ASSERT_GE(int(tables.size()), table);
    const auto& rows = tables[size_t(table - 1)];
    EXPECT_EQ(int(rows.size()), firstRow + count - 1);
    for (int r = firstRow; r <= int(rows.size()); ++r) {
        SCOPED_TRACE(r);
        QString text;
        for (const PrintedCell& c : rows[size_t(r - 1)]) {
            text += c.text;
            EXPECT_FALSE(c.bold) << c.text.toStdString();
            EXPECT_TRUE(c.fill.isEmpty()) << c.text.toStdString();
        }
        EXPECT_FALSE(text.trimmed().isEmpty());
    }
    for (size_t t = 0; t < tables.size(); ++t)
        for (size_t r = 0; r < tables[t].size(); ++r) {
            bool shaded = false;
            QString text;
            for (const PrintedCell& c : tables[t][r]) {
                shaded = shaded || !c.fill.isEmpty();
                text += c.text;
            }
            EXPECT_FALSE(shaded && text.trimmed().isEmpty()) << "table " << t + 1 << " row " << r + 1;
        }
}

// The texts of a row of a printed table.
inline QStringList printedRowTexts(office::Docx& d, int table, int row)
{
    const auto tables = printedTables(d);
    QStringList out;
    if (table < 1 || table > int(tables.size()) || row < 1 || row > int(tables[size_t(table - 1)].size()))
        return out;
    for (const PrintedCell& c : tables[size_t(table - 1)][size_t(row - 1)])
        out << c.text;
    return out;
}

// A .docx made of a body (WordprocessingML inside <w:body>) and, optionally,
// a header.
inline QByteArray makeDocx(const QString& body, const QString& header = {})
{
    const QByteArray ns = "xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\" "
                          "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"";
    office::Package p;
    p.clear();
    p.write(QStringLiteral("[Content_Types].xml"),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Types "
            "xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\"><Default Extension=\"rels\" "
            "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/><Default Extension=\"xml\" "
            "ContentType=\"application/xml\"/><Override PartName=\"/word/document.xml\" "
            "ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/>"
            "<Override PartName=\"/word/header1.xml\" "
            "ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.header+xml\"/></Types>");
    p.write(QStringLiteral("_rels/.rels"),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Relationships "
            "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\"><Relationship Id=\"rId1\" "
            "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
            "Target=\"word/document.xml\"/></Relationships>");
    QByteArray sect;
    if (!header.isEmpty()) {
        p.write(QStringLiteral("word/_rels/document.xml.rels"),
                "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Relationships "
                "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\"><Relationship Id=\"rId7\" "
                "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/header\" "
                "Target=\"header1.xml\"/></Relationships>");
        p.write(QStringLiteral("word/header1.xml"),
                "<?xml version=\"1.0\" encoding=\"UTF-8\"?><w:hdr " + ns + ">" + header.toUtf8() + "</w:hdr>");
        sect = "<w:sectPr><w:headerReference w:type=\"default\" r:id=\"rId7\"/></w:sectPr>";
    }
    p.write(QStringLiteral("word/document.xml"), "<?xml version=\"1.0\" encoding=\"UTF-8\"?><w:document " + ns
                                                     + "><w:body>" + body.toUtf8() + sect + "</w:body></w:document>");
    // A part after the document, as Word writes them: the document is not the
    // archive's last entry.
    p.write(QStringLiteral("word/styles.xml"),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?><w:styles " + ns + "/>");
    return p.toData(nullptr);
}

// <w:p> of runs: each string one run.
inline QString para(const QStringList& runs)
{
    QString out = QStringLiteral("<w:p>");
    for (const QString& r : runs)
        out += QStringLiteral("<w:r><w:t xml:space=\"preserve\">") + r.toHtmlEscaped() + QStringLiteral("</w:t></w:r>");
    return out + QStringLiteral("</w:p>");
}

// A table of rows of cells (each cell one paragraph of one run).
inline QString tableXml(const QList<QStringList>& rows)
{
    QString out = QStringLiteral("<w:tbl><w:tblPr/>");
    for (const QStringList& r : rows) {
        out += QStringLiteral("<w:tr>");
        for (const QString& c : r)
            out += QStringLiteral("<w:tc>") + para({c}) + QStringLiteral("</w:tc>");
        out += QStringLiteral("</w:tr>");
    }
    return out + QStringLiteral("</w:tbl>");
}

class FillFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        env_ = std::make_unique<testing_support::AppEnv>(true);
        beforeStart();
        dm1_ = &env_->startDataModule();
        work_ = env_->root() + QStringLiteral("/work");
        QDir().mkpath(work_);
        previousOpen_ = office::setOpenFileHook([this](const QString& path) {
            opened_ << path;
            return true;
        });
        seed();
    }

    void TearDown() override
    {
        office::setOpenFileHook(previousOpen_);
        env_.reset();
    }

    // Runs before the data module connects (a test may change the database there).
    virtual void beforeStart() {}

    void sql(const QString& text, const QVariantMap& params = {}) { dm1_->execWrite(text, params); }

    // The system blank of a kind as the demo documents database holds it.
    QByteArray systemBlank(const QString& kind)
    {
        QByteArray doc;
        db::inTransaction(dm1_->IBDatabase_blanc, db::ReadCommitted | db::RecVersion | db::NoWait,
                          [&](db::Transaction& t) {
                              db::Statement st(dm1_->IBDatabase_blanc, t,
                                               QStringLiteral("select DOC from BLANC where ID_RAION=0 and TYPE_DOC=:K"));
                              st.setParam(QStringLiteral("K"), kind);
                              st.execute();
                              if (!st.eof())
                                  doc = st.value(0).toByteArray();
                              st.close();
                          });
        return doc;
    }

    QString writeFile(const QString& name, const QByteArray& data)
    {
        const QString path = work_ + QLatin1Char('/') + name;
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            ADD_FAILURE() << "cannot write " << path.toStdString();
        f.write(data);
        return path;
    }

    // Puts a shared dataset on one record and returns its data source.
    db::DataSource& record(const QString& dataset, const QString& source, const QString& select,
                           const QVariantMap& params)
    {
        db::Dataset& d = dm1_->ds(dataset);
        d.close();
        d.setSelectSql(select);
        for (auto it = params.begin(); it != params.end(); ++it)
            d.setParam(it.key(), it.value());
        d.open();
        EXPECT_FALSE(d.isEmpty()) << dataset.toStdString();
        return dm1_->src(source);
    }
    db::DataSource& actRecord(int uni = kAct)
    {
        return record(QStringLiteral("OB_ACT"), QStringLiteral("DS_OB_ACT"),
                      QStringLiteral("select * from OB_ACT where ID_RAION=:R and UNI=:U"),
                      {{QStringLiteral("R"), kRaion}, {QStringLiteral("U"), uni}});
    }
    db::DataSource& prescriptionRecord(int uni = kPrescription)
    {
        return record(QStringLiteral("OB_PREDP"), QStringLiteral("DS_OB_PREDP"),
                      QStringLiteral("select * from OB_PREDP where ID_RAION=:R and UNI=:U"),
                      {{QStringLiteral("R"), kRaion}, {QStringLiteral("U"), uni}});
    }
    db::DataSource& inspectionRecord(int uni = kInspection)
    {
        return record(QStringLiteral("PROV_OBS"), QStringLiteral("DS_PROV_OB"),
                      QStringLiteral("select * from PROV_OB where ID_RAION=:R and UNI=:U"),
                      {{QStringLiteral("R"), kRaion}, {QStringLiteral("U"), uni}});
    }
    db::DataSource& objectRecord(int objctCod = 1)
    {
        return record(QStringLiteral("OBJ"), QStringLiteral("DS_OBJCT"),
                      QStringLiteral("select * from OBJCT where ID_RAION=:P1 and OBJCT_COD=:P2"),
                      {{QStringLiteral("P1"), kRaion}, {QStringLiteral("P2"), objctCod}});
    }

    // Fills a blank file and reads the result back from the file.
    struct Result {
        bool returned = false;
        office::Docx doc;
        QString text;
    };
    Result fillFile(const QString& path, db::DataSource* source, const QString& kind, bool progress = false,
                    const QString& gauge = {}, const QString& form = {})
    {
        Result r;
        r.returned = documents::FillBlankDocument(path, progress, gauge, source, kind, form);
        QString error;
        EXPECT_TRUE(r.doc.open(path, &error)) << error.toStdString();
        r.text = allText(r.doc);
        return r;
    }
    Result fill(const QString& blankKind, db::DataSource* source, const QString& baseKind)
    {
        return fillFile(writeFile(blankKind + QStringLiteral(".docx"), systemBlank(blankKind)), source, baseKind);
    }

    // The texts of one column of a table, from the given row down.
    static QStringList column(const office::Docx& d, int table, int col, int fromRow)
    {
        QStringList out;
        for (int r = fromRow; r <= d.rowCount(table); ++r) {
            QString t;
            d.cellText(table, r, col, &t);
            out << t;
        }
        return out;
    }

    QStringList warnings() const { return env_->messages().texts(ui::MessageKind::Warning); }
    QStringList errors() const
    {
        return env_->messages().texts(ui::MessageKind::Error) + env_->messages().texts(ui::MessageKind::Spravka);
    }

    std::unique_ptr<testing_support::AppEnv> env_;
    TDataModule1* dm1_ = nullptr;
    bool expertsTable_ = true; // false: the database has no COMMISSION_EXPERT
    QString work_;
    QStringList opened_;

private:
    void seed()
    {
        const QVariantMap r{{QStringLiteral("R"), kRaion}};
        auto with = [&](QVariantMap extra) {
            extra.insert(r);
            return extra;
        };
        // The inspection of the school (planned, on site, two working days from a Friday).
        sql(QStringLiteral(
                "insert into PROV_OB (ID_RAION, UNI, COD_IDENT, TIP_P, TYP_NADZOR, NOM, NOM_GOD, SOVMESTNO, "
                "FAM_VINES, DAT_VINES, DATE_PROCURAT, NOM_PROCURAT, DAT_BEG, DOCUMENTAR, KOL_D, KOL_HOURS, PRIM, DAT_F, "
                "FAM, UNI_PREDP) values (:R, :U, '1721001', 1, 1, 17, 2014, 'Госжилинспекцией края', 'Петренко А.В.', "
                ":DV, :DP, '7-15-2014', :DB, 'N', 2, 16, :PRIM, :DF, 'Петренко А.В.', null)"),
            with({{QStringLiteral("U"), kInspection},
                  {QStringLiteral("DV"), QDate(2014, 3, 3)},
                  {QStringLiteral("DP"), QDate(2014, 3, 5)},
                  {QStringLiteral("DB"), QDate(2014, 3, 7)},
                  {QStringLiteral("DF"), QDate(2014, 3, 11)},
                  {QStringLiteral("PRIM"), QStringLiteral("контроль соблюдения\r\nтребований")}}));
        for (const auto& [uni, code] : {std::pair{1, "1721001"}, std::pair{2, "1711003"}})
            sql(QStringLiteral("insert into OB_PROV_TO_OBJCT (ID_RAION, UNI, UNI_PROVERKA, COD_IDENT) "
                               "values (:R, :U, :P, :C)"),
                with({{QStringLiteral("U"), uni},
                      {QStringLiteral("P"), kInspection},
                      {QStringLiteral("C"), QString::fromLatin1(code)}}));
        // Commission of two; an expert row of another record with the same number must not show.
        const char* members[][5] = {
            {"Петренко", "Андрей", "Викторович", "Старший инспектор", "Государственный инспектор"},
            {"Шевченко", "Ольга", "Игоревна", "Инспектор", "Государственный инспектор"},
        };
        int uni = 1;
        for (const auto& m : members)
            sql(QStringLiteral("insert into COMMISSION_INSPEK (ID_RAION, UNI, TABLE_FILT, UNI_FILT, FAM, NAME, OTCH, "
                               "DOLG, STATUS) values (:R, :U, 'PROV_OB', :F, :FAM, :NAME, :OTCH, :DOLG, :STATUS)"),
                with({{QStringLiteral("U"), uni++},
                      {QStringLiteral("F"), kInspection},
                      {QStringLiteral("FAM"), QString::fromUtf8(m[0])},
                      {QStringLiteral("NAME"), QString::fromUtf8(m[1])},
                      {QStringLiteral("OTCH"), QString::fromUtf8(m[2])},
                      {QStringLiteral("DOLG"), QString::fromUtf8(m[3])},
                      {QStringLiteral("STATUS"), QString::fromUtf8(m[4])}}));
        if (expertsTable_)
            sql(QStringLiteral("insert into COMMISSION_EXPERT (ID_RAION, UNI, TABLE_FILT, UNI_FILT, FAM, NAME, OTCH, DOLG) "
                               "values (:R, 1, 'OB_NOR', :F, 'Чужой', 'Эксперт', 'Оценщикович', "
                               "'Эксперт по оценке рисков')"),
                with({{QStringLiteral("F"), kInspection}}));

        // The act with three violations (written out of order).
        sql(QStringLiteral("insert into OB_ACT (ID_RAION, UNI, UNI_PROVERKA, COD_IDENT, TIP_O, TYP_NADZOR, NOM, "
                           "NOM_GOD, BLANC_NOM, DAT, DAT_VIP, KOL_M, FAM) values (:R, :U, :P, '1721001', 1, 1, 17, "
                           "2014, '17', :D, :D, 3, 'Петренко А.В.')"),
            with({{QStringLiteral("U"), kAct}, {QStringLiteral("P"), kInspection}, {QStringLiteral("D"), QDate(2014, 3, 11)}}));
        const char* violations[][5] = {
            {"3", "Не проведена проверка работоспособности внутреннего противопожарного водопровода", "",
             "п. 55 Правил противопожарного режима", "Заместитель директора по АХЧ"},
            {"1", "Загромождены пути эвакуации", "коридор 2-го этажа", "п. 36 Правил противопожарного режима",
             "Директор"},
            {"2", "Отсутствует знак пожарной безопасности «Выход»", "над дверью спортзала",
             "п. 43 Правил противопожарного режима", "Директор"},
        };
        int cod = 1;
        for (const auto& v : violations)
            sql(QStringLiteral("insert into ACT_NAR (ID_RAION, COD, ACT, NUM_PP, NAIMEN, MESTO_NAR, FULL_NAME_DOC, "
                               "OTV_LISO) values (:R, :C, :A, :N, :NAIMEN, :M, :DOC, :OTV)"),
                with({{QStringLiteral("C"), cod++},
                      {QStringLiteral("A"), kAct},
                      {QStringLiteral("N"), QString::fromLatin1(v[0]).toInt()},
                      {QStringLiteral("NAIMEN"), QString::fromUtf8(v[1])},
                      {QStringLiteral("M"), *v[2] ? QVariant(QString::fromUtf8(v[2])) : QVariant()},
                      {QStringLiteral("DOC"), QString::fromUtf8(v[3])},
                      {QStringLiteral("OTV"), QString::fromUtf8(v[4])}}));

        // The prescription with two items; its object code has three characters.
        sql(QStringLiteral("insert into OB_PREDP (ID_RAION, UNI, UNI_PROVERKA, COD_IDENT, COD_IDENT_OBJCT, TIP_O, "
                           "TYP_NADZOR, NOM, NOM_GOD, BLANC_NOM, DAT, DAT_VIEP, DAT_K_P, FAM, INSPEK, PRIM) values (:R, "
                           ":U, :P, '1721001', '172', 1, 1, 11, 2014, '17/1/1', :D1, :D2, :D3, 'Петренко А.В.', "
                           "'Шевченко О.И.', 'Директору МБОУ СОШ № 47 Кравченко Е.М.')"),
            with({{QStringLiteral("U"), kPrescription},
                  {QStringLiteral("P"), kInspection},
                  {QStringLiteral("D1"), QDate(2014, 3, 11)},
                  {QStringLiteral("D2"), QDate(2014, 9, 1)},
                  {QStringLiteral("D3"), QDate(2014, 9, 2)}}));
        const char* items[][4] = {
            {"2", "Установить знак пожарной безопасности «Выход»", "п. 43 Правил противопожарного режима", "над дверью спортзала"},
            {"1", "Освободить пути эвакуации", "п. 36 Правил противопожарного режима", ""},
        };
        cod = 1;
        for (const auto& it : items)
            sql(QStringLiteral("insert into AGS_WORK (ID_RAION, COD, PREDP, NUM_PP, NAIMEN, FULL_NAME_DOC, MESTO_NAR, "
                               "SROK_VIP) values (:R, :C, :P, :N, :NAIMEN, :DOC, :M, :S)"),
                with({{QStringLiteral("C"), cod++},
                      {QStringLiteral("P"), kPrescription},
                      {QStringLiteral("N"), QString::fromLatin1(it[0]).toInt()},
                      {QStringLiteral("NAIMEN"), QString::fromUtf8(it[1])},
                      {QStringLiteral("DOC"), QString::fromUtf8(it[2])},
                      {QStringLiteral("M"), *it[3] ? QVariant(QString::fromUtf8(it[3])) : QVariant()},
                      {QStringLiteral("S"), QDate(2014, 9, 1)}}));
        // An older prescription of the object, for control inspections.
        sql(QStringLiteral("insert into OB_PREDP (ID_RAION, UNI, COD_IDENT, BLANC_NOM, DAT) "
                           "values (:R, :U, '1721001', '5/1/1', :D)"),
            with({{QStringLiteral("U"), kOldPrescription}, {QStringLiteral("D"), QDate(2013, 10, 4)}}));
    }

    office::OpenFileHook previousOpen_;
};

} // namespace fill_tests

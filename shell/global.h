#pragma once
// The state of one program run that every window reads: who works, for which
// department, on what kind of database, in which numbering and working mode,
// which folders apply, and the opening context a caller hands to the window
// it opens (set before showing it, restored afterwards).
#include "platform/db/statement.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

// One node of the department tree of a regional database.
struct TNodeOptions {
    QString top; // department code
};

struct TDeptNode {
    QString name;
    TNodeOptions data; // empty code for the "Все районы" node
    std::vector<TDeptNode> children;
};

// The department tree and three parallel lists: full name, code as text and
// selection flag "Y"/"N". Item 0 is always "Все районы" / "0" / flag.
struct TSubordinateR {
    std::vector<TDeptNode> TreeView1;
    QStringList List_nameraion;
    QStringList List_codraion;
    QStringList List_checkraion;
    bool exists() const { return !List_codraion.isEmpty(); }
    void clear()
    {
        TreeView1.clear();
        List_nameraion.clear();
        List_codraion.clear();
        List_checkraion.clear();
    }
};

// A filter or ordering definition of a register or journal window.
struct TFilt {
    QString filt;  // SQL condition (a fixed fragment with named parameters)
    QString name;  // caption
    QString field; // column
};

struct TGlobal {
    bool Flag_colr = false;
    quint8 Flags_karta_zemk = 0;
    int Tag = 0;
    quint8 typ_nadzor = 0;
    quint8 tip_bd = 0;
    QString who_rab;
    quint8 ID_PR_OB = 0;
    quint8 tip_numeric = 0;
    int id_raion = 0;
    QString blanc_type_doc;
    QString field_nsis;
    QString Path_pack_gpn;
    QString Path_infosystem;
    QString Path_main_from_mobile;
    QString Path_go_chs;
    QString Path_save_doc;
    int ppr_result_id_raion = 0;
    int ppr_result_uni = 0;
    bool current_fio_Admin = false;
    QString current_fio_Fam;
    QString current_Full_name_raion;
    TSubordinateR subordinate_raion;
    QString vers;
    int mode_work = 0;
    bool check_raion_on = false;
    bool my_flag = false;
    bool UpDateBQ = false;

    // Back to the state of a fresh run (tests, and the start of a run).
    void reset() { *this = TGlobal(); }
};

extern TGlobal Global;

// The program's version: "v" + year + "." + month + "(" + build + ")" + ":" + schema code.
inline const QString kProgramVersion = QStringLiteral("v14.04(30):29");
// The oldest database schema code the program still opens.
constexpr int kMinSchemaCode = 27;

// The schema code after the first ":" of a version text; 0 when missing or not a number.
int schemaCodeOf(const QString& version);
// "Версия КЕСТОР: апрель(30) 2014г." for "v14.04(30):29".
QString BuildVersionCaption(const QString& vers);

// Saves the opening context of Global and restores it when it goes out of
// scope: the caller sets Tag / typ_nadzor / ... for the window it shows.
class GlobalContext {
public:
    GlobalContext();
    ~GlobalContext();
    GlobalContext(const GlobalContext&) = delete;
    GlobalContext& operator=(const GlobalContext&) = delete;

private:
    int tag_;
    quint8 typ_;
    quint8 idpr_;
    int pprRaion_, pprUni_;
    QString blanc_;
};
